#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vantrel::protocol {

// The mouse's macro memory: an index of 32 entries (first event offset, event count; 4 bytes each)
// followed by 4-byte event slots of every macro, one macro after the other.
//
//   slot byte 0-1  delay before the event in ms, little-endian; a two-axis move keeps only 14 bits,
//                  bit 15 and bit 14 being its left and up signs
//   slot byte 2    what happens: 0x40 press, low bits 1 modifier, 2 key, 3 button, 4 wheel, 6 move;
//                  0x80 marks the last slot of a macro
//   slot byte 3    the usage, button bits, wheel step or move distances
inline constexpr std::size_t kMacroAreaLimit = 4000;
inline constexpr int kMacroIndexEntries = 32;
inline constexpr std::size_t kMacroSlotLength = 4;
inline constexpr std::size_t kMacroIndexLength = kMacroIndexEntries * kMacroSlotLength;
inline constexpr std::size_t kMacroSlotsLimit = (kMacroAreaLimit - kMacroIndexLength) / kMacroSlotLength;

// The largest values the slot fields hold; larger ones are clamped to them.
inline constexpr int kMaxEventDelay = 0xFFFF;
inline constexpr int kMaxMoveDelay = 0x3FFF;
inline constexpr int kMaxMoveStep = 15;

// Event record types as the macro page stores them.
enum MacroEventType : int {
    kMacroDelay = 1,
    kMacroKeyDown = 2,
    kMacroKeyUp = 3,
    kMacroButtonDown = 4,
    kMacroButtonUp = 5,
    kMacroWheelUp = 6,
    kMacroWheelDown = 7,
    kMacroMoveUp = 8,
    kMacroMoveDown = 9,
    kMacroMoveLeft = 10,
    kMacroMoveRight = 11,
    kMacroMoveXY = 12,
};

// delay_type 2: every event waits delay_time and the delay records are ignored.
inline constexpr int kFixedDelay = 2;

struct MacroEvent {
    int type = 0;
    // Delay in ms, virtual key, button bits or distance, by type. A two-axis move holds x in the low
    // byte and y in the second, each with bit 7 as its sign (left, up).
    int value = 0;
    // Button records whose text says "Scroll Up" or "Scroll Down" are wheel steps.
    std::wstring text{};
};

struct Macro {
    int id = 0;
    std::wstring name{};
    int playType = 0;
    int playTimes = 0;
    int delayType = 0;
    int delayTime = 0;
    // In playing order.
    std::vector<MacroEvent> events{};
};

// A macro that is in the area, and what a button that plays it sends.
struct MacroOnMouse {
    int macroId = 0;
    // Its index entry; the same as its position in the macro list.
    int slot = 0;
    int playTimes = 0;
    int playType = 0;
    bool operator==(const MacroOnMouse&) const = default;
};

enum class MacroRefusal {
    // The 33rd macro and every one after it.
    IndexFull,
    // Its slots do not fit in what is left of the 4000 bytes.
    AreaFull,
};

// A macro left out of the area as a whole; the mouse does not have it at all.
struct RefusedMacro {
    int macroId = 0;
    std::wstring name{};
    MacroRefusal reason = MacroRefusal::AreaFull;
    // The bytes of slots it needed.
    std::size_t bytesNeeded = 0;
    bool operator==(const RefusedMacro&) const = default;
};

struct MacroAreaImage {
    // Exactly the bytes to send, 128 to 4000 of them; every index entry and event count lies within.
    std::vector<std::uint8_t> bytes;
    std::vector<MacroOnMouse> placed;
    std::vector<RefusedMacro> refused;
};

// Encodes the macro list, in its order, into the area. Each macro is sized before it is written and
// goes in whole or not at all; a macro that does not fit is refused and the ones after it still get
// their chance. Slot numbers stay the list positions, so the index entry of a refused macro is empty.
//
// Delays: a macro's first event waits 1 ms plus its leading delay records, later events the sum of the
// delay records before them, or 10 ms when that is not above 0; the very first slot of the area never
// waits. A trailing delay gets a slot of its own carrying the end mark. Delays beyond a field are
// clamped to it; so are move distances (to 15 per axis, which is all a slot holds).
//
// A macro with nothing to play (no events, or only delays) has an empty index entry like an absent
// one, and unknown event types are left out, so the end mark is always on a slot that is sent.
MacroAreaImage EncodeMacroArea(std::span<const Macro> macros);

}  // namespace vantrel::protocol
