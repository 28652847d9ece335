#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "MacroArea.h"
#include "Report.h"

namespace vantrel::protocol {

// The button map report (0x08) declares 20 data bytes, five slots, but the mouse keeps fifteen: buttons
// 5 to 14 travel in the bytes after the declared ones, up to the end of the report.
inline constexpr int kButtonSlots = 15;
inline constexpr int kDefaultButtonSlots = 5;
using ButtonSlot = std::array<std::uint8_t, 4>;

// Function types of an assignment row.
enum ButtonFunction : int {
    kButtonMouse = 1,
    kButtonKeyboard = 2,
    kButtonMedia = 3,
    kButtonMacro = 4,
    kButtonOther5 = 5,
    kButtonOther6 = 6,
    kButtonOther7 = 7,
    kButtonTwoParameters = 8,
    kButtonShortcut = 9,
    kButtonOther10 = 10,
    kButtonOther11 = 11,
};

// One assignment row of the profile, as stored.
struct ButtonAssignment {
    // The button, which is also its slot.
    int keyCode = 0;
    int type = 0;
    int value = 0;
    int value2 = 0;
    int value3 = 0;
};

// The four bytes of one button. A macro is found by its id among the macros on the mouse; one that is
// not there (deleted, or refused by the area) goes as 60 00 00 00. What each function makes of values
// outside its fields is said in the implementation's tables; nothing wraps into another value.
ButtonSlot EncodeButtonSlot(const ButtonAssignment& row, std::span<const MacroOnMouse> macros);

// The whole report: the five default slots, then the rows for buttons 0 to 14 in order, a later row for
// the same button replacing an earlier one. Rows for other buttons are skipped.
Report BuildButtonMapReport(std::span<const ButtonAssignment> rows, std::span<const MacroOnMouse> macros);

}  // namespace vantrel::protocol
