#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// One model of config.xml's device list, or one way of attaching it. Mode records carry their model's
// fields as well, so a record found by its identifiers says everything about the device.
struct DeviceModelRecord {
    std::wstring name;
    int deviceType = 0;
    // Names the description file and the database file.
    std::wstring modelKey;
    // The picture as config.xml names it, relative to the "device" folder of the program folder.
    std::wstring image;
    // Mode records only.
    int connectionKind = 0;
    int vendorId = 0;
    int productId = 0;
    std::wstring devId;
    std::wstring description;
    bool operator==(const DeviceModelRecord&) const = default;
};

// The device list of config.xml, both lists in file order.
struct DeviceList {
    std::vector<DeviceModelRecord> models;
    std::vector<DeviceModelRecord> modes;
};

// Reads the device list of a config.xml. A file that cannot be read or is not well-formed, or whose
// root is not `config`, gives empty lists and false; so does a file without a `device` element.
bool ReadDeviceList(const std::string& configPath, DeviceList& list);

// An identifier written as hexadecimal without prefix: the hexadecimal digits up to the first other
// character after leading blanks; 0 when there are none, so a malformed identifier matches nothing.
// Values beyond 16 bits are no USB identifier and read as 0 too.
int ParseHexId(std::wstring_view text);

// The udev rules that give the user of the active seat access to the supported hidraw devices and to
// nothing else: the cable and the receiver by their USB identifiers, a Bluetooth link by its HID device
// name. Identifiers that read as 0 get no rule, and each identifier appears once.
std::string MakeUdevRules(const DeviceList& list);

// The modalias patterns of the supported mice, for the AppStream metadata through which software centres
// offer the program when such a mouse is plugged in: "usb:vVVVVpPPPPd*" for the cable and the receiver,
// "hid:b0005g*v0000VVVVp0000PPPP" for a Bluetooth link. Unusable identifiers are left out; each pattern
// appears once.
std::vector<std::string> MakeModaliases(const DeviceList& list);

}  // namespace vantrel
