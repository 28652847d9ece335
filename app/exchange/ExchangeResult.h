#pragma once

#include <string>

namespace vantrel {

// What stopped a profile or macro file from being written or read, for the window and the command line
// to tell in the user's language. `detail` fills the one hole some of the texts have: the file's path, a
// profile number, a macro's name, or the value that did not fit (attribute, value and allowed range).
struct ExchangeProblem {
    enum class Kind {
        None,
        NotReadable,
        NotXml,
        NotProfileFile,
        NotMacroFile,
        NotWritten,
        NoStore,
        NoActiveProfile,
        NotActiveProfile,
        NoSuchMacro,
        NoSuchProfile,
        MacroMissing,
        NoProfileSettings,
        NoMacro,
        BadValue,
        UnknownSetting,
        TooManyButtons,
        ButtonWithoutCode,
        ButtonTwice,
        TooManyLights,
        LightWithoutMode,
        TooManyEvents,
        TooManyMacros,
        NotStored,
        UnknownRequest,
    };
    Kind kind = Kind::None;
    std::wstring detail{};
};

// The outcome of writing or reading a profile or macro file: on failure `problem` names what was wrong,
// and nothing was changed.
struct ExchangeResult {
    bool ok = false;
    ExchangeProblem problem{};
    // The macro an import added; 0 otherwise.
    int macroId = 0;

    static ExchangeResult Success(int macroId = 0) { return {true, {}, macroId}; }
    static ExchangeResult Failure(ExchangeProblem::Kind kind, std::wstring detail = {}) {
        return {false, {kind, std::move(detail)}, 0};
    }
    static ExchangeResult Failure(ExchangeProblem problem) { return {false, std::move(problem), 0}; }
};

}  // namespace vantrel
