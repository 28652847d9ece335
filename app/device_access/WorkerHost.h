#pragma once

#include <stop_token>
#include <vector>

#include "device_access/DeviceTask.h"
#include "protocol/MacroArea.h"

namespace vantrel {

// The pages the worker has the window reload from the store after device work.
enum class DevicePage {
    Profiles,
    Buttons,
    Macros,
    // The DPI and performance pages, the pointer panel among them.
    DpiPerformance,
    // Only asked for when the model has lighting.
    Lighting,
};

// What became of the writes of one task.
enum class DeviceWriteOutcome {
    // The mouse took every report.
    Sent,
    // A report went unanswered twice, or there was no mouse to send to; what was not sent is sent again
    // when the mouse arrives or the model is chosen again.
    Failed,
    // The worker was stopped in the middle.
    Stopped,
};

struct DeviceWriteResult {
    int task = 0;
    DeviceWriteOutcome outcome = DeviceWriteOutcome::Sent;
    // Macros the mouse's area had no room for; the others were sent.
    std::vector<protocol::RefusedMacro> refusedMacros;
    bool operator==(const DeviceWriteResult&) const = default;
};

enum class UpdatePackage {
    Driver,
    Firmware,
};

// What the device worker needs of the main window besides the catalogue's DeviceHost.
//
// Every call but RunUpdateDownload only hands its work to the user-interface thread, as a posted closure,
// in the order of the calls, and never waits for that thread. The calls come from the worker thread,
// except the closes of tasks dropped by a stop, which come from the thread that stops the worker. Each
// closure checks on arrival that its result is still wanted: the profile or model named in the call may no
// longer be the one shown.
class WorkerHost {
public:
    virtual ~WorkerHost() = default;

    virtual void RefreshPage(DevicePage page) = 0;
    // The task that the wait dialog `ticket` was shown for has ended. When that dialog is not shown yet
    // (the task was quicker than the window), it must not stay open once it is; a later dialog with
    // another ticket is not touched.
    virtual void CloseWait(WaitTicket ticket) = 0;
    // After every task that writes the mouse, and after the writes an arrival or a profile change makes.
    virtual void DeviceWriteFinished(const DeviceWriteResult& result) = 0;

    // What the mouse reported on its own; the values are within range and already stored for `profile`.
    // The DPI page selects the stage and moves its slider to the stage's value.
    virtual void ShowDpiStage(int profile, int stage) = 0;
    virtual void ShowReportRate(int profile, int rateCode) = 0;
    virtual void ShowBattery(int deviceType, int level, bool charging) = 0;

    // Tasks 21 and 22: download the offered package and start it. Runs on the worker thread for as long
    // as it takes, and must return soon once `stop` is requested.
    virtual void RunUpdateDownload(UpdatePackage package, std::stop_token stop) = 0;
};

}  // namespace vantrel
