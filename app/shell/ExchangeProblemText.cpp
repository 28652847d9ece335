/*
 * Turns an exchange problem into a sentence for the user. A table pairs each problem kind with a
 * language-text number, and that text is read from the current language file and formatted with
 * the problem's detail.
 */
#include "shell/ExchangeProblemText.h"

#include "orv/Format.h"
#include "shell/LangText.h"

namespace vantrel {

namespace {

using Kind = ExchangeProblem::Kind;

struct ProblemText {
    Kind kind;
    int text;
};

// Searched front to back; a kind with no entry here yields an empty sentence, not an error.
constexpr ProblemText kTexts[] = {
    {Kind::NotReadable, 650},       {Kind::NotXml, 651},
    {Kind::NotProfileFile, 652},    {Kind::NotMacroFile, 653},
    {Kind::NotWritten, 654},        {Kind::NoStore, 655},
    {Kind::NoActiveProfile, 656},   {Kind::NotActiveProfile, 657},
    {Kind::NoSuchMacro, 658},       {Kind::NoSuchProfile, 659},
    {Kind::MacroMissing, 660},      {Kind::NoProfileSettings, 661},
    {Kind::NoMacro, 662},           {Kind::BadValue, 663},
    {Kind::UnknownSetting, 664},    {Kind::TooManyButtons, 665},
    {Kind::ButtonWithoutCode, 666}, {Kind::ButtonTwice, 667},
    {Kind::TooManyLights, 668},     {Kind::LightWithoutMode, 669},
    {Kind::TooManyEvents, 670},     {Kind::TooManyMacros, 671},
    {Kind::NotStored, 672},         {Kind::UnknownRequest, 673},
};

}  // namespace

std::wstring ExchangeProblemText(const ExchangeProblem& problem) {
    for (const ProblemText& entry : kTexts)
        if (entry.kind == problem.kind) return Orv::Format(GetLangText(entry.text).c_str(), problem.detail);
    // Reached only for a kind missing from kTexts.
    return {};
}

}  // namespace vantrel
