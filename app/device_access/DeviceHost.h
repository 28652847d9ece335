#pragma once

#include <string>
#include <vector>

#include "device_access/ConnectionKind.h"
#include "device_access/DeviceDescription.h"
#include "device_access/HotplugPath.h"

namespace vantrel {

// One card of the device list: a model of the catalogue and what is known of its connection.
struct DeviceListRow {
    std::wstring name;
    int deviceType = 0;
    // Full path of the model's picture.
    std::wstring picture;
    // 0 = not present, otherwise online.
    int state = 0;
    int connectionKind = kConnectionUsb;
    // The interface's release number, shown as the device version.
    int version = 0;
    bool operator==(const DeviceListRow&) const = default;
};

// One item of the model selection box.
struct ModelChoice {
    std::wstring name;
    int deviceType = 0;
    bool operator==(const ModelChoice&) const = default;
};

// How the chosen model is connected, as the window shows it.
struct ConnectionView {
    // At least one supported interface is open. When none is, a running macro recording stops.
    bool devicePresent = false;
    // The chosen model can take commands: the window shows its pages.
    bool deviceConnected = false;
    // Commands go through the receiver.
    bool wirelessMode = false;
    // Where commands go, kConnectionNone when nowhere.
    int connectionKind = kConnectionNone;
    // Language text of the status caption.
    int captionText = 0;
    bool operator==(const ConnectionView&) const = default;
};

// What the device catalogue needs of the main window. The catalogue calls it from the user-interface
// thread and from the device worker; the window posts what it must show to its own thread, in the
// order of the calls, and never waits for the worker in these calls.
class DeviceHost {
public:
    virtual ~DeviceHost() = default;

    // The model selection box: its items, the current one, and whether it is shown at all.
    virtual void ShowModelChoice(const std::vector<ModelChoice>& items, int current, bool visible) = 0;
    // The whole device list with the card to select (-1 for none), after every change.
    virtual void ShowDeviceList(const std::vector<DeviceListRow>& rows, int selected) = 0;
    // The model now worked with; the store has already been switched to its database.
    virtual void SetModel(int deviceType, const std::wstring& modelKey) = 0;
    // What the model's description file says, with the picture as a full path and captions in the
    // current language. Parts the file lacks are absent: the window keeps what it showed.
    virtual void ShowDescription(const DeviceDescription& description) = 0;
    virtual void ShowConnection(const ConnectionView& view) = 0;
    // The connection kind of the supported interface that arrived or left last.
    virtual void SetLastChangedKind(int kind) = 0;
    // Appends a task code to the worker's queue.
    virtual void QueueTask(int code) = 0;
    // Called on the thread that noticed an interface change (hotplug, the stand-in); the window hands
    // it to its own thread, where it goes to DeviceCatalogue::UpdateUSBDevice.
    virtual void PostDeviceChange(const DeviceInterfaceChange& change) = 0;
};

}  // namespace vantrel
