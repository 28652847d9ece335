#pragma once

#include <initializer_list>
#include <stop_token>

#include "device_access/DeviceCatalogue.h"
#include "device_access/DeviceTask.h"
#include "device_access/DeviceWrites.h"
#include "device_access/HidDeviceManager.h"
#include "device_access/NotificationPoll.h"
#include "device_access/WorkerHost.h"
#include "platform/PointerSettings.h"
#include "store/ConfigStore.h"

namespace vantrel {

// What the worker works with; all of it outlives the worker.
struct WorkerParts {
    HidDeviceManager& transport;
    ConfigStore& store;
    DeviceCatalogue& catalogue;
    WorkerHost& host;
    // The desktop's pointer settings; null where there are none to set.
    PointerSettings* pointer = nullptr;
};

// The work of each task code, on the worker thread. Waits watch the stop token, and a task tied to a
// wait dialog hands its close to the window whichever way it ends.
class DeviceTasks {
public:
    DeviceTasks(const WorkerParts& parts, DeviceWrites& writes, NotificationPoll& poll);

    void Run(const DeviceTask& task, const std::stop_token& stop);
    // The first full refresh with a mouse there has been done.
    bool Initialised() const { return initialised_; }

private:
    void Initialise();
    void Arrived(const std::stop_token& stop);
    void Removed(const std::stop_token& stop);
    void ModelChosen(int deviceType, const std::stop_token& stop);
    void ProfileChosen(const std::stop_token& stop);
    void Write(int code, unsigned setting, const std::stop_token& stop);
    void FactoryReset(const std::stop_token& stop);
    void ResetStoredProfile();
    void ResetPointerSettings();

    // Enumerates again; the pages then show the store, so the mouse's next report is news.
    void Rebuild();
    bool Connected();
    void Refresh(std::initializer_list<DevicePage> pages);
    void SendOwed(const std::stop_token& stop);

    WorkerParts parts_;
    DeviceWrites& writes_;
    NotificationPoll& poll_;
    bool initialised_ = false;
};

}  // namespace vantrel
