/*
 * Wires the device side to the main window and later cuts those links. The constructor builds the
 * probe backend, transport, bridge, update flow, catalogue and worker. It connects the bridge to
 * the catalogue and worker and reads the upgrade source from config.xml beside the executable. It
 * then swaps the window's device actions for closures that queue worker tasks. Start loads the
 * catalogue, listens for plugging, queues the initialise task and starts the worker. The
 * destructor stops the worker and clears each action the constructor set, since the window may
 * outlive this object.
 */
#include "ui/DeviceSide.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <utility>

#include "device_access/HidapiBackend.h"
#include "device_access/HotplugPath.h"
#include "orv/MessageLoop.h"
#include "shell/Folders.h"
#include "shell/SoftwareInfo.h"
#include "text/Utf8.h"
#include "ui/DeviceMainDlg.h"
#include "ui/MessageBox.h"

namespace vantrel {

namespace {

std::shared_ptr<HidBackend> ProbeBackend(const sim::ProgramBackend& program) {
    // The probe enumerates on its own, so it gets a backend of its own over the same devices.
    if (program.standIn) return program.standIn->MakeBackend();
    return MakeHidapiBackend();
}

// run hands the package and setup to the bridge before queueing the driver or firmware update
// task; tell shows a one-button box over the window; end calls endRequested only when it is set.
UpdateFlow::Parts UpdateParts(DeviceMainDlg& window, WindowBridge& bridge, DeviceWorker& worker) {
    UpdateFlow::Parts parts;
    parts.run = [&bridge, &worker](UpdatePackage package, update::UpdateSetup setup) {
        bridge.PrepareUpdate(package, std::move(setup));
        worker.QueueTask(package == UpdatePackage::Driver ? kTaskDriverUpdate : kTaskFirmwareUpdate);
    };
    parts.cancel = [&bridge] { bridge.CancelUpdate(); };
    parts.tell = [&window](const std::wstring& text, const std::wstring& caption) {
        ShowMessageBox(window.GetSafeHwnd(), text.c_str(), caption.c_str(), CUIMessageBox::kOneButton);
    };
    parts.end = [&window] {
        if (window.GetActions().endRequested) window.GetActions().endRequested();
    };
    return parts;
}

}  // namespace

// probeBackend_ is derived from program_.standIn, while transport_ takes over program_.backend out
// of the moved-in program.
DeviceSide::DeviceSide(DeviceMainDlg& window, sim::ProgramBackend backend, PointerSettings* pointer)
    : window_(window),
      program_(std::move(backend)),
      probeBackend_(ProbeBackend(program_)),
      transport_(std::move(program_.backend)),
      bridge_(window, Orv::MessageLoop::Current().Ref()),
      updates_(window, UpdateParts(window, bridge_, worker_)),
      catalogue_(bridge_, transport_, store_, MakeEnumerationProbe(probeBackend_)),
      worker_(WorkerParts{transport_, store_, catalogue_, bridge_, pointer}) {
    bridge_.Connect(&catalogue_, &worker_);
    bridge_.SetUpdateFlow(&updates_);
    SoftwareLinks links;
    ReadSoftwareLinks(Orv::PathToBytes(GetExeFolder()) + "/config.xml", links);
    updates_.SetSource(text::ToUtf8(links.upgrade), Orv::PathToBytes(GetUserDataFolder()));
    window_.SetStore(&store_);
    // Starting from the window's current actions keeps the ones this side never sets, such as
    // closeRequested, endRequested, batteryChanged and ask.
    DeviceMainDlg::Actions actions = window_.GetActions();
    actions.queueTask = [this](const DeviceTask& task) { worker_.QueueTask(task); };
    actions.queueWaitedTask = [this](int code) {
        DeviceTask task;
        task.code = code;
        return worker_.QueueWaitedTask(task);
    };
    actions.chooseModel = [this](int deviceType, bool fromSelector) {
        ChooseModel(deviceType, fromSelector);
    };
    // The profile number is not used here; a profile task is queued and its wait dialog shown
    // modally until it ends.
    actions.profileChosen = [this](int) {
        DeviceTask task;
        task.code = kTaskProfile;
        window_.ShowWaitDialog(worker_.QueueWaitedTask(task));
    };
    actions.setStoreAside = [this](const std::string& file, int deviceType) {
        SetStoreAside(file, deviceType);
    };
    actions.updateConfirmed = [this](bool firmware, const std::string& version) {
        updates_.Start(firmware ? UpdatePackage::Firmware : UpdatePackage::Driver, version);
    };
    actions.updateRunning = [this] { return updates_.Running(); };
    window_.SetActions(std::move(actions));
    window_.SetPointerSettings(pointer);
}

DeviceSide::~DeviceSide() {
    // Stopping first finishes the worker before the window, store and bridge links it works
    // through are cut.
    Stop();
    // The window may outlive this side (a control it destroys can still tell a page something): nothing
    // it keeps may lead here any more.
    DeviceMainDlg::Actions actions = window_.GetActions();
    actions.queueTask = nullptr;
    actions.queueWaitedTask = nullptr;
    actions.chooseModel = nullptr;
    actions.profileChosen = nullptr;
    actions.setStoreAside = nullptr;
    actions.updateConfirmed = nullptr;
    actions.updateRunning = nullptr;
    window_.SetActions(std::move(actions));
    window_.SetStore(nullptr);
    window_.SetPointerSettings(nullptr);
    bridge_.Connect(nullptr, nullptr);
    bridge_.SetUpdateFlow(nullptr);
}

void DeviceSide::Start() {
    catalogue_.LoadDeviceCatalogue();
    if (program_.standIn) program_.standIn->SetPlugListener(catalogue_.Hotplug().MakePlugListener());
    catalogue_.RegisterHidNotification();
    // Queued before the worker starts running.
    worker_.QueueTask(kTaskInitialise);
    worker_.Start();
}

void DeviceSide::Stop() {
    worker_.Finish();
    if (program_.standIn) program_.standIn->SetPlugListener({});
}

void DeviceSide::SetStoreAside(const std::string& file, int deviceType) {
    // Renamed, never deleted: the user's profiles may still be saved from it by hand.
    const std::string aside = AsideName(file, std::time(nullptr));
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    // On failure the reason goes to stderr and no model task is queued, so the store is left as it
    // was.
    if (error) {
        std::fprintf(stderr, "vantrel: \"%s\" could not be set aside: %s\n", file.c_str(),
                     error.message().c_str());
        return;
    }
    // The worker opens the model's store afresh, as for a model chosen.
    DeviceTask task;
    task.code = kTaskModel;
    task.deviceType = deviceType;
    worker_.QueueTask(task);
}

// Builds file.damaged-<local date>; if file.damaged-<date> and file.damaged-<date>-2 both exist,
// the loop yields file.damaged-<date>-3.
std::string DeviceSide::AsideName(const std::string& file, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d", &local);
    std::string aside = file + ".damaged-" + stamp;
    // A second damaged file on the same day keeps the first one's name free.
    for (int n = 2; std::filesystem::exists(aside); ++n)
        aside = file + ".damaged-" + stamp + "-" + std::to_string(n);
    return aside;
}

void DeviceSide::ChooseModel(int deviceType, bool fromSelector) {
    // A choice from the model selector runs on the worker behind a wait dialog; a choice from the
    // device list goes straight to the catalogue.
    if (fromSelector) {
        // The ticket is taken before the task runs, so a close that comes first is never lost.
        window_.ShowWaitDialog(worker_.QueueModelChoice(deviceType));
        return;
    }
    catalogue_.SelectModel(deviceType);
}

}  // namespace vantrel
