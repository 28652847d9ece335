/*
 * Converts window key and mouse messages into macro events, names keys and buttons, and builds the
 * text shown for each event in the macro list. A two-axis move is packed into one value, with a
 * 7-bit distance and a direction flag per axis, and can be unpacked again. RenumberStamps gives
 * each event a fresh stamp, and a down directly followed by its matching up shares one stamp.
 */
#include "ui/MacroEvents.h"

#include <string_view>

#include "orv/Format.h"
#include "protocol/KeyCodes.h"
#include "protocol/MacroArea.h"

namespace vantrel::macro {

using namespace Orv;
using namespace protocol;

namespace {

// These arrows begin the list text: down for presses and downward moves, up for releases and
// upward moves.
constexpr const wchar_t* kDown = L"\u2193  ";
constexpr const wchar_t* kUp = L"\u2191  ";
constexpr const wchar_t* kLeft = L"\u2190  ";
constexpr const wchar_t* kRight = L"\u2192  ";

// These are checked before the general key-name lookup, so these keys always get the names given
// here.
struct FixedName {
    int virtualKey;
    const wchar_t* name;
};
// Keys whose names the macro lists spell out, the right-hand modifiers among them (the key names
// elsewhere give both hands one name).
constexpr FixedName kFixedNames[] = {
    {19, L"Pause"},      {44, L"Print Screen"}, {91, L"Windows"}, {92, L"RWindows"}, {93, L"Application"},
    {108, L"Num Enter"}, {144, L"Num Lock"},    {160, L"Shift"},  {161, L"RShift"},  {162, L"Ctrl"},
    {163, L"RCtrl"},     {164, L"Alt"},         {165, L"RAlt"},
};

// The scan codes (as the window's key messages carry them) of the right-hand modifiers.
constexpr int kRightCtrlScan = 228;
constexpr int kRightShiftScan = 229;
constexpr int kRightAltScan = 230;

// The scan code is taken from bits 16-23 of lParam. For example, Control with scan 228 gives
// RControl, while any other scan gives the left-hand key.
int ResolveModifier(int virtualKey, LParam lParam) {
    const int scan = int((std::uintptr_t(lParam) >> 16) & 0xFF);
    switch (virtualKey) {
        case Vk::Shift:
            return scan == kRightShiftScan ? int(Vk::RShift) : int(Vk::LShift);
        case Vk::Control:
            return scan == kRightCtrlScan ? int(Vk::RControl) : int(Vk::LControl);
        case Vk::Menu:
            return scan == kRightAltScan ? int(Vk::RMenu) : int(Vk::LMenu);
        default:
            return virtualKey;
    }
}

Input Button(int type, int value) {
    return {type, value, ButtonName(value)};
}

// Equal stamps are required, so only a pair that already shares a stamp stays paired when stamps
// are renumbered.
bool IsPair(const RecordItem& down, const RecordItem& up) {
    return down.stamp == up.stamp && down.value == up.value &&
           ((down.type == kMacroKeyDown && up.type == kMacroKeyUp) ||
            (down.type == kMacroButtonDown && up.type == kMacroButtonUp));
}

}  // namespace

// If neither table nor lookup has a name, the number is shown instead, for example "Key 255".
std::wstring KeyName(int virtualKey) {
    for (const FixedName& fixed : kFixedNames)
        if (fixed.virtualKey == virtualKey) return fixed.name;
    const std::wstring_view name = UsageToKeyName(VirtualKeyToUsage(virtualKey));
    if (!name.empty()) return std::wstring(name);
    return Format(L"Key %d", virtualKey);
}

// An unknown button gives an empty name.
std::wstring ButtonName(int value) {
    switch (value) {
        case kLeftButton:
            return L"LB";
        case kRightButton:
            return L"RB";
        case kMiddleButton:
            return L"MB";
        case kForwardButton:
            return L"Forward";
        case kBackButton:
            return L"Backward";
        default:
            return {};
    }
}

// A non-empty name replaces the looked-up key or button name; any other type returns the name as
// it is.
std::wstring EventText(int type, int value, const std::wstring& name) {
    switch (type) {
        case kMacroDelay:
            return Format(L" -   %d ms", value);
        case kMacroKeyDown:
            return kDown + (name.empty() ? KeyName(value) : name);
        case kMacroKeyUp:
            return kUp + (name.empty() ? KeyName(value) : name);
        case kMacroButtonDown:
            return kDown + (name.empty() ? ButtonName(value) : name);
        case kMacroButtonUp:
            return kUp + (name.empty() ? ButtonName(value) : name);
        case kMacroWheelUp:
            return L"Scroll Up";
        case kMacroWheelDown:
            return L"Scroll Down";
        case kMacroMoveUp:
            return kUp + std::to_wstring(value);
        case kMacroMoveDown:
            return kDown + std::to_wstring(value);
        case kMacroMoveLeft:
            return kLeft + std::to_wstring(value);
        case kMacroMoveRight:
            return kRight + std::to_wstring(value);
        case kMacroMoveXY: {
            const Move move = SplitMove(value);
            return (move.left ? kLeft : kRight) + std::to_wstring(move.x) + L", " + (move.up ? kUp : kDown) +
                   std::to_wstring(move.y);
        }
        default:
            return name;
    }
}

// Example: x = 5 left and y = 3 up gives 0x85 | 0x83 << 8 = 0x8385. Only the low 7 bits of each
// distance are kept, so only 0 to 127 survive unchanged.
int MoveValue(int x, bool left, int y, bool up) {
    return ((x & 0x7F) | (left ? 0x80 : 0)) | ((y & 0x7F) | (up ? 0x80 : 0)) << 8;
}

// This reverses MoveValue: 0x8385 gives x 5, left, y 3, up.
Move SplitMove(int value) {
    return {value & 0x7F, (value & 0x80) != 0, (value >> 8) & 0x7F, (value & 0x8000) != 0};
}

// Double clicks count as downs. An X button with high word 1 is back, and any other is forward.
// Messages that are not handled, and keys outside 1 to 255, give an empty Input.
Input DecodeWindowInput(MessageId msg, WParam wParam, LParam lParam) {
    switch (msg) {
        case Msg::KeyDown:
        case Msg::SysKeyDown:
        case Msg::KeyUp:
        case Msg::SysKeyUp: {
            const bool down = msg == Msg::KeyDown || msg == Msg::SysKeyDown;
            // A held key repeats its down; the macro plays it as one press, however long it was held.
            if (down && (lParam & KeyParam::Repeated)) return {};
            const int key = ResolveModifier(int(wParam), lParam);
            if (key <= 0 || key > 0xFF) return {};
            return {down ? kMacroKeyDown : kMacroKeyUp, key, KeyName(key)};
        }
        case Msg::LButtonDown:
        case Msg::LButtonDblClk:
            return Button(kMacroButtonDown, kLeftButton);
        case Msg::LButtonUp:
            return Button(kMacroButtonUp, kLeftButton);
        case Msg::RButtonDown:
        case Msg::RButtonDblClk:
            return Button(kMacroButtonDown, kRightButton);
        case Msg::RButtonUp:
            return Button(kMacroButtonUp, kRightButton);
        case Msg::MButtonDown:
            return Button(kMacroButtonDown, kMiddleButton);
        case Msg::MButtonUp:
            return Button(kMacroButtonUp, kMiddleButton);
        case Msg::XButtonDown:
        case Msg::XButtonUp: {
            const int value = (wParam >> 16) == 1 ? kBackButton : kForwardButton;
            return Button(msg == Msg::XButtonDown ? kMacroButtonDown : kMacroButtonUp, value);
        }
        case Msg::MouseWheel: {
            const int delta = WheelDelta(wParam);
            if (delta > 0) return {kMacroWheelUp, 1, L"Scroll Up"};
            if (delta < 0) return {kMacroWheelDown, 255, L"Scroll Down"};
            return {};
        }
        default:
            return {};
    }
}

// Example: with first = 1 and events key-down A, key-up A (same stamp), delay, the stamps become
// 1, 1, 2 and the function returns 3, the next unused stamp.
int RenumberStamps(std::vector<RecordItem>& events, int first) {
    int stamp = first;
    for (std::size_t i = 0; i < events.size(); ++stamp) {
        const bool pair = i + 1 < events.size() && IsPair(events[i], events[i + 1]);
        events[i].stamp = stamp;
        if (pair) events[i + 1].stamp = stamp;
        i += pair ? 2 : 1;
    }
    return stamp;
}

}  // namespace vantrel::macro
