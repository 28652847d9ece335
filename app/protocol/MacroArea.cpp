#include "MacroArea.h"

#include <algorithm>
#include <iterator>

#include "KeyCodes.h"

namespace vantrel::protocol {

namespace {

constexpr std::uint8_t kPress = 0x40;
constexpr std::uint8_t kLastSlot = 0x80;
constexpr std::uint8_t kModifierKey = 0x01;
constexpr std::uint8_t kOtherKey = 0x02;
constexpr std::uint8_t kButton = 0x03;
constexpr std::uint8_t kWheel = 0x04;
constexpr std::uint8_t kMove = 0x06;
constexpr std::uint8_t kWheelUp = 0x01;
constexpr std::uint8_t kWheelDown = 0xFF;
constexpr std::uint16_t kLeftSign = 0x8000;
constexpr std::uint16_t kUpSign = 0x4000;
constexpr int kSignBit = 0x80;
// Two events without a delay record between them; also what a delay sum that is not above 0 becomes.
constexpr long long kDefaultGap = 10;
// What a macro's first event waits before its own delay records are added.
constexpr long long kFirstEventWait = 1;

// One event slot before it has a place: the delay is applied when the slot is written, because the
// very first slot of the area never waits.
struct Slot {
    long long delay = 0;
    int delayLimit = kMaxEventDelay;
    std::uint16_t signs = 0;
    std::uint8_t bits = 0;
    std::uint8_t code = 0;
};

struct EncodedMacro {
    std::vector<Slot> slots;
    int events = 0;
};

bool IsKnown(int type) {
    return type >= kMacroDelay && type <= kMacroMoveXY;
}

std::uint8_t MoveStep(int distance) {
    return static_cast<std::uint8_t>(std::clamp(distance, 0, kMaxMoveStep));
}

// A move keeps x in the high and y in the low four bits of its code and the signs in the delay.
void FillMove(Slot& slot, int x, int y, bool left, bool up) {
    slot.bits = kMove;
    slot.code = static_cast<std::uint8_t>(MoveStep(x) << 4 | MoveStep(y));
    slot.signs = static_cast<std::uint16_t>((left ? kLeftSign : 0) | (up ? kUpSign : 0));
    slot.delayLimit = kMaxMoveDelay;
}

void FillEvent(Slot& slot, const MacroEvent& event) {
    switch (event.type) {
        case kMacroKeyDown:
        case kMacroKeyUp: {
            // Modifiers are told by their usage: virtual keys 0xE0-0xE7 are ordinary keys.
            const int usage = VirtualKeyToUsage(event.value);
            slot.bits = (IsModifierUsage(usage) ? kModifierKey : kOtherKey) |
                        (event.type == kMacroKeyDown ? kPress : 0);
            slot.code = static_cast<std::uint8_t>(usage);
            break;
        }
        case kMacroButtonDown:
        case kMacroButtonUp:
            if (event.text.find(L"Scroll Up") != std::wstring::npos) {
                slot.bits = kPress | kWheel;
                slot.code = kWheelUp;
            } else if (event.text.find(L"Scroll Down") != std::wstring::npos) {
                slot.bits = kPress | kWheel;
                slot.code = kWheelDown;
            } else {
                slot.bits = kButton | (event.type == kMacroButtonDown ? kPress : 0);
                slot.code = static_cast<std::uint8_t>(event.value & 0xFF);
            }
            break;
        case kMacroWheelUp:
            slot.bits = kPress | kWheel;
            slot.code = kWheelUp;
            break;
        case kMacroWheelDown:
            slot.bits = kPress | kWheel;
            slot.code = kWheelDown;
            break;
        // A one-direction move is a two-axis move with one axis still: the slot has no other way to
        // tell up from down or left from right.
        case kMacroMoveUp:
            FillMove(slot, 0, event.value, false, true);
            break;
        case kMacroMoveDown:
            FillMove(slot, 0, event.value, false, false);
            break;
        case kMacroMoveLeft:
            FillMove(slot, event.value, 0, true, false);
            break;
        case kMacroMoveRight:
            FillMove(slot, event.value, 0, false, false);
            break;
        case kMacroMoveXY: {
            const int x = event.value & 0xFF;
            const int y = (event.value >> 8) & 0xFF;
            FillMove(slot, x & ~kSignBit, y & ~kSignBit, (x & kSignBit) != 0, (y & kSignBit) != 0);
            break;
        }
        default:
            break;
    }
}

EncodedMacro EncodeMacro(const Macro& macro) {
    std::vector<const MacroEvent*> events;
    for (const MacroEvent& event : macro.events) {
        if (IsKnown(event.type)) events.push_back(&event);
    }
    const bool fixed = macro.delayType == kFixedDelay;
    EncodedMacro encoded;
    // Summed in 64 bits: a stored macro can hold any number of delays of any size.
    long long pending = kFirstEventWait;
    for (const MacroEvent* event : events) {
        if (event->type == kMacroDelay) {
            pending = fixed ? macro.delayTime : pending + event->value;
            continue;
        }
        Slot& slot = encoded.slots.emplace_back();
        slot.delay = fixed ? macro.delayTime : (pending <= 0 ? kDefaultGap : pending);
        FillEvent(slot, *event);
        ++encoded.events;
        pending = 0;
    }
    // Only delays: nothing to play, so no slots at all.
    if (encoded.slots.empty()) return encoded;
    if (events.back()->type == kMacroDelay && pending > 0) {
        // The wait before the macro ends or repeats; not an event, so not counted.
        Slot& trailing = encoded.slots.emplace_back();
        trailing.delay = pending;
    }
    encoded.slots.back().bits |= kLastSlot;
    return encoded;
}

void WriteU16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

MacroAreaImage EncodeMacroArea(std::span<const Macro> macros) {
    MacroAreaImage image;
    std::vector<std::uint8_t> work(kMacroAreaLimit, 0);
    std::size_t offset = kMacroIndexLength;
    for (std::size_t position = 0; position < macros.size(); ++position) {
        const Macro& macro = macros[position];
        const EncodedMacro encoded = EncodeMacro(macro);
        const std::size_t needed = encoded.slots.size() * kMacroSlotLength;
        if (position >= static_cast<std::size_t>(kMacroIndexEntries)) {
            image.refused.push_back({macro.id, macro.name, MacroRefusal::IndexFull, needed});
            continue;
        }
        if (needed > kMacroAreaLimit - offset) {
            image.refused.push_back({macro.id, macro.name, MacroRefusal::AreaFull, needed});
            continue;
        }
        const int slot = static_cast<int>(position);
        image.placed.push_back({macro.id, slot, macro.playTimes, macro.playType});
        if (encoded.slots.empty()) continue;
        WriteU16(work, kMacroSlotLength * position, static_cast<std::uint16_t>(offset));
        WriteU16(work, kMacroSlotLength * position + 2, static_cast<std::uint16_t>(encoded.events));
        for (const Slot& event : encoded.slots) {
            const long long delay =
                offset == kMacroIndexLength ? 0 : std::clamp<long long>(event.delay, 0, event.delayLimit);
            WriteU16(work, offset, static_cast<std::uint16_t>(delay | event.signs));
            work[offset + 2] = event.bits;
            work[offset + 3] = event.code;
            offset += kMacroSlotLength;
        }
    }
    work.resize(offset);
    image.bytes = std::move(work);
    return image;
}

}  // namespace vantrel::protocol
