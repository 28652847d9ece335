/*
 * Turns a udev hidraw announcement into an interface path: the device node (or the syspath when
 * there is none) followed by a "#VID_xxxx&PID_xxxx&MI_xx" tag. The tag is built from the kernel's
 * HID device name and USB interface name found in the syspath. HotplugDevicePath strips the tag
 * off again. The enumeration probe uses that bare node to ask the backend whether the node carries
 * the vendor usage page and usage.
 */
#include "device_access/HotplugPath.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace vantrel {

namespace {

constexpr std::uint16_t kVendorUsagePage = 0xFF91;
constexpr std::uint16_t kVendorUsage = 0;
constexpr int kVendorInterfaceNumber = 2;
constexpr char kTagSeparator = '#';

// Splits on '/' and drops empty parts, so "/sys//a/" gives {"sys", "a"}.
std::vector<std::string_view> Components(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty()) parts.push_back(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

std::optional<unsigned> Hex(std::string_view text) {
    // At most four digits, so the value always fits 16 bits; "1a2B" gives 0x1A2B, and empty text
    // or any other character fails.
    if (text.empty() || text.size() > 4) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    return value;
}

std::optional<unsigned> Decimal(std::string_view text) {
    // Up to three digits, so 0 to 999.
    if (text.empty() || text.size() > 3) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

struct HidName {
    unsigned vendorId = 0;
    unsigned productId = 0;
};

// "BBBB:VVVV:PPPP.IIII", as the kernel names HID devices.
std::optional<HidName> ParseHidName(std::string_view name) {
    // For example, "0003:1234:ABCD.0005" passes. All four fields must be hex, but only vendor and
    // product are kept.
    if (name.size() != 19 || name[4] != ':' || name[9] != ':' || name[14] != '.') return std::nullopt;
    const auto bus = Hex(name.substr(0, 4));
    const auto vendor = Hex(name.substr(5, 4));
    const auto product = Hex(name.substr(10, 4));
    const auto instance = Hex(name.substr(15, 4));
    if (!bus || !vendor || !product || !instance) return std::nullopt;
    return HidName{*vendor, *product};
}

// "<bus>-<port path>:<configuration>.<interface>", as the kernel names USB interfaces.
std::optional<unsigned> ParseUsbInterface(std::string_view name) {
    // "1-2.3:1.2" gives 2. A name without a '-' before the colon, or with non-decimal
    // configuration or interface numbers, gives nothing.
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos || name.substr(0, colon).find('-') == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = name.substr(colon + 1);
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos || !Decimal(rest.substr(0, dot))) return std::nullopt;
    return Decimal(rest.substr(dot + 1));
}

}  // namespace

std::string HotplugInterfacePath(std::string_view devnode, std::string_view syspath) {
    const std::vector<std::string_view> parts = Components(syspath);
    // Scans from the end, so the HID name nearest the hidraw node wins.
    for (std::size_t i = parts.size(); i-- > 0;) {
        const std::optional<HidName> hid = ParseHidName(parts[i]);
        if (!hid) continue;
        // The HID device hangs below its USB interface. Other buses (Bluetooth) have no interfaces:
        // their one hidraw node carries every collection of the device, the vendor collection among
        // them, so it stands for the vendor interface; the arrival check still asks the node itself.
        std::optional<unsigned> interfaceNumber = i > 0 ? ParseUsbInterface(parts[i - 1]) : std::nullopt;
        // Masked so it always prints as two hex digits; without a USB interface the vendor
        // interface number is assumed.
        const unsigned number = interfaceNumber.value_or(kVendorInterfaceNumber) & 0xFF;
        char tag[40];
        // Vendor 0x1234, product 0xABCD and interface 2 give "#VID_1234&PID_ABCD&MI_02".
        std::snprintf(tag, sizeof tag, "%cVID_%04X&PID_%04X&MI_%02X", kTagSeparator, hid->vendorId,
                      hid->productId, number);
        return std::string(devnode.empty() ? syspath : devnode) + tag;
    }
    // Empty when the syspath holds no HID name; the udev thread then reports nothing.
    return {};
}

std::string_view HotplugDevicePath(std::string_view path) {
    // A path without a tag is returned whole.
    return path.substr(0, path.find(kTagSeparator));
}

VendorInterfaceProbe MakeEnumerationProbe(std::shared_ptr<HidBackend> backend) {
    return [backend = std::move(backend)](const std::string& path) {
        // With no backend the probe answers false for every path.
        if (!backend) return false;
        const std::string_view device = HotplugDevicePath(path);
        for (const HidInterfaceInfo& info : backend->Enumerate()) {
            // Every call enumerates all devices; any record on the bare node with the vendor page
            // and usage makes the answer true.
            if (info.path == device && info.usagePage == kVendorUsagePage && info.usage == kVendorUsage)
                return true;
        }
        return false;
    };
}

}  // namespace vantrel
