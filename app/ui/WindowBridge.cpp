#include "ui/WindowBridge.h"

#include <utility>

#include "device_access/DeviceCatalogue.h"
#include "device_access/DeviceWorker.h"
#include "platform/DesktopUpdateStarter.h"
#include "shell/Folders.h"
#include "store/ConfigStore.h"
#include "ui/DeviceMainDlg.h"
#include "ui/UpdateFlow.h"

namespace vantrel {

WindowBridge::WindowBridge(DeviceMainDlg& window, Orv::LoopRef loop)
    : window_(window), loop_(std::move(loop)), starter_(CreateDesktopUpdateStarter()) {}

WindowBridge::~WindowBridge() {
    *alive_ = false;
}

void WindowBridge::Connect(DeviceCatalogue* catalogue, DeviceWorker* worker) {
    catalogue_ = catalogue;
    worker_ = worker;
}

template <class Work>
void WindowBridge::Post(Work&& work) {
    loop_.PostTask([alive = alive_, work = std::forward<Work>(work)]() mutable {
        if (*alive) work();
    });
}

void WindowBridge::ShowModelChoice(const std::vector<ModelChoice>& items, int current, bool visible) {
    Post([this, items, current, visible] { window_.ShowModelChoice(items, current, visible); });
}

void WindowBridge::ShowDeviceList(const std::vector<DeviceListRow>& rows, int selected) {
    Post([this, rows, selected] { window_.ShowDeviceList(rows, selected); });
}

void WindowBridge::SetModel(int deviceType, const std::wstring& modelKey) {
    // The store was switched to the model's database before this call: its profiles are the ones to list,
    // unless it refused the file.
    const std::string file = ConfigStore::DatabaseFileFor(GetUserDataFolder(), modelKey);
    Post([this, deviceType, file] {
        window_.SetCurrentDeviceType(deviceType);
        window_.LoadProfileList();
        window_.CheckStore(file);
    });
}

void WindowBridge::ShowDescription(const DeviceDescription& description) {
    Post([this, description] { window_.SetDescription(description); });
}

void WindowBridge::ShowConnection(const ConnectionView& view) {
    Post([this, view] { window_.SetConnectionDisplay(view); });
}

void WindowBridge::SetLastChangedKind(int kind) {
    Post([this, kind] { window_.SetLastChangedKind(kind); });
}

void WindowBridge::QueueTask(int code) {
    // The queue takes codes from any thread; nothing of the window is touched.
    if (DeviceWorker* worker = worker_.load()) worker->QueueTask(code);
}

void WindowBridge::PostDeviceChange(const DeviceInterfaceChange& change) {
    Post([this, change] {
        if (DeviceCatalogue* catalogue = catalogue_.load()) catalogue->UpdateUSBDevice(change);
    });
}

void WindowBridge::RefreshPage(DevicePage page) {
    Post([this, page] { window_.RefreshPage(page); });
}

void WindowBridge::CloseWait(WaitTicket ticket) {
    Post([this, ticket] { window_.CloseWait(ticket); });
}

void WindowBridge::DeviceWriteFinished(const DeviceWriteResult&) {
    // What the pages make of a write (refused macros, a failure notice) comes with the pages.
}

void WindowBridge::ShowDpiStage(int profile, int stage) {
    // A report that arrives after another profile was chosen belongs to a profile no longer shown.
    Post([this, profile, stage] {
        if (profile == window_.GetCurrentProfile()) window_.Dpi().ShowStage(stage);
    });
}

void WindowBridge::ShowReportRate(int profile, int rateCode) {
    Post([this, profile, rateCode] {
        if (profile == window_.GetCurrentProfile()) window_.Dpi().ShowReportRate(rateCode);
    });
}

void WindowBridge::ShowBattery(int deviceType, int level, bool charging) {
    Post([this, deviceType, level, charging] {
        if (deviceType == window_.GetCurrentDeviceType()) window_.ShowBattery(level, charging);
    });
}

void WindowBridge::PrepareUpdate(UpdatePackage package, update::UpdateSetup setup) {
    std::lock_guard lock(updateLock_);
    pending_[package == UpdatePackage::Driver ? 0 : 1] = std::move(setup);
}

void WindowBridge::SetUpdateStarter(std::unique_ptr<update::UpdateStarter> starter) {
    std::lock_guard lock(updateLock_);
    starter_ = std::move(starter);
}

void WindowBridge::RunUpdateDownload(UpdatePackage package, std::stop_token stop) {
    std::optional<update::UpdateSetup> setup;
    update::UpdateStarter* starter = nullptr;
    {
        std::lock_guard lock(updateLock_);
        setup.swap(pending_[package == UpdatePackage::Driver ? 0 : 1]);
        starter = starter_.get();
    }
    // A task nobody agreed to (queued some other way) fetches nothing.
    if (!setup || !starter) return;
    const auto progress = [this](int percent) {
        Post([this, percent] {
            if (flow_) flow_->Progress(percent);
        });
    };
    // The worker released the mouse before the task began, so the firmware tool can have it.
    const auto toolStarts = [this] {
        Post([this] {
            if (flow_) flow_->ToolStarted();
        });
    };
    const update::UpdateOutcome outcome =
        package == UpdatePackage::Driver
            ? update::UpdateDriver(*setup, *starter, downloader_, progress, stop)
            : update::UpdateFirmware(*setup, *starter, downloader_, progress, stop, toolStarts);
    Post([this, package, outcome] {
        if (flow_) flow_->Ended(package, outcome);
    });
}

}  // namespace vantrel
