#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orv/Geometry.h"
#include "store/StoreRecords.h"

namespace vantrel {

// One button of a model as its description file places it on the picture.
struct ButtonLayoutItem {
    // Number of the caption in the language file, and the caption itself in the current language.
    int captionText = 0;
    std::wstring caption;
    // The button's slot in the button report and its key code in the store.
    int keyValue = 0;
    // Side on which the caption is drawn.
    int direction = 0;
    // The callout from the button to its caption.
    std::array<Orv::CPoint, 3> points{};
    bool operator==(const ButtonLayoutItem&) const = default;
};

struct ButtonLayout {
    std::vector<ButtonLayoutItem> items;
    // One factory assignment per button, in the shape of a stored assignment row: the list the button
    // page walks, each entry's function being the button's default.
    std::vector<KeyAssignmentRecord> defaults;
};

// What a model description file says. Each part is optional in the file; a part it lacks is absent
// here, and whoever shows the model keeps what it showed before.
struct DeviceDescription {
    // `image_file`: the picture as the file names it, relative to the "device" folder.
    std::optional<std::wstring> image;
    // `menu`: whether the model has lighting.
    std::optional<bool> lighting;
    // `mouse_key`: the buttons, in file order.
    std::optional<ButtonLayout> buttons;
};

// Reads a description file. False, with `description` emptied, when the file cannot be read or its root
// element is not `mouse`. Captions are left empty: they belong to the language chosen when shown.
bool ReadDeviceDescription(const std::string& path, DeviceDescription& description);

// The three callout points of a `rect` text "x1#y1#x2#y2#x3#y3". Read as the files have always been
// read: five times the number before the next '#' (0 once there is none left), then what remains as
// the sixth, so "10#20" gives (10,0), (0,0), (0,20).
std::array<Orv::CPoint, 3> ParseCalloutPoints(std::wstring_view rect);

}  // namespace vantrel
