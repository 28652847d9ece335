#pragma once

namespace Orv {

// Codes a control passes to its parent's OnBaseMessage; the application's pages switch on these values.
enum : unsigned {
    NOTIFY_BUTTONDOWN = 1,
    NOTIFY_CLICK = 2,
    NOTIFY_ITEM_RCLICK = 5,
    NOTIFY_CHECK_KEY = 7,
    NOTIFY_POSITION = 8,
    NOTIFY_SELECT = 9,
    NOTIFY_EDIT_CHANGED = 26,
    NOTIFY_COLOR = 27,
    NOTIFY_SPIN = 28,
    NOTIFY_EDIT_END = 29,
    NOTIFY_EDIT_BEGIN = 30,
    NOTIFY_EDIT_ICON = 31,
    NOTIFY_LONGPRESS = 32,
};

}  // namespace Orv
