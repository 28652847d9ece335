#pragma once

#include <cstdint>

namespace Orv {

// Window messages keep the classic numbers because some of them leave the process (the program's own
// messages arrive over its socket) and the library's tables are written in them. The names are ours.
using MessageId = std::uint32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

namespace Msg {
constexpr MessageId Null = 0x0000;
constexpr MessageId Create = 0x0001;
constexpr MessageId Destroy = 0x0002;
constexpr MessageId Move = 0x0003;  // lParam: screen position, packed like a point
constexpr MessageId Size = 0x0005;  // wParam: SizeRestored/SizeMinimized/SizeMaximized; lParam: w | h << 16
constexpr MessageId Activate = 0x0006;  // wParam: 1 active, 0 inactive
constexpr MessageId SetFocus = 0x0007;
constexpr MessageId KillFocus = 0x0008;
constexpr MessageId Enable = 0x000A;  // wParam: new state
constexpr MessageId Paint = 0x000F;   // Message::rect holds the update rectangle
constexpr MessageId Close = 0x0010;
constexpr MessageId Quit = 0x0012;  // wParam: exit code; never dispatched
constexpr MessageId EraseBackground = 0x0014;
constexpr MessageId ShowWindow = 0x0018;  // wParam: 1 shown, 0 hidden
constexpr MessageId SetCursor = 0x0020;
constexpr MessageId WindowPosChanging = 0x0046;
constexpr MessageId WindowPosChanged = 0x0047;
constexpr MessageId NcCreate = 0x0081;
constexpr MessageId NcDestroy = 0x0082;
constexpr MessageId NcHitTest = 0x0084;
constexpr MessageId NcActivate = 0x0086;     // wParam: 1 active, 0 inactive
constexpr MessageId NcLButtonDown = 0x00A1;  // wParam: hit-test code; lParam: screen point
constexpr MessageId KeyDown = 0x0100;        // wParam: virtual-key code; lParam: KeyParam
constexpr MessageId KeyUp = 0x0101;
constexpr MessageId Char = 0x0102;        // wParam: one Unicode code point
constexpr MessageId SysKeyDown = 0x0104;  // key pressed while Alt is held, and F10
constexpr MessageId SysKeyUp = 0x0105;
// An input method's composition changed: Message::text holds it (empty when it ended), wParam the cursor
// in characters.
constexpr MessageId ImeComposition = 0x010F;
constexpr MessageId Timer = 0x0113;      // wParam: timer id
constexpr MessageId MouseMove = 0x0200;  // wParam: MouseKey flags; lParam: client point
constexpr MessageId LButtonDown = 0x0201;
constexpr MessageId LButtonUp = 0x0202;
constexpr MessageId LButtonDblClk = 0x0203;
constexpr MessageId RButtonDown = 0x0204;
constexpr MessageId RButtonUp = 0x0205;
constexpr MessageId RButtonDblClk = 0x0206;
constexpr MessageId MButtonDown = 0x0207;
constexpr MessageId MButtonUp = 0x0208;
constexpr MessageId MouseWheel = 0x020A;  // wParam: flags | delta << 16 (120 a notch); lParam: screen point
// The side buttons: wParam flags | button << 16 (1 the back button, 2 the forward one); lParam: client point.
constexpr MessageId XButtonDown = 0x020B;
constexpr MessageId XButtonUp = 0x020C;
constexpr MessageId CaptureChanged = 0x0215;
constexpr MessageId DropFiles = 0x0233;  // Message::text holds the dropped file's path
constexpr MessageId MouseHover = 0x02A1;
constexpr MessageId MouseLeave = 0x02A3;
constexpr MessageId User = 0x0400;
constexpr MessageId CloseRequest = 0x0442;  // User + 66: the library's deferred close, wParam the result
// A posted closure; handled by the loop itself, never seen by a window.
constexpr MessageId RunTask = 0x7FF0;
}  // namespace Msg

namespace SizeKind {
constexpr WParam Restored = 0;
constexpr WParam Minimized = 1;
constexpr WParam Maximized = 2;
}  // namespace SizeKind

// Hit-test codes carried by NcLButtonDown.
namespace HitTest {
constexpr WParam Client = 1;
constexpr WParam Caption = 2;
}  // namespace HitTest

// Flags in the wParam of mouse messages.
namespace MouseKey {
constexpr WParam Left = 0x0001;
constexpr WParam Right = 0x0002;
constexpr WParam Shift = 0x0004;
constexpr WParam Control = 0x0008;
constexpr WParam Middle = 0x0010;
}  // namespace MouseKey

// Key-message lParam bits: repeat count in the low word, then these.
namespace KeyParam {
constexpr LParam Repeated = LParam(1) << 30;  // the key was already down
constexpr LParam Released = LParam(1) << 31;
}  // namespace KeyParam

// Virtual-key codes are stored in the database and in exchange files, so they keep their classic values.
namespace Vk {
constexpr unsigned Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12;
constexpr unsigned Pause = 0x13, Capital = 0x14, Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22;
constexpr unsigned End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
constexpr unsigned Snapshot = 0x2C, Insert = 0x2D, Delete = 0x2E, LWin = 0x5B, RWin = 0x5C, Apps = 0x5D;
constexpr unsigned Numpad0 = 0x60, Multiply = 0x6A, Add = 0x6B, Subtract = 0x6D, Decimal = 0x6E;
constexpr unsigned Divide = 0x6F, F1 = 0x70, NumLock = 0x90, Scroll = 0x91;
constexpr unsigned LShift = 0xA0, RShift = 0xA1, LControl = 0xA2, RControl = 0xA3, LMenu = 0xA4, RMenu = 0xA5;
constexpr unsigned Oem1 = 0xBA, OemPlus = 0xBB, OemComma = 0xBC, OemMinus = 0xBD, OemPeriod = 0xBE;
constexpr unsigned Oem2 = 0xBF, Oem3 = 0xC0, Oem4 = 0xDB, Oem5 = 0xDC, Oem6 = 0xDD, Oem7 = 0xDE;
}  // namespace Vk

// Mouse and position parameters pack two signed 16-bit values: x in the low word, y in the high word.
constexpr LParam MakePointParam(int x, int y) {
    return LParam(std::uint32_t(std::uint16_t(x)) | std::uint32_t(std::uint16_t(y)) << 16);
}
constexpr int ParamX(LParam p) {
    return std::int16_t(std::uint16_t(std::uintptr_t(p)));
}
constexpr int ParamY(LParam p) {
    return std::int16_t(std::uint16_t(std::uintptr_t(p) >> 16));
}
constexpr int WheelDelta(WParam w) {
    return std::int16_t(std::uint16_t(w >> 16));
}

constexpr bool IsMouseMessage(MessageId id) {
    return (id >= Msg::MouseMove && id <= Msg::XButtonUp) || id == Msg::MouseHover || id == Msg::MouseLeave;
}
constexpr bool IsKeyMessage(MessageId id) {
    return id >= Msg::KeyDown && id <= Msg::SysKeyUp;
}
// Input that a disabled window never receives.
constexpr bool IsInputMessage(MessageId id) {
    return IsMouseMessage(id) || IsKeyMessage(id) || id == Msg::NcLButtonDown || id == Msg::DropFiles ||
           id == Msg::ImeComposition;
}

}  // namespace Orv
