/*
 * Reads a model description XML file into a DeviceDescription, taking the image_file, menu and
 * mouse_key children of the mouse root and ignoring any other element. Numbers are parsed as
 * decimals clamped to the int range. Each key element of mouse_key gives both a layout item and a
 * default assignment row sharing its key value.
 */
#include "device_access/DeviceDescription.h"

#include <algorithm>
#include <climits>

#include "text/Utf8.h"
#include "xml/XmlDocument.h"

namespace vantrel {

namespace {

int Decimal(std::wstring_view text) {
    // The value is clamped as long long before narrowing, so 5000000000 gives INT_MAX rather than
    // a wrapped number.
    return static_cast<int>(std::clamp<long long>(text::ParseDecimal(text), INT_MIN, INT_MAX));
}

ButtonLayout ReadButtons(XmlDocument& doc) {
    ButtonLayout layout;
    if (!doc.EnterElement()) return layout;
    while (doc.FindElement(L"key")) {
        ButtonLayoutItem item;
        const std::wstring name = doc.GetAttribute(L"name");
        item.captionText = Decimal(name);
        item.keyValue = Decimal(doc.GetAttribute(L"key_value"));
        item.direction = Decimal(doc.GetAttribute(L"direction"));
        item.points = ParseCalloutPoints(doc.GetAttribute(L"rect"));
        layout.items.push_back(item);

        KeyAssignmentRecord assignment;
        assignment.keyCode = item.keyValue;
        assignment.layoutValue = item.keyValue;
        assignment.layoutText = name;
        assignment.macroType = Decimal(doc.GetAttribute(L"func_type"));
        assignment.macroValue = Decimal(doc.GetAttribute(L"func_value"));
        assignment.macroText = doc.GetAttribute(L"func_desc");
        layout.defaults.push_back(assignment);
    }
    doc.LeaveElement();
    return layout;
}

}  // namespace

std::array<Orv::CPoint, 3> ParseCalloutPoints(std::wstring_view rect) {
    std::array<int, 6> values{};
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        const std::size_t hash = rect.find(L'#');
        // With no '#' left, this slot stays 0 and the text is kept whole for the sixth value:
        // "1#2#3" gives 1, 2, then three zeros, then 3, that is (1,2), (0,0), (0,3).
        if (hash == std::wstring_view::npos) continue;
        values[i] = Decimal(rect.substr(0, hash));
        rect.remove_prefix(hash + 1);
    }
    values[5] = Decimal(rect);
    return {Orv::CPoint(values[0], values[1]), Orv::CPoint(values[2], values[3]),
            Orv::CPoint(values[4], values[5])};
}

bool ReadDeviceDescription(const std::string& path, DeviceDescription& description) {
    description = DeviceDescription{};
    XmlDocument doc;
    // Imperfect files are used as far as they go: a description is data beside the program, and a
    // stray character should not cost the user the button layout.
    doc.LoadFile(path);
    // Without a mouse root, or with one that has no children, false is returned and description
    // stays default.
    if (!doc.FindElement(L"mouse") || !doc.EnterElement()) return false;
    while (doc.FindElement()) {
        const std::wstring tag = doc.GetTagName();
        // The first of each part counts.
        if (tag == L"image_file" && !description.image) {
            description.image = doc.GetAttribute(L"img");
        } else if (tag == L"menu" && !description.lighting) {
            // Any light value other than exactly "1" reads as no lighting, yet still marks the
            // part as present.
            description.lighting = doc.GetAttribute(L"light") == L"1";
        } else if (tag == L"mouse_key" && !description.buttons) {
            description.buttons = ReadButtons(doc);
        }
    }
    return true;
}

}  // namespace vantrel
