#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "device_access/DeviceHost.h"
#include "device_access/HidDeviceManager.h"
#include "device_access/HidHotplugMonitor.h"
#include "device_access/HotplugPath.h"
#include "device_access/device_list/DeviceList.h"
#include "store/ConfigStore.h"

namespace vantrel {

// Worker task codes queued here.
inline constexpr int kTaskDeviceArrived = 2;
inline constexpr int kTaskDeviceRemoved = 3;
inline constexpr int kTaskModelChosen = 4;

// Language texts of the connection caption.
inline constexpr int kCaptionNotConnected = 50;
inline constexpr int kCaptionUsb = 51;
inline constexpr int kCaptionReceiver = 52;
inline constexpr int kCaptionBluetooth = 53;

// The supported models and how the one the user works with is connected: reads config.xml and the
// model description files, keeps the transport's identifier table, follows interfaces arriving and
// leaving, and tells the main window (through DeviceHost) what to show.
//
// LoadDeviceCatalogue runs once on the user-interface thread before the worker starts; the model
// lists are read-only afterwards. UpdateDeviceList runs on the worker; LoadDeviceDescription and
// SelectModel on either thread, one at a time with the rebuild. UpdateUSBDevice runs on the
// user-interface thread and never waits for the worker.
class DeviceCatalogue {
public:
    // `probe` tells whether an arriving interface is the vendor collection; null finds none.
    DeviceCatalogue(DeviceHost& host, HidDeviceManager& transport, ConfigStore& store,
                    VendorInterfaceProbe probe);
    ~DeviceCatalogue();
    DeviceCatalogue(const DeviceCatalogue&) = delete;
    DeviceCatalogue& operator=(const DeviceCatalogue&) = delete;

    // Builds the model and mode lists from "<program folder>/config.xml", fills the transport's
    // identifier table, the device list and the model selection box, chooses the model, then loads its
    // description and starts following hotplug. A config.xml that cannot be used gives an empty
    // catalogue: nothing is ever recognised.
    void LoadDeviceCatalogue();
    // Switches the store and the description to the stored model.
    void LoadDeviceDescription();
    // Enumerates again and works out the connection of the stored model. A mouse of another model that
    // is present while the stored one is not becomes the model; with none present the stored model
    // stays.
    void UpdateDeviceList();
    // Shows again where commands go, without enumerating: a receiver becomes connected once its mouse
    // has been heard, which the notification poll finds out after the rebuild. Nothing without any
    // supported interface.
    void UpdateConnection();
    // Turns an interface change of a supported device into the arrival or removal task. Only the
    // vendor interface (MI_02) counts; other changes are ignored. Missed changes become the arrival
    // task, which rebuilds the whole list.
    void UpdateUSBDevice(const DeviceInterfaceChange& change);
    // Starts listening for interface changes; false when the system does not announce them (changes
    // from the stand-in and from tests still arrive through Hotplug()).
    bool RegisterHidNotification();
    // The user chose a model: store it, select it on the transport, load its description and queue the
    // rebuild. False, and nothing done, when it is the model chosen already.
    bool SelectModel(int deviceType);

    HidHotplugMonitor& Hotplug() { return hotplug_; }

    const std::vector<DeviceModelRecord>& Models() const { return list_.models; }
    const std::vector<DeviceModelRecord>& Modes() const { return list_.modes; }
    bool DevicePresent() const { return devicePresent_; }
    bool DeviceConnected() const { return deviceConnected_; }
    bool HasLighting() const { return lighting_; }
    int SelectedDeviceType() const { return selectedType_; }

private:
    void LoadDescriptionLocked();
    // `selected` is the device list card chosen before, -1 to choose it from the connection.
    void ShowConnectionLocked(bool present, int current, int selected);

    DeviceHost& host_;
    HidDeviceManager& transport_;
    ConfigStore& store_;
    VendorInterfaceProbe probe_;
    DeviceList list_;

    // Taken by every operation that rebuilds what the window shows, so their results reach the host
    // in the order the state changed. Never held while waiting for the user-interface thread.
    std::mutex operationMutex_;
    // Guarded by operationMutex_: the device list as shown.
    std::vector<DeviceListRow> rows_;
    // Read without the lock by the user-interface thread and the worker.
    std::atomic<bool> devicePresent_{false};
    std::atomic<bool> deviceConnected_{false};
    std::atomic<bool> lighting_{false};
    std::atomic<int> selectedType_{0};

    // Last, so it stops before anything its sink may reach goes away.
    HidHotplugMonitor hotplug_;
};

}  // namespace vantrel
