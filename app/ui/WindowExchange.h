#pragma once

#include <functional>
#include <memory>
#include <string>

#include "exchange/ExchangeRequest.h"
#include "orv/MessageLoop.h"
#include "platform/FileChooser.h"

namespace vantrel {

class PageContext;

// The profile and macro files as the main window offers them: the four operations on the window's store
// and active profile, each ended as the user expects (after an import the pages show the file's values
// and the mouse is sent them), and the same operations with the desktop's file chooser asked first.
// The device bar's buttons, window message 1705, the macro page and requests of the command line (through
// the running copy) all come here.
//
// Threads: the user-interface thread. The chooser answers on a thread of its own; the answer is posted
// to this thread and does nothing once the exchange is gone (the window closed meanwhile).
class WindowExchange {
public:
    // Tells the user that an operation failed: a message box with language texts `caption` and `line`
    // (the line's "%s" takes the reason).
    using FailureNotice = std::function<void(int caption, int line, const std::wstring& reason)>;
    static constexpr int kExportFailedText = 620;
    static constexpr int kImportFailedText = 621;
    static constexpr int kReasonText = 622;

    WindowExchange(PageContext& window, FailureNotice notice);
    ~WindowExchange();
    WindowExchange(const WindowExchange&) = delete;
    WindowExchange& operator=(const WindowExchange&) = delete;

    // Not owned; null: the choosing operations tell the user that no chooser can be shown.
    void SetFileChooser(FileChooser* chooser) { chooser_ = chooser; }

    // Only the active profile is exported: the file is named and checked as the pages show it.
    ExchangeResult ExportProfileTo(int profile, const std::string& path);
    // Into the active profile; the pages are reloaded and the mouse is sent the profile.
    ExchangeResult ImportProfileFrom(const std::string& path);
    ExchangeResult ExportMacroTo(int macroId, const std::string& path);
    // Adds the file's macro; the macro page is reloaded and the mouse is sent the macros.
    ExchangeResult ImportMacroFrom(const std::string& path);
    // Any of the four, as the command line asks for them.
    ExchangeResult Perform(const ExchangeRequest& request);

    // The same with the file chosen by the user. Cancelling does nothing; a failure is told in a message
    // box. Nothing happens while a chooser is open.
    void ChooseAndExportProfile(int profile);
    void ChooseAndImportProfile();
    void ChooseAndExportMacro(int macroId, const std::wstring& name);
    void ChooseAndImportMacro();
    bool IsChoosing() const { return choosing_; }

    // The reason last told to the user; empty before any failure.
    const std::wstring& LastFailure() const { return lastFailure_; }

private:
    ExchangeContext Context() const;
    void Choose(const FileChoice& choice, ExchangeRequest request);
    void Chosen(const FileChoiceResult& result, FileChoice::Mode mode, ExchangeRequest request);
    void Fail(ExchangeVerb verb, const std::wstring& reason);

    PageContext& window_;
    FailureNotice notice_;
    FileChooser* chooser_ = nullptr;
    Orv::LoopRef loop_;
    // Read and cleared on the user-interface thread only.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool choosing_ = false;
    std::wstring lastFailure_;
};

// A name typed in a save dialog without the files' extension gets it.
std::string WithXmlExtension(const std::string& path);

}  // namespace vantrel
