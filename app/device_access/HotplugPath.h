#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "device_access/HidBackend.h"

namespace vantrel {

// The two device-interface changes the program follows, numbered as the device-change codes it has
// always used.
inline constexpr unsigned kDeviceArrival = 0x8000;
inline constexpr unsigned kDeviceRemoveComplete = 0x8004;
// Changes were missed (the system dropped announcements it could not queue): what is there must be looked
// at again as a whole. It names no interface.
inline constexpr unsigned kDeviceNodesChanged = 0x0007;

// One interface arriving or leaving. The path carries "VID_%04X&PID_%04X&MI_%02X" so the catalogue can
// tell which supported device and which of its interfaces it is.
struct DeviceInterfaceChange {
    unsigned event = 0;
    std::string path;
    bool operator==(const DeviceInterfaceChange&) const = default;
};

// The interface path for a hidraw device as udev describes it: its device node (may be empty) and its
// sysfs path, whose HID device name ("0003:3A7C:5101.0007") gives the identifiers and whose USB
// interface ("1-4:1.2") gives the interface number. Empty when the sysfs path names no HID device.
// The result is "<device node>#VID_...&PID_...&MI_..", or the sysfs path in place of a missing node.
std::string HotplugInterfacePath(std::string_view devnode, std::string_view syspath);

// The part of an interface path that the HID library knows the interface by: everything before the
// identifier tag that HotplugInterfacePath adds; a path without one is used whole.
std::string_view HotplugDevicePath(std::string_view path);

// Tells whether the interface an arrival path names is the vendor collection of a mouse; false when
// it cannot be found or read.
using VendorInterfaceProbe = std::function<bool(const std::string& path)>;

// A probe that asks the backend's enumeration, so an arrival counts exactly when the next rebuild,
// which enumerates the same way, would open the interface.
VendorInterfaceProbe MakeEnumerationProbe(std::shared_ptr<HidBackend> backend);

}  // namespace vantrel
