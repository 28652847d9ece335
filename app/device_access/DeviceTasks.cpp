#include "device_access/DeviceTasks.h"

#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "device_access/CThreadBasic.h"
#include "device_access/SettingsCommands.h"
#include "shell/AppSettings.h"
#include "shell/LangText.h"
#include "shell/PointerValues.h"
#include "store/ConfigDefaults.h"

namespace vantrel {

namespace {

using std::chrono::milliseconds;

static_assert(kTaskArrived == kTaskDeviceArrived && kTaskRemoved == kTaskDeviceRemoved &&
              kTaskModel == kTaskModelChosen);

// The pauses the mouse and the system have always been given: after an arrival before the interface is
// used, after a removal before the list is read again, after a wait dialog closes.
constexpr milliseconds kArrivalSettle{500};
constexpr milliseconds kInstallSettle{1000};
constexpr milliseconds kRemovalSettle{500};
constexpr milliseconds kLightingPause{500};
constexpr milliseconds kAfterWaitClosed{100};

// Hands the wait dialog's close to the window when the task ends, on every path out of it.
class CloseWaitOnExit {
public:
    CloseWaitOnExit(WorkerHost& host, WaitTicket ticket, const std::stop_token& stop)
        : host_(host), ticket_(ticket), stop_(stop) {}
    ~CloseWaitOnExit() {
        if (ticket_ == 0) return;
        host_.CloseWait(ticket_);
        SleepUnlessStopped(kAfterWaitClosed, stop_);
    }
    CloseWaitOnExit(const CloseWaitOnExit&) = delete;
    CloseWaitOnExit& operator=(const CloseWaitOnExit&) = delete;

private:
    WorkerHost& host_;
    WaitTicket ticket_;
    const std::stop_token& stop_;
};

}  // namespace

DeviceTasks::DeviceTasks(const WorkerParts& parts, DeviceWrites& writes, NotificationPoll& poll)
    : parts_(parts), writes_(writes), poll_(poll) {}

void DeviceTasks::Run(const DeviceTask& task, const std::stop_token& stop) {
    const CloseWaitOnExit closeWait(parts_.host, task.wait, stop);
    switch (task.code) {
        case kTaskInitialise:
            Initialise();
            break;
        case kTaskArrived:
            Arrived(stop);
            break;
        case kTaskRemoved:
            Removed(stop);
            break;
        case kTaskModel:
            ModelChosen(task.deviceType, stop);
            break;
        case kTaskRefreshWired:
            if (parts_.transport.GetConnectionKind() == kConnectionReceiver) break;
            Refresh({DevicePage::DpiPerformance, DevicePage::Buttons, DevicePage::Macros,
                     DevicePage::DpiPerformance, DevicePage::Lighting});
            break;
        case kTaskRefreshConnected: {
            const int kind = parts_.transport.GetConnectionKind();
            if (kind == kConnectionReceiver || kind == kConnectionNone) break;
            Refresh(
                {DevicePage::Buttons, DevicePage::Macros, DevicePage::DpiPerformance, DevicePage::Lighting});
            break;
        }
        case kTaskProfile:
            ProfileChosen(stop);
            break;
        case kTaskMacros:
            Write(task.code, kSettingMacroArea, stop);
            break;
        case kTaskButtons:
            Write(task.code, kSettingButtonMap, stop);
            break;
        case kTaskLightMode:
            Write(task.code, kSettingLightMode, stop);
            break;
        case kTaskDpiTable:
            Write(task.code, kSettingDpiTable, stop);
            break;
        case kTaskPerformance13:
        case kTaskPerformance14:
        case kTaskPerformance15:
            Write(task.code, kSettingPerformance, stop);
            break;
        case kTaskLightingPause:
            SleepUnlessStopped(kLightingPause, stop);
            break;
        case kTaskFactoryReset:
            FactoryReset(stop);
            break;
        case kTaskPointer:
            if (parts_.pointer) parts_.pointer->Apply(task.pointer);
            break;
        case kTaskDriverUpdate:
            parts_.host.RunUpdateDownload(UpdatePackage::Driver, stop);
            break;
        case kTaskFirmwareUpdate:
            // The update tool needs the mouse to itself; once it has ended the mouse is looked for afresh,
            // as at the start (it may come back as another device).
            parts_.transport.CloseAll();
            parts_.host.RunUpdateDownload(UpdatePackage::Firmware, stop);
            initialised_ = false;
            Initialise();
            break;
        default:
            // 10, 16, 17 and unknown codes: taken off the queue and done with.
            break;
    }
}

void DeviceTasks::Rebuild() {
    parts_.catalogue.UpdateDeviceList();
    poll_.Forget();
}

bool DeviceTasks::Connected() {
    return parts_.transport.GetConnectionKind() != kConnectionNone;
}

void DeviceTasks::Refresh(std::initializer_list<DevicePage> pages) {
    for (const DevicePage page : pages) {
        if (page == DevicePage::Lighting && !parts_.catalogue.HasLighting()) continue;
        parts_.host.RefreshPage(page);
    }
}

void DeviceTasks::SendOwed(const std::stop_token& stop) {
    if (auto owed = writes_.SendOwed(kTaskArrived, stop)) parts_.host.DeviceWriteFinished(*owed);
}

void DeviceTasks::Initialise() {
    if (initialised_) return;
    Rebuild();
    Refresh({DevicePage::Lighting});
    // Without a mouse the flag stays clear, so the next arrival does the first refresh in full.
    if (!Connected()) return;
    Refresh({DevicePage::Profiles, DevicePage::Buttons, DevicePage::Macros, DevicePage::DpiPerformance,
             DevicePage::Lighting});
    initialised_ = true;
}

void DeviceTasks::Arrived(const std::stop_token& stop) {
    if (!SleepUnlessStopped(kArrivalSettle, stop)) return;
    if (!SleepUnlessStopped(kInstallSettle, stop)) return;
    Rebuild();
    if (Connected()) {
        Refresh({DevicePage::Profiles, DevicePage::DpiPerformance, DevicePage::Buttons, DevicePage::Macros,
                 DevicePage::DpiPerformance, DevicePage::Lighting});
    }
    Initialise();
    // What changed while the mouse was away.
    if (Connected()) SendOwed(stop);
}

void DeviceTasks::Removed(const std::stop_token& stop) {
    if (!SleepUnlessStopped(kRemovalSettle, stop) || !SleepUnlessStopped(kRemovalSettle, stop)) return;
    Rebuild();
    // A mouse still there on Bluetooth is as connected as one on the cable or the receiver.
    if (!Connected()) return;
    Refresh({DevicePage::Buttons, DevicePage::Macros, DevicePage::DpiPerformance, DevicePage::Lighting});
}

void DeviceTasks::ModelChosen(int deviceType, const std::stop_token& stop) {
    // The model is switched here and nowhere else, so no enumeration, upload or poll ever runs with
    // the transport on one model and the store on another.
    if (deviceType > 0) WriteDeviceType(deviceType);
    parts_.catalogue.LoadDeviceDescription();
    poll_.Forget();
    Refresh({DevicePage::Profiles});
    Rebuild();
    if (!Connected()) return;
    Refresh({DevicePage::DpiPerformance, DevicePage::Buttons, DevicePage::Macros, DevicePage::DpiPerformance,
             DevicePage::Lighting});
    SendOwed(stop);
}

void DeviceTasks::ProfileChosen(const std::stop_token& stop) {
    poll_.Forget();
    Refresh({DevicePage::Buttons, DevicePage::DpiPerformance, DevicePage::Lighting});
    // The mouse keeps one set of settings: another profile means all of them change.
    parts_.host.DeviceWriteFinished(writes_.SendAll(kTaskProfile, stop));
}

void DeviceTasks::Write(int code, unsigned setting, const std::stop_token& stop) {
    parts_.host.DeviceWriteFinished(writes_.Send(code, setting, stop));
}

void DeviceTasks::FactoryReset(const std::stop_token& stop) {
    const bool reset = ResetDevice(parts_.transport) || ResetDevice(parts_.transport);
    // The store follows the mouse back to the factory settings, or the pages would show values the
    // mouse no longer holds and the next profile load would send them back. The pointer settings and
    // the stored values are back at their defaults before any page is reloaded: the reloads run later
    // on the window's thread and read the store then.
    ResetStoredProfile();
    ResetPointerSettings();
    poll_.Forget();
    Refresh({DevicePage::Profiles, DevicePage::Buttons, DevicePage::Macros, DevicePage::DpiPerformance,
             DevicePage::Lighting});
    DeviceWriteResult result;
    result.task = kTaskFactoryReset;
    result.outcome = reset                   ? DeviceWriteOutcome::Sent
                     : stop.stop_requested() ? DeviceWriteOutcome::Stopped
                                             : DeviceWriteOutcome::Failed;
    parts_.host.DeviceWriteFinished(result);
}

void DeviceTasks::ResetStoredProfile() {
    ConfigStore& store = parts_.store;
    const int profile = store.GetActiveProfile();
    // The stored pointer values are the desktop's defaults, which ResetPointerSettings brings about.
    const PointerProfileTexts texts = ProfileTextsFromPointerValues(PointerSettingValues{});
    const std::pair<std::wstring, std::wstring> values[] = {
        {std::wstring(kMouseSpeedKey), texts.speed},
        {std::wstring(kMouseSensitivityKey), texts.sensitivity},
        {std::wstring(kWheelScrollFlagKey), texts.scrollFlag},
        {std::wstring(kWheelScrollLinesKey), texts.scrollLines},
        {std::wstring(kDoubleClickTimeKey), texts.doubleClick},
    };
    // A model without lighting has no lighting rows to reset.
    std::vector<LightRecord> lights;
    if (store.CountLights(profile) > 0)
        lights = DefaultLightRows(profile, {GetLangText(280), GetLangText(281), GetLangText(282)});
    if (!store.ResetProfile(profile, values, lights))
        std::fprintf(stderr, "vantrel: profile %d could not be reset to its defaults\n", profile);
}

void DeviceTasks::ResetPointerSettings() {
    if (!parts_.pointer) return;
    const PointerSettingChanges changes = ChangesToDefaults(parts_.pointer->Read());
    if (changes == PointerSettingChanges{}) return;
    parts_.pointer->Apply(changes);
}

}  // namespace vantrel
