/*
 * Reads the macro area's index entries and event slots out of its raw bytes, and builds the
 * factory state that a reset returns to.
 */
#include "sim/MouseState.h"

#include <span>

#include "sim/ByteCursor.h"

namespace vantrel::sim {

MacroIndexEntry MacroArea::Entry(int macro) const {
    if (macro < 0 || macro >= kMacroIndexEntries) return {};
    // Entry n occupies the 4 bytes at 4 × n: macro 3 reads bytes 12 to 15 as first event and event
    // count.
    ByteReader reader{std::span(bytes).subspan(4 * static_cast<std::size_t>(macro), 4)};
    MacroIndexEntry entry;
    entry.firstEvent = reader.U16();
    entry.eventCount = reader.U16();
    return entry;
}

MacroEventSlot MacroArea::SlotAt(std::size_t offset) const {
    // An offset whose 4 bytes would pass the end yields an all-zero slot instead of reading
    // outside the area.
    if (offset + 4 > bytes.size()) return {};
    ByteReader reader{std::span(bytes).subspan(offset, 4)};
    MacroEventSlot slot;
    slot.delay = reader.U16();
    const std::uint8_t bits = reader.U8();
    slot.bits = bits & 0x7F;
    slot.last = (bits & 0x80) != 0;
    slot.code = reader.U8();
    return slot;
}

std::vector<MacroEventSlot> MacroArea::Events(int macro) const {
    std::vector<MacroEventSlot> events;
    const MacroIndexEntry entry = Entry(macro);
    // A first event inside the 128-byte index, including an unset entry of 0, yields no events;
    // eventCount is not consulted, and the walk runs to the slot marked last.
    if (entry.firstEvent < kMacroIndexSize) return events;
    for (std::size_t offset = entry.firstEvent; offset + 4 <= bytes.size(); offset += 4) {
        events.push_back(SlotAt(offset));
        if (events.back().last) break;
    }
    return events;
}

MouseState MouseState::FactoryDefaults() {
    MouseState state;
    state.dpi = DpiTable{6, 1, {400, 800, 1600, 3200, 6400, 12800, 26000}};
    state.performance = PerformanceSettings{{4, 4, 4}, 0x0F, 0, 8, 1, 0, 0, 1, 0};
    state.light = LightSettings{1, {}};
    // The five buttons' own functions: left, right, middle, fifth, fourth.
    state.buttons[0] = {0x10, 0x01, 0x00, 0x00};
    state.buttons[1] = {0x10, 0x02, 0x00, 0x00};
    state.buttons[2] = {0x10, 0x04, 0x00, 0x00};
    state.buttons[3] = {0x10, 0x10, 0x00, 0x00};
    state.buttons[4] = {0x10, 0x08, 0x00, 0x00};
    // The active stage and rate start from the table's own values: stage 1 (800) and report rate
    // 4.
    state.activeDpiStage = state.dpi.activeStage;
    state.activeReportRate = state.performance.reportRate[0];
    state.batteryLevel = 80;
    return state;
}

}  // namespace vantrel::sim
