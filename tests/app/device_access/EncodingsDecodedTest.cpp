#include <gtest/gtest.h>

#include <vector>

#include "protocol/ButtonMap.h"
#include "protocol/MacroArea.h"
#include "protocol/MacroUploadPlan.h"
#include "sim/MouseFirmware.h"

// The encoders' output read back by the stand-in's firmware, as the mouse reads it.
namespace vantrel {
namespace {

using protocol::MacroEvent;
using sim::MacroEventSlot;
using sim::MacroIndexEntry;

MacroEvent Event(int type, int value = 0, std::wstring text = L"") {
    return {type, value, std::move(text)};
}

protocol::Macro MakeMacro(int id, std::vector<MacroEvent> events) {
    protocol::Macro macro;
    macro.id = id;
    macro.name = L"m" + std::to_wstring(id);
    macro.playTimes = 1;
    macro.delayType = 1;
    macro.events = std::move(events);
    return macro;
}

// Sends the area's upload plan to a fresh mouse, chunk by chunk, and gives what the mouse holds.
sim::MacroArea Upload(const protocol::MacroAreaImage& image) {
    sim::MouseFirmware mouse;
    for (const protocol::MacroUploadStep& step : protocol::PlanMacroUpload(image.bytes)) {
        EXPECT_TRUE(mouse.Receive(step.report).taken) << step.offset;
    }
    return mouse.state().macros;
}

TEST(EncodingsDecoded, EveryButtonFunctionReachesItsSlot) {
    const std::vector<protocol::MacroOnMouse> macros = {{40, 0, 3, 1}, {41, 1, 999, 2}};
    const std::vector<protocol::ButtonAssignment> rows = {
        {0, 1, 2},             // right
        {1, 2, 0x04, 0x03},    // Ctrl + Shift + A
        {2, 2, 0xE2, 0x01},    // Ctrl + left Alt
        {3, 3, 2},             // play/pause
        {4, 4, 41},            // the second macro, played 255 times
        {5, 5, 7},             //
        {6, 6, 8},             //
        {7, 7, 9},             //
        {8, 8, 1025, 5, 100},  // mouse button with two parameters
        {9, 8, 0x41, 5, 100},  // key A with two parameters
        {10, 9, 8},            // Alt + Tab
        {11, 10},              //
        {12, 11},              //
        {13, 4, 99},           // a macro the mouse does not have
        {14, 1, 10},           // wheel down
    };
    sim::MouseFirmware mouse;
    ASSERT_TRUE(mouse.Receive(protocol::BuildButtonMapReport(rows, macros)).taken);
    const std::array<sim::ButtonSlot, sim::kButtonSlots> expected = {{
        {0x10, 0x02, 0x00, 0x00},
        {0x20, 0x03, 0x04, 0x00},
        {0x20, 0x05, 0x00, 0x00},
        {0x30, 0xCD, 0x00, 0x00},
        {0x60, 0x01, 0xFF, 0x02},
        {0x12, 0x07, 0x00, 0x00},
        {0x12, 0x08, 0x00, 0x00},
        {0x08, 0x09, 0x00, 0x00},
        {0x70, 0x01, 0x64, 0x05},
        {0x71, 0x04, 0x64, 0x05},
        {0x20, 0x04, 0x2B, 0x00},
        {0x13, 0x00, 0x00, 0x00},
        {0x06, 0x00, 0x00, 0x00},
        {0x60, 0x00, 0x00, 0x00},
        {0x10, 0x00, 0xFF, 0x00},
    }};
    EXPECT_EQ(mouse.state().buttons, expected);

    // No rows: the mouse's own defaults, and nothing in the other ten slots.
    ASSERT_TRUE(mouse.Receive(protocol::BuildButtonMapReport({}, {})).taken);
    EXPECT_EQ(mouse.state().buttons, sim::MouseState::FactoryDefaults().buttons);
}

TEST(EncodingsDecoded, MacroAreas) {
    struct Case {
        const char* what;
        std::vector<protocol::Macro> macros;
        // Per macro: its index entry and its slots up to the one marked last.
        std::vector<std::pair<MacroIndexEntry, std::vector<MacroEventSlot>>> expected;
    };
    const std::vector<Case> cases = {
        {"one macro",
         {MakeMacro(1, {Event(2, 0x41), Event(3, 0x41)})},
         {{{128, 2}, {{0, 0x42, 0x04, false}, {10, 0x02, 0x04, true}}}}},
        {"trailing delays",
         {MakeMacro(1, {Event(2, 0x41), Event(1, 300)}), MakeMacro(2, {Event(2, 0x42), Event(1, 20)})},
         {{{128, 1}, {{0, 0x42, 0x04, false}, {300, 0x00, 0x00, true}}},
          {{136, 1}, {{1, 0x42, 0x05, false}, {20, 0x00, 0x00, true}}}}},
        {"wheel and buttons",
         {MakeMacro(1, {Event(6), Event(7), Event(4, 0x01), Event(5, 0x01), Event(4, 0, L"Scroll Down")})},
         {{{128, 5},
           {{0, 0x44, 0x01, false},
            {10, 0x44, 0xFF, false},
            {10, 0x43, 0x01, false},
            {10, 0x03, 0x01, false},
            {10, 0x44, 0xFF, true}}}}},
        {"moves",
         {MakeMacro(
             1, {Event(8, 3), Event(9, 3), Event(10, 3), Event(11, 200), Event(1, 40), Event(12, 0x8281)})},
         {{{128, 5},
           {{0x4000, 0x06, 0x03, false},
            {10, 0x06, 0x03, false},
            {0x8000 | 10, 0x06, 0x30, false},
            {10, 0x06, 0xF0, false},
            {0xC000 | 40, 0x06, 0x12, true}}}}},
    };
    for (const Case& c : cases) {
        const protocol::MacroAreaImage image = protocol::EncodeMacroArea(c.macros);
        const sim::MacroArea area = Upload(image);
        EXPECT_TRUE(area.complete) << c.what;
        EXPECT_TRUE(area.contiguous) << c.what;
        EXPECT_EQ(area.received, image.bytes.size()) << c.what;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(area.Entry(static_cast<int>(i)), c.expected[i].first) << c.what << " macro " << i;
            EXPECT_EQ(area.Events(static_cast<int>(i)), c.expected[i].second) << c.what << " macro " << i;
        }
    }
}

TEST(EncodingsDecoded, ThirtyTwoMacrosAndAFullArea) {
    // 32 macros of 30 slots (120 bytes) fill 3840 of the 3872 bytes after the index; a 33rd is refused.
    std::vector<protocol::Macro> macros;
    for (int i = 0; i < 33; ++i) {
        std::vector<MacroEvent> events;
        for (int k = 0; k < 15; ++k) {
            events.push_back(Event(2, 0x41 + i % 26));
            events.push_back(Event(3, 0x41 + i % 26));
        }
        macros.push_back(MakeMacro(i + 1, events));
    }
    // The last one gets the 8 slots left, exactly: the area is then full.
    macros[31].events.resize(38, Event(7));
    const protocol::MacroAreaImage image = protocol::EncodeMacroArea(macros);
    ASSERT_EQ(image.bytes.size(), 4000u);
    ASSERT_EQ(image.refused.size(), 1u);
    EXPECT_EQ(image.refused[0].macroId, 33);
    EXPECT_EQ(image.refused[0].reason, protocol::MacroRefusal::IndexFull);

    const sim::MacroArea area = Upload(image);
    EXPECT_EQ(area.chunks, 149);
    EXPECT_TRUE(area.complete);
    EXPECT_EQ(area.received, 4000u);
    for (int i = 0; i < 32; ++i) {
        const std::uint16_t count = i == 31 ? 38 : 30;
        EXPECT_EQ(area.Entry(i), (MacroIndexEntry{static_cast<std::uint16_t>(128 + 120 * i), count})) << i;
        const std::vector<MacroEventSlot> events = area.Events(i);
        ASSERT_EQ(events.size(), count) << i;
        EXPECT_EQ(events.front().code, 0x04 + i % 26);
        EXPECT_EQ(events.front().delay, i == 0 ? 0 : 1);
        EXPECT_TRUE(events.back().last);
    }
    EXPECT_EQ(area.Events(31).back(), (MacroEventSlot{10, 0x44, 0xFF, true}));
}

}  // namespace
}  // namespace vantrel
