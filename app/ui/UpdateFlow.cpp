/*
 * Drives an update from the window. Start hands the package to the worker through parts_.run, then
 * may hold a modal progress dialog while Progress, ToolStarted and Ended report in. Ended records
 * the outcome and closes the dialog, and Finish tells the user or ends the program only once the
 * dialog has gone.
 */
#include "ui/UpdateFlow.h"

#include "shell/LangText.h"
#include "ui/DeviceMainDlg.h"
#include "ui/UpdateProblemText.h"
#include "ui/UpdateProgressDlg.h"

namespace vantrel {

namespace {

constexpr int kDriverCaption = 108;
constexpr int kFirmwareCaption = 590;

}  // namespace

UpdateFlow::UpdateFlow(DeviceMainDlg& window, Parts parts) : window_(window), parts_(std::move(parts)) {}

UpdateFlow::~UpdateFlow() = default;

void UpdateFlow::SetSource(std::string baseUrl, std::string dataFolder) {
    baseUrl_ = std::move(baseUrl);
    dataFolder_ = std::move(dataFolder);
}

bool UpdateFlow::Start(UpdatePackage package, const std::string& version) {
    // A start is refused while another update runs, for an invalid version, or when there is no
    // run part.
    if (running_ || !update::IsVersionText(version) || !parts_.run) return false;
    running_ = true;
    toolStarted_ = false;
    progress_ = -2;
    update::UpdateSetup setup;
    setup.baseUrl = baseUrl_;
    setup.version = version;
    setup.dataFolder = dataFolder_;
    setup.key = key_;
    setup.download.caFile = caFile_;
    parts_.run(package, std::move(setup));
    if (!parts_.showDialog) return true;
    UpdateProgressDlg dialog([this] {
        if (parts_.cancel) parts_.cancel();
    });
    dialog_ = &dialog;
    // Modal until Ended closes it; the worker's reports arrive meanwhile.
    if (running_ && dialog.Run(window_.GetSafeHwnd()) == Orv::kModalNoWindow) {
        // No dialog could be made: the end is told when it comes.
        dialog_ = nullptr;
        return true;
    }
    dialog_ = nullptr;
    // The end is told once the dialog has gone, never from inside its loop.
    if (ended_) Finish(*ended_);
    return true;
}

void UpdateFlow::Progress(int percent) {
    progress_ = percent;
    if (dialog_) dialog_->SetProgress(percent);
}

void UpdateFlow::ToolStarted() {
    toolStarted_ = true;
    if (dialog_) dialog_->ShowToolRunning();
}

void UpdateFlow::Ended(UpdatePackage package, const update::UpdateOutcome& outcome) {
    running_ = false;
    ended_ = Finished{package, outcome};
    // With a dialog open, closing it returns control to Start, which then finishes.
    if (dialog_) {
        dialog_->DoOK();
        return;
    }
    Finish(*ended_);
}

void UpdateFlow::Finish(Finished finished) {
    ended_.reset();
    using Kind = update::UpdateOutcome::Kind;
    // A hand-over ends the program, a failure is told under the package's caption, and any other
    // outcome ends silently.
    if (finished.outcome.kind == Kind::HandedOver) {
        if (parts_.end) parts_.end();
        return;
    }
    if (finished.outcome.kind == Kind::Failed && parts_.tell)
        parts_.tell(
            UpdateProblemText(finished.outcome.problem),
            GetLangText(finished.package == UpdatePackage::Driver ? kDriverCaption : kFirmwareCaption));
}

}  // namespace vantrel
