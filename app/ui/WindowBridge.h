#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "device_access/DeviceHost.h"
#include "device_access/WorkerHost.h"
#include "orv/MessageLoop.h"
#include "update/UpdateRunner.h"

namespace vantrel {

class DeviceCatalogue;
class DeviceMainDlg;
class DeviceWorker;
class UpdateFlow;

// The device side's way to the main window. Every call may come from the worker, the hotplug monitor or
// the window's own thread; each hands its work to the window's thread as a posted closure, in call order,
// and returns at once, so the worker never touches a control and never waits for the window. A closure
// that arrives after the bridge is gone (the window closing) does nothing.
class WindowBridge final : public DeviceHost, public WorkerHost {
public:
    WindowBridge(DeviceMainDlg& window, Orv::LoopRef loop);
    // On the window's thread.
    ~WindowBridge() override;
    WindowBridge(const WindowBridge&) = delete;
    WindowBridge& operator=(const WindowBridge&) = delete;

    // The catalogue and the worker are made after the bridge (they need it); set before either runs.
    void Connect(DeviceCatalogue* catalogue, DeviceWorker* worker);

    // Updates: the window's flow that hears the progress and the end (window's thread), the update the
    // user agreed to, taken by the next task 21 or 22, and its cancel (any thread).
    void SetUpdateFlow(UpdateFlow* flow) { flow_ = flow; }
    void PrepareUpdate(UpdatePackage package, update::UpdateSetup setup);
    void CancelUpdate() { downloader_.keepGoing = 0; }
    // What starts the packages; the desktop's unless a test gives its own.
    void SetUpdateStarter(std::unique_ptr<update::UpdateStarter> starter);

    // DeviceHost.
    void ShowModelChoice(const std::vector<ModelChoice>& items, int current, bool visible) override;
    void ShowDeviceList(const std::vector<DeviceListRow>& rows, int selected) override;
    void SetModel(int deviceType, const std::wstring& modelKey) override;
    void ShowDescription(const DeviceDescription& description) override;
    void ShowConnection(const ConnectionView& view) override;
    void SetLastChangedKind(int kind) override;
    void QueueTask(int code) override;
    void PostDeviceChange(const DeviceInterfaceChange& change) override;

    // WorkerHost.
    void RefreshPage(DevicePage page) override;
    void CloseWait(WaitTicket ticket) override;
    void DeviceWriteFinished(const DeviceWriteResult& result) override;
    void ShowDpiStage(int profile, int stage) override;
    void ShowReportRate(int profile, int rateCode) override;
    void ShowBattery(int deviceType, int level, bool charging) override;
    void RunUpdateDownload(UpdatePackage package, std::stop_token stop) override;

private:
    // Runs `work` on the window's thread unless the bridge has gone by then.
    template <class Work>
    void Post(Work&& work);

    DeviceMainDlg& window_;
    Orv::LoopRef loop_;
    // Read and cleared on the window's thread only.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::atomic<DeviceCatalogue*> catalogue_{nullptr};
    std::atomic<DeviceWorker*> worker_{nullptr};
    // Read on the window's thread only.
    UpdateFlow* flow_ = nullptr;
    std::mutex updateLock_;
    std::optional<update::UpdateSetup> pending_[2];
    std::unique_ptr<update::UpdateStarter> starter_;
    // Used by the worker's thread only, but for keepGoing.
    update::PackageDownloader downloader_;
};

}  // namespace vantrel
