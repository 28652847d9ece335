#include "ButtonMap.h"

#include <algorithm>

#include "KeyCodes.h"
#include "ReportWriter.h"

namespace vantrel::protocol {

namespace {

constexpr std::uint8_t kButtonMapLength = kDefaultButtonSlots * 4;
constexpr int kFirstMouseButtonValue = 1024;
constexpr int kLastMouseButtonValue = 2047;

constexpr ButtonSlot kDefaultSlots[kDefaultButtonSlots] = {
    {0x10, 0x01, 0x00, 0x00},  // left
    {0x10, 0x02, 0x00, 0x00},  // right
    {0x10, 0x04, 0x00, 0x00},  // middle
    {0x10, 0x10, 0x00, 0x00},  // fifth
    {0x10, 0x08, 0x00, 0x00},  // fourth
};

// Type 1, by value 1 to 14: buttons, wheel and horizontal steps and the mouse's own functions.
constexpr ButtonSlot kMouseFunctions[] = {
    {0x10, 0x01, 0x00, 0x00}, {0x10, 0x02, 0x00, 0x00}, {0x10, 0x04, 0x00, 0x00}, {0x10, 0x01, 0x02, 0x00},
    {0x10, 0x10, 0x00, 0x00}, {0x10, 0x08, 0x00, 0x00}, {0x10, 0x00, 0x00, 0x02}, {0x10, 0x00, 0x00, 0xFE},
    {0x10, 0x00, 0x01, 0x00}, {0x10, 0x00, 0xFF, 0x00}, {0x10, 0x0A, 0x00, 0x00}, {0x10, 0x0B, 0x00, 0x00},
    {0x10, 0x0C, 0x00, 0x00}, {0x10, 0x0D, 0x00, 0x00},
};
constexpr ButtonSlot kNoMouseFunction = {0x10, 0x00, 0x00, 0x00};

// Type 3, by value 1 to 8: consumer page usages.
constexpr std::uint16_t kMediaUsages[] = {0x0183, 0x00CD, 0x00B7, 0x00B6, 0x00B5, 0x00E9, 0x00EA, 0x00E2};
constexpr ButtonSlot kNoConsumerUsage = {0x30, 0x00, 0x00, 0x00};

// Type 9, by value 1 to 11: applications as consumer usages, then key combinations.
constexpr ButtonSlot kShortcuts[] = {
    {0x30, 0x6F, 0x00, 0x00}, {0x30, 0x70, 0x00, 0x00}, {0x30, 0x92, 0x01, 0x00}, {0x30, 0x94, 0x01, 0x00},
    {0x30, 0x23, 0x02, 0x00}, {0x30, 0x8A, 0x01, 0x00}, {0x20, 0x00, 0x3E, 0x00},  // F5
    {0x20, 0x04, 0x2B, 0x00},                                                      // Alt + Tab
    {0x20, 0x01, 0x06, 0x00},                                                      // Ctrl + C
    {0x20, 0x01, 0x19, 0x00},                                                      // Ctrl + V
    {0x20, 0x01, 0x1B, 0x00},                                                      // Ctrl + X
};

constexpr ButtonSlot kNothing = {0x00, 0x00, 0x00, 0x00};

template <std::size_t N>
ButtonSlot FromTable(const ButtonSlot (&table)[N], int value, const ButtonSlot& other) {
    return value >= 1 && value <= static_cast<int>(N) ? table[value - 1] : other;
}

std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 0xFF));
}

bool FitsByte(int value) {
    return value >= 0 && value <= 0xFF;
}

ButtonSlot KeyboardKey(int usage, int modifiers) {
    // A modifier key goes into the modifier byte with the others, never into the key byte, where its
    // bit would be read as another usage (Left Alt's 04 is A).
    int modifierByte = modifiers & 0xFF;
    int key = FitsByte(usage) ? usage : 0;
    if (IsModifierUsage(key)) {
        modifierByte |= UsageToModifierBit(key);
        key = 0;
    }
    return {0x20, static_cast<std::uint8_t>(modifierByte), static_cast<std::uint8_t>(key), 0x00};
}

ButtonSlot MacroReference(int macroId, std::span<const MacroOnMouse> macros) {
    const auto found = std::find_if(macros.begin(), macros.end(),
                                    [&](const MacroOnMouse& macro) { return macro.macroId == macroId; });
    if (found == macros.end()) return {0x60, 0x00, 0x00, 0x00};
    // Play times run to 999 on the page, more than the byte holds: the most it holds is sent.
    return {0x60, Byte(found->slot), Byte(found->playTimes), Byte(found->playType)};
}

}  // namespace

ButtonSlot EncodeButtonSlot(const ButtonAssignment& row, std::span<const MacroOnMouse> macros) {
    switch (row.type) {
        case kButtonMouse:
            return FromTable(kMouseFunctions, row.value, kNoMouseFunction);
        case kButtonKeyboard:
            return KeyboardKey(row.value, row.value2);
        case kButtonMedia: {
            if (row.value < 1 || row.value > static_cast<int>(std::size(kMediaUsages)))
                return kNoConsumerUsage;
            const std::uint16_t usage = kMediaUsages[row.value - 1];
            return {0x30, static_cast<std::uint8_t>(usage & 0xFF), static_cast<std::uint8_t>(usage >> 8),
                    0x00};
        }
        case kButtonMacro:
            return MacroReference(row.value, macros);
        // A function number past the byte is no function of the mouse, so the button does nothing.
        case kButtonOther5:
        case kButtonOther6:
            return FitsByte(row.value) ? ButtonSlot{0x12, static_cast<std::uint8_t>(row.value), 0x00, 0x00}
                                       : kNothing;
        case kButtonOther7:
            return FitsByte(row.value) ? ButtonSlot{0x08, static_cast<std::uint8_t>(row.value), 0x00, 0x00}
                                       : kNothing;
        case kButtonTwoParameters: {
            // The two parameters are clamped to their bytes rather than wrapped.
            if (row.value >= kFirstMouseButtonValue && row.value <= kLastMouseButtonValue) {
                return {0x70, static_cast<std::uint8_t>(row.value & 0xFF), Byte(row.value3),
                        Byte(row.value2)};
            }
            return {0x71, static_cast<std::uint8_t>(VirtualKeyToUsage(row.value & 0xFF)), Byte(row.value3),
                    Byte(row.value2)};
        }
        case kButtonShortcut:
            return FromTable(kShortcuts, row.value, kNoConsumerUsage);
        case kButtonOther10:
            return {0x13, 0x00, 0x00, 0x00};
        case kButtonOther11:
            return {0x06, 0x00, 0x00, 0x00};
        default:
            return kNothing;
    }
}

Report BuildButtonMapReport(std::span<const ButtonAssignment> rows, std::span<const MacroOnMouse> macros) {
    std::array<ButtonSlot, kButtonSlots> slots{};
    std::copy(std::begin(kDefaultSlots), std::end(kDefaultSlots), slots.begin());
    for (const ButtonAssignment& row : rows) {
        if (row.keyCode < 0 || row.keyCode >= kButtonSlots) continue;
        slots[row.keyCode] = EncodeButtonSlot(row, macros);
    }
    ReportWriter writer(Command::SetButtonMap, kButtonMapLength);
    for (const ButtonSlot& slot : slots) {
        for (const std::uint8_t byte : slot) writer.U8(byte);
    }
    return writer.report();
}

}  // namespace vantrel::protocol
