#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "device_access/DeviceCatalogue.h"
#include "device_access/DeviceWorker.h"
#include "device_access/HidDeviceManager.h"
#include "sim/ProgramBackend.h"
#include "store/ConfigStore.h"
#include "ui/UpdateFlow.h"
#include "ui/WindowBridge.h"

namespace vantrel {

class DeviceMainDlg;
class PointerSettings;

// Everything of the mouse the main window works with: the transport over the system's devices or the
// stand-in, the store, the catalogue of models, the worker, and the bridge they report to the window
// through. The window owns one; it is made on the window's thread once the window exists and stopped
// before the window goes.
class DeviceSide {
public:
    DeviceSide(DeviceMainDlg& window, sim::ProgramBackend backend, PointerSettings* pointer = nullptr);
    // Stops the worker first: it reaches everything else here.
    ~DeviceSide();
    DeviceSide(const DeviceSide&) = delete;
    DeviceSide& operator=(const DeviceSide&) = delete;

    // Loads the catalogue, follows hotplug, queues the first scan and starts the worker.
    void Start();
    // The worker finishes the task it is running (an upload is never cut off); what is still queued is
    // dropped, its wait dialogs closed.
    void Stop();

    ConfigStore& Store() { return store_; }
    DeviceCatalogue& Catalogue() { return catalogue_; }
    DeviceWorker& Worker() { return worker_; }
    // The stand-in behind the transport, null for the system's devices.
    const std::shared_ptr<sim::StandIn>& StandIn() const { return program_.standIn; }
    WindowBridge& Bridge() { return bridge_; }
    UpdateFlow& Updates() { return updates_; }
    // Where a refused profile file goes: beside it, ".damaged-" and the date added (and a number when
    // that name is taken).
    static std::string AsideName(const std::string& file, std::time_t when);

private:
    void ChooseModel(int deviceType, bool fromSelector);
    void SetStoreAside(const std::string& file, int deviceType);

    DeviceMainDlg& window_;
    sim::ProgramBackend program_;
    std::shared_ptr<HidBackend> probeBackend_;
    HidDeviceManager transport_;
    ConfigStore store_;
    WindowBridge bridge_;
    UpdateFlow updates_;
    DeviceCatalogue catalogue_;
    // Last, so it stops before anything it reaches goes.
    DeviceWorker worker_;
};

}  // namespace vantrel
