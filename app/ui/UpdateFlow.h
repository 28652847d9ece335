#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "device_access/WorkerHost.h"
#include "update/UpdateRunner.h"

namespace vantrel {

class DeviceMainDlg;
class UpdateProgressDlg;

// The window's side of an update the user agreed to: the worker fetches and starts the package (tasks
// 21 and 22) while the progress dialog shows how far it got and offers Cancel; the end is told to the
// user when it failed, and ends the program when a new version went to the installer.
//
// Threads: the user-interface thread; the worker's reports arrive as posted closures.
class UpdateFlow {
public:
    struct Parts {
        // Hands the agreed update to the worker's side and queues its task.
        std::function<void(UpdatePackage package, update::UpdateSetup setup)> run;
        std::function<void()> cancel;
        // Tells the user a sentence under a caption (the message box; tests listen instead).
        std::function<void(const std::wstring& text, const std::wstring& caption)> tell;
        // Ends the program (a new version is being installed).
        std::function<void()> end;
        // Whether the progress dialog is shown (tests run without it).
        bool showDialog = true;
    };

    UpdateFlow(DeviceMainDlg& window, Parts parts);
    ~UpdateFlow();
    UpdateFlow(const UpdateFlow&) = delete;
    UpdateFlow& operator=(const UpdateFlow&) = delete;

    // Where packages come from and go to; set once the program knows.
    void SetSource(std::string baseUrl, std::string dataFolder);
    // Tests sign their packages with a key of their own and serve them under an authority of their own.
    void SetTrustForTesting(update::PublicKey key, std::string caFile) {
        key_ = key;
        caFile_ = std::move(caFile);
    }
    void SetTellForTesting(std::function<void(const std::wstring&, const std::wstring&)> tell) {
        parts_.tell = std::move(tell);
    }
    // The user agreed to the offer of `version`: false (nothing happens) while another update runs or
    // for a version that is not one. With the dialog it returns once the update has ended.
    bool Start(UpdatePackage package, const std::string& version);
    bool Running() const { return running_; }

    // The worker's reports.
    void Progress(int percent);
    // The firmware tool was started and has the mouse until it ends.
    void ToolStarted();
    bool ToolWasStarted() const { return toolStarted_; }
    void Ended(UpdatePackage package, const update::UpdateOutcome& outcome);
    int LastProgress() const { return progress_; }

private:
    struct Finished {
        UpdatePackage package;
        update::UpdateOutcome outcome;
    };
    void Finish(Finished finished);

    DeviceMainDlg& window_;
    Parts parts_;
    std::string baseUrl_;
    std::string dataFolder_;
    update::PublicKey key_ = update::ReleaseKey();
    std::string caFile_;
    bool running_ = false;
    bool toolStarted_ = false;
    int progress_ = -2;
    UpdateProgressDlg* dialog_ = nullptr;
    std::optional<Finished> ended_;
};

}  // namespace vantrel
