/*
 * Carries out profile and macro import and export for the main window, either on a given path or
 * after asking the desktop's file chooser. Every operation ends in Perform, which runs
 * PerformExchange on a context read from the window and, after a successful import, reloads the
 * affected pages and queues the device task. The chooser path sets choosing_, posts the chooser's
 * answer to the loop captured at construction and finishes in Chosen. Every failure goes through
 * Fail, which records the reason and hands it to the notice callback.
 */
#include "ui/WindowExchange.h"

#include <chrono>
#include <utility>

#include "exchange/MacroFile.h"
#include "shell/ExchangeProblemText.h"
#include "shell/LangText.h"
#include "text/Utf8.h"
#include "ui/PageContext.h"

namespace vantrel {

namespace {

// The language texts of the import and export buttons, which the choosers are titled with.
constexpr int kImportTitle = 30;
constexpr int kExportTitle = 31;
constexpr int kProfileWordText = 60;
// Said when the desktop has no way to ask for a file.
constexpr int kNoChooserText = 674;
constexpr const char* kXmlPattern = "*.xml";

bool IsExport(ExchangeVerb verb) {
    return verb == ExchangeVerb::ExportProfile || verb == ExchangeVerb::ExportMacro;
}

FileChoice Question(FileChoice::Mode mode, const char* filterName) {
    FileChoice choice;
    choice.mode = mode;
    // Save questions are titled with the export button's text, open questions with the import
    // button's.
    choice.title = text::ToUtf8(GetLangText(mode == FileChoice::Mode::Save ? kExportTitle : kImportTitle));
    choice.filterName = filterName;
    choice.pattern = kXmlPattern;
    return choice;
}

}  // namespace

std::string WithXmlExtension(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // Only the part after the last '/' is checked, and only a name longer than four characters can
    // already end in ".xml": "dir/A.XML" is kept, while "dir/a" becomes "dir/a.xml" and "dir/.xml"
    // becomes "dir/.xml.xml".
    if (name.size() > 4) {
        std::string end = name.substr(name.size() - 4);
        // Only ASCII letters are lowered, so the extension matches in any case.
        for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (end == ".xml") return path;
    }
    return path + ".xml";
}

WindowExchange::WindowExchange(PageContext& window, FailureNotice notice)
    : window_(window), notice_(std::move(notice)), loop_(Orv::MessageLoop::Current().Ref()) {}

WindowExchange::~WindowExchange() {
    *alive_ = false;
}

ExchangeContext WindowExchange::Context() const {
    ExchangeContext context;
    context.store = window_.Store();
    context.activeProfile = window_.Profile();
    const DeviceDescription* description = window_.Description();
    // A missing description and an unset lighting flag both count as no lighting.
    context.hasLighting = description && description->lighting.value_or(false);
    context.profileWord = GetLangText(kProfileWordText);
    return context;
}

ExchangeResult WindowExchange::Perform(const ExchangeRequest& request) {
    ExchangeResult result = PerformExchange(Context(), request);
    if (!result.ok) return result;
    if (request.verb == ExchangeVerb::ImportProfile) {
        // The pages show the file's values at once; the worker then sends them and shows them again
        // as the mouse took them.
        for (DevicePage page : {DevicePage::Profiles, DevicePage::Buttons, DevicePage::DpiPerformance,
                                DevicePage::Lighting, DevicePage::Macros})
            window_.ReloadPage(page);
        window_.LightModeChanged();
        window_.QueueTask(kTaskProfile);
    } else if (request.verb == ExchangeVerb::ImportMacro) {
        window_.ReloadPage(DevicePage::Macros);
        window_.QueueTask(kTaskMacros);
    }
    return result;
}

ExchangeResult WindowExchange::ExportProfileTo(int profile, const std::string& path) {
    return Perform({ExchangeVerb::ExportProfile, path, profile, 0, {}});
}

ExchangeResult WindowExchange::ImportProfileFrom(const std::string& path) {
    return Perform({ExchangeVerb::ImportProfile, path, 0, 0, {}});
}

ExchangeResult WindowExchange::ExportMacroTo(int macroId, const std::string& path) {
    return Perform({ExchangeVerb::ExportMacro, path, 0, macroId, {}});
}

ExchangeResult WindowExchange::ImportMacroFrom(const std::string& path) {
    return Perform({ExchangeVerb::ImportMacro, path, 0, 0, {}});
}

void WindowExchange::ChooseAndExportProfile(int profile) {
    // This is checked before the refusal, so while a chooser is open not even the refusal's
    // message box appears.
    if (choosing_) return;
    // Said before the user picks a file, rather than after.
    if (const ExchangeProblem refusal = ProfileExportRefusal(Context(), profile);
        refusal.kind != ExchangeProblem::Kind::None) {
        Fail(ExchangeVerb::ExportProfile, ExchangeProblemText(refusal));
        return;
    }
    Choose(Question(FileChoice::Mode::Save, "Mouse (*.xml)"),
           {ExchangeVerb::ExportProfile, {}, profile, 0, {}});
}

void WindowExchange::ChooseAndImportProfile() {
    Choose(Question(FileChoice::Mode::Open, "MouseKey (*.xml)"), {ExchangeVerb::ImportProfile, {}, 0, 0, {}});
}

void WindowExchange::ChooseAndExportMacro(int macroId, const std::wstring& name) {
    FileChoice choice = Question(FileChoice::Mode::Save, "Macros (*.xml)");
    // The current time in milliseconds goes into the suggested file name together with the macro's
    // name.
    const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    choice.suggestedName =
        text::ToUtf8(DefaultMacroFileName(name, static_cast<std::uint64_t>(stamp.count())));
    Choose(choice, {ExchangeVerb::ExportMacro, {}, 0, macroId, {}});
}

void WindowExchange::ChooseAndImportMacro() {
    Choose(Question(FileChoice::Mode::Open, "Macros (*.xml)"), {ExchangeVerb::ImportMacro, {}, 0, 0, {}});
}

void WindowExchange::Choose(const FileChoice& choice, ExchangeRequest request) {
    if (choosing_) return;
    if (!chooser_) {
        Fail(request.verb, GetLangText(kNoChooserText));
        return;
    }
    const FileChoice::Mode mode = choice.mode;
    // choosing_ takes the chooser's return value, so when it returns false nothing blocks the next
    // request.
    choosing_ = chooser_->Choose(
        choice, [loop = loop_, alive = alive_, this, mode, request](const FileChoiceResult& result) {
            // The answer may arrive on the chooser's thread; posting moves it to this loop, and
            // the copied alive_ drops it if the exchange was destroyed first.
            loop.PostTask([alive, this, mode, request, result] {
                if (*alive) Chosen(result, mode, request);
            });
        });
}

void WindowExchange::Chosen(const FileChoiceResult& result, FileChoice::Mode mode, ExchangeRequest request) {
    // This is cleared first, so an error or a cancel still lets the next chooser open.
    choosing_ = false;
    if (!result.error.empty()) {
        Fail(request.verb, text::FromUtf8(result.error));
        return;
    }
    // With no error and nothing chosen, nothing happens.
    if (!result.Chosen()) return;
    // Only saved paths get the extension; an opened file is used exactly as chosen.
    request.path = mode == FileChoice::Mode::Save ? WithXmlExtension(result.path) : result.path;
    const ExchangeResult outcome = Perform(request);
    if (!outcome.ok) Fail(request.verb, ExchangeProblemText(outcome.problem));
}

void WindowExchange::Fail(ExchangeVerb verb, const std::wstring& reason) {
    lastFailure_ = reason;
    // Export verbs pick the export caption and import verbs the import one; the reason is recorded
    // even when no notice is set.
    if (notice_) notice_(IsExport(verb) ? kExportFailedText : kImportFailedText, kReasonText, reason);
}

}  // namespace vantrel
