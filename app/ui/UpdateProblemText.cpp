/*
 * Turns an update problem into the sentence shown to the user. The problem's kind is looked up in
 * a fixed table of language text ids, and that text is used as a format whose argument is the
 * problem's detail, converted from UTF-8.
 */
#include "ui/UpdateProblemText.h"

#include "orv/Format.h"
#include "shell/LangText.h"
#include "text/Utf8.h"

namespace vantrel {

namespace {

using Kind = update::UpdateProblem::Kind;

struct ProblemText {
    Kind kind;
    int text;
};

constexpr ProblemText kTexts[] = {
    {Kind::NoAddress, 630},      {Kind::NotVersion, 631},  {Kind::NotSecure, 632},
    {Kind::BadAddress, 633},     {Kind::Unreachable, 634}, {Kind::Certificate, 635},
    {Kind::ServerAnswer, 636},   {Kind::BrokenOff, 637},   {Kind::TooLarge, 638},
    {Kind::NotDownloaded, 639},  {Kind::NotSaved, 640},    {Kind::NotSigned, 641},
    {Kind::Damaged, 642},        {Kind::UnsafeEntry, 643}, {Kind::Empty, 644},
    {Kind::NotUnpacked, 645},    {Kind::NoStarter, 646},   {Kind::NotHandedOver, 647},
    {Kind::ToolNotStarted, 648},
};

}  // namespace

std::wstring UpdateProblemText(const update::UpdateProblem& problem) {
    for (const ProblemText& entry : kTexts)
        if (entry.kind == problem.kind)
            return Orv::Format(GetLangText(entry.text).c_str(), text::FromUtf8(problem.detail)).c_str();
    // A kind with no row in the table gives an empty string rather than a sentence.
    return {};
}

}  // namespace vantrel
