/*
 * Reads the supported-device list from the XML config into models and per-connection modes, then
 * derives the udev access rules and the modalias patterns from the modes. Each mode copies its
 * mouse's record and adds the connection kind, description and identifiers. Modes with a zero
 * vendor or product identifier are left out of both outputs, and a repeated rule or pattern is
 * written only once.
 */
#include "device_access/device_list/DeviceList.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <utility>

#include "text/Utf8.h"
#include "xml/XmlDocument.h"

namespace vantrel {

namespace {

// The connection-kind value that marks a Bluetooth mode in the list.
constexpr int kBluetoothKind = 2;

int ParseDecimalInt(std::wstring_view text) {
    // Clamping keeps an out-of-range number from wrapping when it is narrowed to int.
    return static_cast<int>(std::clamp<long long>(text::ParseDecimal(text), INT32_MIN, INT32_MAX));
}

DeviceModelRecord ReadModel(const XmlDocument& doc) {
    DeviceModelRecord model;
    model.name = doc.GetAttribute(L"name");
    model.deviceType = ParseDecimalInt(doc.GetAttribute(L"device_type"));
    model.modelKey = doc.GetAttribute(L"device_attr");
    model.image = doc.GetAttribute(L"image");
    return model;
}

DeviceModelRecord ReadMode(const XmlDocument& doc, const DeviceModelRecord& model) {
    DeviceModelRecord mode = model;
    mode.connectionKind = ParseDecimalInt(doc.GetAttribute(L"value"));
    mode.description = doc.GetAttribute(L"desc");
    mode.vendorId = ParseHexId(doc.GetAttribute(L"vid"));
    mode.productId = ParseHexId(doc.GetAttribute(L"pid"));
    mode.devId = doc.GetAttribute(L"dev_id");
    return mode;
}

// A line break in a name would end the comment and turn the rest into a rule.
std::string CommentText(const std::wstring& text) {
    std::string line = text::ToUtf8(text);
    std::replace_if(
        line.begin(), line.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }, ' ');
    return line;
}

}  // namespace

int ParseHexId(std::wstring_view text) {
    while (!text.empty() && std::iswspace(text.front())) text.remove_prefix(1);
    int value = 0;
    for (const wchar_t c : text) {
        const int digit = vantrel::text::HexDigitValue(c);
        // Parsing stops at the first non-hex character, so "046d x" gives 0x046D, and an empty or
        // non-hex field gives 0.
        if (digit < 0) break;
        value = value * 16 + digit;
        // A value past 0xFFFF is not a 16-bit identifier, so the whole field reads as 0, which the
        // rule writers skip; "12345" fails at its fifth digit.
        if (value > 0xFFFF) return 0;
    }
    return value;
}

bool ReadDeviceList(const std::string& configPath, DeviceList& list) {
    // The list is emptied first, so a failed read leaves nothing from an earlier one.
    list = DeviceList{};
    XmlDocument doc;
    if (!doc.LoadFile(configPath) || !doc.FindElement(L"config") || !doc.EnterElement() ||
        !doc.FindElement(L"device") || !doc.EnterElement())
        return false;
    while (doc.FindElement(L"mouse")) {
        const DeviceModelRecord model = ReadModel(doc);
        list.models.push_back(model);
        // A mouse element with no children adds a model and no modes.
        if (!doc.EnterElement()) continue;
        while (doc.FindElement(L"mode")) list.modes.push_back(ReadMode(doc, model));
        doc.LeaveElement();
    }
    return true;
}

std::string MakeUdevRules(const DeviceList& list) {
    std::string rules =
        "# Generated from config.xml when the program is built. Gives the user of the active seat access\n"
        "# to the supported mice's hidraw devices, and to nothing else.\n";
    // Repeats are skipped rule by rule: a cable and a Bluetooth link may share their identifiers, and
    // each still needs its own rule.
    std::vector<std::string> written;
    for (const DeviceModelRecord& mode : list.modes) {
        if (mode.vendorId == 0 || mode.productId == 0) continue;
        std::vector<std::string> lines;
        char line[160];
        std::snprintf(line, sizeof line,
                      "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%04x\", ATTRS{idProduct}==\"%04x\", "
                      "TAG+=\"uaccess\"\n",
                      mode.vendorId, mode.productId);
        lines.push_back(line);
        if (mode.connectionKind == kBluetoothKind) {
            // A Bluetooth link has no USB parent to carry the identifiers; the HID device's own name
            // (bus 0005, vendor, product, instance) does.
            std::snprintf(line, sizeof line,
                          "SUBSYSTEM==\"hidraw\", KERNELS==\"0005:%04X:%04X.*\", TAG+=\"uaccess\"\n",
                          mode.vendorId, mode.productId);
            lines.push_back(line);
        }
        // A rule already written for an earlier mode is dropped here; if every rule of the mode
        // is, the mode gets no comment either.
        std::erase_if(lines, [&](const std::string& rule) {
            return std::find(written.begin(), written.end(), rule) != written.end();
        });
        if (lines.empty()) continue;
        rules += "\n# " + CommentText(mode.name + L", " + mode.description) + "\n";
        for (std::string& rule : lines) {
            rules += rule;
            written.push_back(std::move(rule));
        }
    }
    return rules;
}

std::vector<std::string> MakeModaliases(const DeviceList& list) {
    std::vector<std::string> patterns;
    for (const DeviceModelRecord& mode : list.modes) {
        if (mode.vendorId == 0 || mode.productId == 0) continue;
        char pattern[64];
        // Bluetooth modes match the HID bus-0005 modalias with the identifiers padded to eight hex
        // digits; other modes match the USB modalias with any device release.
        if (mode.connectionKind == kBluetoothKind)
            std::snprintf(pattern, sizeof pattern, "hid:b0005g*v0000%04Xp0000%04X", mode.vendorId,
                          mode.productId);
        else
            std::snprintf(pattern, sizeof pattern, "usb:v%04Xp%04Xd*", mode.vendorId, mode.productId);
        // The char array is compared by content with each stored string.
        if (std::find(patterns.begin(), patterns.end(), pattern) == patterns.end())
            patterns.push_back(pattern);
    }
    return patterns;
}

}  // namespace vantrel
