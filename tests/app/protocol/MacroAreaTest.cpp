#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "protocol/MacroArea.h"

namespace vantrel::protocol {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kKeyA = 0x41;
constexpr int kKeyB = 0x42;

MacroEvent Down(int key) {
    return {kMacroKeyDown, key, L""};
}
MacroEvent Up(int key) {
    return {kMacroKeyUp, key, L""};
}
MacroEvent Wait(int ms) {
    return {kMacroDelay, ms, L""};
}
MacroEvent MoveXY(int xy) {
    return {kMacroMoveXY, xy, L""};
}

Macro MakeMacro(int id, std::vector<MacroEvent> events, int delayType = 1, int delayTime = 0) {
    Macro macro;
    macro.id = id;
    macro.name = L"macro " + std::to_wstring(id);
    macro.playType = 1;
    macro.playTimes = 1;
    macro.delayType = delayType;
    macro.delayTime = delayTime;
    macro.events = std::move(events);
    return macro;
}

// A macro of `count` key events, A down and up in turn.
Macro KeyEvents(int id, int count) {
    std::vector<MacroEvent> events;
    for (int i = 0; i < count; ++i) events.push_back(i % 2 == 0 ? Down(kKeyA) : Up(kKeyA));
    return MakeMacro(id, std::move(events));
}

Bytes At(const MacroAreaImage& image, std::size_t offset, std::size_t count = 4) {
    if (offset + count > image.bytes.size()) return {};
    return {image.bytes.begin() + offset, image.bytes.begin() + offset + count};
}

Bytes Entry(const MacroAreaImage& image, int macro) {
    return At(image, 4 * static_cast<std::size_t>(macro));
}

// Every index entry that is used points at slots that are sent, and the sent bytes end with a slot
// marked last.
void ExpectSelfContained(const MacroAreaImage& image) {
    ASSERT_GE(image.bytes.size(), kMacroIndexLength);
    ASSERT_LE(image.bytes.size(), kMacroAreaLimit);
    ASSERT_EQ(image.bytes.size() % 4, 0u);
    for (int macro = 0; macro < kMacroIndexEntries; ++macro) {
        const Bytes entry = Entry(image, macro);
        const std::size_t first = entry[0] | entry[1] << 8;
        const std::size_t count = entry[2] | entry[3] << 8;
        if (first == 0) {
            EXPECT_EQ(count, 0u) << macro;
            continue;
        }
        EXPECT_GE(first, kMacroIndexLength) << macro;
        EXPECT_LE(first + 4 * count, image.bytes.size()) << macro;
        // From its first slot on, a slot marked last comes before the end of what is sent.
        bool ended = false;
        for (std::size_t at = first; at < image.bytes.size() && !ended; at += 4)
            ended = image.bytes[at + 2] & 0x80;
        EXPECT_TRUE(ended) << macro;
    }
    if (image.bytes.size() > kMacroIndexLength) {
        EXPECT_TRUE(image.bytes[image.bytes.size() - 2] & 0x80);
    }
}

TEST(MacroArea, NoMacrosIsTheEmptyIndex) {
    const MacroAreaImage image = EncodeMacroArea({});
    EXPECT_EQ(image.bytes, Bytes(128, 0));
    EXPECT_TRUE(image.placed.empty());
    EXPECT_TRUE(image.refused.empty());
}

TEST(MacroArea, OneMacroOfTwoKeyEvents) {
    const Macro macros[] = {MakeMacro(5, {Down(kKeyA), Up(kKeyA)})};
    const MacroAreaImage image = EncodeMacroArea(macros);
    ASSERT_EQ(image.bytes.size(), 136u);
    EXPECT_EQ(Entry(image, 0), (Bytes{0x80, 0x00, 0x02, 0x00}));  // first event at 128, two events
    EXPECT_EQ(At(image, 4, 124), Bytes(124, 0));                  // the other entries are empty
    EXPECT_EQ(At(image, 128), (Bytes{0x00, 0x00, 0x42, 0x04}));   // A pressed at once
    EXPECT_EQ(At(image, 132), (Bytes{0x0A, 0x00, 0x82, 0x04}));   // A released 10 ms later, last
    EXPECT_EQ(image.placed, (std::vector<MacroOnMouse>{{5, 0, 1, 1}}));
    ExpectSelfContained(image);
}

TEST(MacroArea, ATrailingDelayHasASlotOfItsOwnThatIsSent) {
    const Macro macros[] = {MakeMacro(1, {Wait(50), Down(kKeyA), Wait(30)})};
    const MacroAreaImage image = EncodeMacroArea(macros);
    ASSERT_EQ(image.bytes.size(), 136u);
    EXPECT_EQ(Entry(image, 0), (Bytes{0x80, 0x00, 0x01, 0x00}));  // one event: the delay is not one
    EXPECT_EQ(At(image, 128), (Bytes{0x00, 0x00, 0x42, 0x04}));   // the area's first slot never waits
    EXPECT_EQ(At(image, 132), (Bytes{0x1E, 0x00, 0x80, 0x00}));   // 30 ms, then the macro ends
    ExpectSelfContained(image);
}

TEST(MacroArea, ATrailingDelayLeavesTheNextMacroAlone) {
    const Macro macros[] = {
        MakeMacro(1, {Down(kKeyA), Up(kKeyA), Wait(30)}),
        MakeMacro(2, {Down(kKeyB), Up(kKeyB)}),
        MakeMacro(3, {Wait(50), Down(kKeyB), Wait(0)}),
    };
    const MacroAreaImage image = EncodeMacroArea(macros);
    ASSERT_EQ(image.bytes.size(), 152u);
    EXPECT_EQ(Entry(image, 0), (Bytes{0x80, 0x00, 0x02, 0x00}));
    EXPECT_EQ(At(image, 128), (Bytes{0x00, 0x00, 0x42, 0x04}));
    EXPECT_EQ(At(image, 132), (Bytes{0x0A, 0x00, 0x02, 0x04}));
    EXPECT_EQ(At(image, 136), (Bytes{0x1E, 0x00, 0x80, 0x00}));
    // The second macro's first event waits 1 ms and it still has both its events.
    EXPECT_EQ(Entry(image, 1), (Bytes{0x8C, 0x00, 0x02, 0x00}));
    EXPECT_EQ(At(image, 140), (Bytes{0x01, 0x00, 0x42, 0x05}));
    EXPECT_EQ(At(image, 144), (Bytes{0x0A, 0x00, 0x82, 0x05}));
    // A leading delay adds to that 1 ms; a trailing delay of 0 needs no slot.
    EXPECT_EQ(Entry(image, 2), (Bytes{0x94, 0x00, 0x01, 0x00}));
    EXPECT_EQ(At(image, 148), (Bytes{0x33, 0x00, 0xC2, 0x05}));
    ExpectSelfContained(image);
}

// Every kind of event, each after a key press so that its delay is written.
TEST(MacroArea, EventSlots) {
    struct Case {
        const char* what;
        std::vector<MacroEvent> before;
        MacroEvent event;
        Bytes slot;
    };
    const Case cases[] = {
        {"key down", {}, Down(kKeyB), {0x0A, 0x00, 0x42, 0x05}},
        {"key up", {}, Up(kKeyB), {0x0A, 0x00, 0x02, 0x05}},
        {"left Ctrl down is a modifier", {}, Down(0xA2), {0x0A, 0x00, 0x41, 0xE0}},
        {"right Windows up is a modifier", {}, Up(0x5C), {0x0A, 0x00, 0x01, 0xE7}},
        // Virtual key 0xE2 is the 102nd key: an ordinary key although its code lies in E0-E7.
        {"102nd key down", {}, Down(0xE2), {0x0A, 0x00, 0x42, 0x64}},
        {"key without usage", {}, Down(0x10), {0x0A, 0x00, 0x42, 0x00}},
        {"right button down", {}, {kMacroButtonDown, 0x02, L"Right"}, {0x0A, 0x00, 0x43, 0x02}},
        {"fifth button up", {}, {kMacroButtonUp, 0x10, L""}, {0x0A, 0x00, 0x03, 0x10}},
        {"button bits' low byte", {}, {kMacroButtonDown, 0x104, L""}, {0x0A, 0x00, 0x43, 0x04}},
        {"scroll up record", {}, {kMacroButtonDown, 0x02, L"Mouse Scroll Up"}, {0x0A, 0x00, 0x44, 0x01}},
        {"scroll down record", {}, {kMacroButtonUp, 0x04, L"Scroll Down"}, {0x0A, 0x00, 0x44, 0xFF}},
        {"both texts", {}, {kMacroButtonDown, 0, L"Scroll Down Scroll Up"}, {0x0A, 0x00, 0x44, 0x01}},
        {"wheel up", {}, {kMacroWheelUp, 0, L""}, {0x0A, 0x00, 0x44, 0x01}},
        {"wheel down", {}, {kMacroWheelDown, 0, L""}, {0x0A, 0x00, 0x44, 0xFF}},
        // One-direction moves are two-axis moves: x in the high nibble, y in the low one, the signs in
        // bits 15 (left) and 14 (up) of the delay.
        {"move up 5", {}, {kMacroMoveUp, 5, L""}, {0x0A, 0x40, 0x06, 0x05}},
        {"move down 5", {}, {kMacroMoveDown, 5, L""}, {0x0A, 0x00, 0x06, 0x05}},
        {"move left 5", {}, {kMacroMoveLeft, 5, L""}, {0x0A, 0x80, 0x06, 0x50}},
        {"move right 5", {}, {kMacroMoveRight, 5, L""}, {0x0A, 0x00, 0x06, 0x50}},
        {"move right 127, clamped", {}, {kMacroMoveRight, 127, L""}, {0x0A, 0x00, 0x06, 0xF0}},
        {"move down 300, clamped", {}, {kMacroMoveDown, 300, L""}, {0x0A, 0x00, 0x06, 0x0F}},
        {"move up -3", {}, {kMacroMoveUp, -3, L""}, {0x0A, 0x40, 0x06, 0x00}},
        {"move left 3 and up 4", {}, {kMacroMoveXY, 0x8483, L""}, {0x0A, 0xC0, 0x06, 0x34}},
        {"move right 2 and down 9", {}, {kMacroMoveXY, 0x0902, L""}, {0x0A, 0x00, 0x06, 0x29}},
        {"move 127 and 16, clamped", {}, {kMacroMoveXY, 0x107F, L""}, {0x0A, 0x00, 0x06, 0xFF}},
        {"delays add up", {Wait(30), Wait(40)}, Down(kKeyB), {0x46, 0x00, 0x42, 0x05}},
        {"a delay of 0", {Wait(0)}, Down(kKeyB), {0x0A, 0x00, 0x42, 0x05}},
        {"a negative delay", {Wait(-5)}, Down(kKeyB), {0x0A, 0x00, 0x42, 0x05}},
        {"1000 ms", {Wait(1000)}, Down(kKeyB), {0xE8, 0x03, 0x42, 0x05}},
        {"65535 ms", {Wait(65535)}, Down(kKeyB), {0xFF, 0xFF, 0x42, 0x05}},
        {"65536 ms, clamped", {Wait(65536)}, Down(kKeyB), {0xFF, 0xFF, 0x42, 0x05}},
        {"sums past int", {Wait(INT_MAX), Wait(INT_MAX)}, Down(kKeyB), {0xFF, 0xFF, 0x42, 0x05}},
        {"move after 16383 ms", {Wait(16383)}, MoveXY(0x8181), {0xFF, 0xFF, 0x06, 0x11}},
        {"move after 20000 ms, clamped", {Wait(20000)}, MoveXY(0x0101), {0xFF, 0x3F, 0x06, 0x11}},
        {"unknown types are left out", {{13, 0, L""}, {0, 0, L""}}, Down(kKeyB), {0x0A, 0x00, 0x42, 0x05}},
    };
    for (const Case& c : cases) {
        std::vector<MacroEvent> events = {Down(kKeyA)};
        events.insert(events.end(), c.before.begin(), c.before.end());
        events.push_back(c.event);
        const Macro macros[] = {MakeMacro(1, events)};
        const MacroAreaImage image = EncodeMacroArea(macros);
        ASSERT_EQ(image.bytes.size(), 136u) << c.what;
        EXPECT_EQ(Entry(image, 0), (Bytes{0x80, 0x00, 0x02, 0x00})) << c.what;
        Bytes slot = c.slot;
        slot[2] |= 0x80;  // the last slot of the macro
        EXPECT_EQ(At(image, 132), slot) << c.what;
    }
}

TEST(MacroArea, UnknownEventsAfterTheLastOneDoNotTakeItsEndMark) {
    const Macro macros[] = {MakeMacro(1, {Down(kKeyA), Up(kKeyA), {13, 1, L""}, {-1, 1, L""}})};
    const MacroAreaImage image = EncodeMacroArea(macros);
    EXPECT_EQ(image.bytes.size(), 136u);
    EXPECT_EQ(At(image, 132), (Bytes{0x0A, 0x00, 0x82, 0x04}));
}

TEST(MacroArea, AFixedDelayReplacesEveryDelay) {
    const Macro macros[] = {
        KeyEvents(1, 1),
        MakeMacro(2, {Wait(500), Down(kKeyA), Wait(700), Down(kKeyB), Up(kKeyB), Wait(900)}, kFixedDelay, 25),
        MakeMacro(3, {Down(kKeyA), Up(kKeyA)}, kFixedDelay, 0),
        MakeMacro(4, {Down(kKeyA), Up(kKeyA)}, kFixedDelay, -8),
        MakeMacro(5, {Down(kKeyA)}, kFixedDelay, 70000),
    };
    const MacroAreaImage image = EncodeMacroArea(macros);
    EXPECT_EQ(Entry(image, 1), (Bytes{0x84, 0x00, 0x03, 0x00}));
    EXPECT_EQ(At(image, 132, 16), (Bytes{
                                      0x19, 0x00, 0x42, 0x04,  // 25 ms, however long the leading delay
                                      0x19, 0x00, 0x42, 0x05,  //
                                      0x19, 0x00, 0x02, 0x05,  //
                                      0x19, 0x00, 0x80, 0x00,  // the trailing delay is 25 ms too
                                  }));
    EXPECT_EQ(At(image, 148, 8), (Bytes{0x00, 0x00, 0x42, 0x04, 0x00, 0x00, 0x82, 0x04}));
    EXPECT_EQ(At(image, 156, 8), (Bytes{0x00, 0x00, 0x42, 0x04, 0x00, 0x00, 0x82, 0x04}));
    EXPECT_EQ(At(image, 164), (Bytes{0xFF, 0xFF, 0xC2, 0x04}));
    ExpectSelfContained(image);
}

TEST(MacroArea, AMacroWithNothingToPlayKeepsItsSlotButNoEvents) {
    const Macro macros[] = {
        MakeMacro(1, {}),
        MakeMacro(2, {Wait(100), Wait(200)}),
        MakeMacro(3, {{0, 5, L""}}),
        KeyEvents(4, 2),
    };
    const MacroAreaImage image = EncodeMacroArea(macros);
    EXPECT_EQ(image.bytes.size(), 136u);
    // Empty entries, as an absent macro has: they point at nothing another macro owns.
    for (int macro = 0; macro < 3; ++macro) EXPECT_EQ(Entry(image, macro), Bytes(4, 0)) << macro;
    EXPECT_EQ(Entry(image, 3), (Bytes{0x80, 0x00, 0x02, 0x00}));
    EXPECT_EQ(image.placed,
              (std::vector<MacroOnMouse>{{1, 0, 1, 1}, {2, 1, 1, 1}, {3, 2, 1, 1}, {4, 3, 1, 1}}));
    EXPECT_TRUE(image.refused.empty());
    ExpectSelfContained(image);
}

TEST(MacroArea, ThirtyTwoMacrosFitTheIndexAndTheRestAreRefused) {
    std::vector<Macro> macros;
    for (int i = 0; i < 34; ++i) macros.push_back(KeyEvents(100 + i, 2));
    const MacroAreaImage all = EncodeMacroArea(macros);
    const MacroAreaImage first32 = EncodeMacroArea(std::span(macros).first(32));

    EXPECT_EQ(all.bytes, first32.bytes);
    ASSERT_EQ(all.bytes.size(), 128u + 32 * 8);
    for (int i = 0; i < 32; ++i) {
        const std::size_t first = 128 + 8 * static_cast<std::size_t>(i);
        EXPECT_EQ(Entry(all, i), (Bytes{static_cast<std::uint8_t>(first & 0xFF),
                                        static_cast<std::uint8_t>(first >> 8), 0x02, 0x00}))
            << i;
        EXPECT_EQ(all.placed[i], (MacroOnMouse{100 + i, i, 1, 1}));
    }
    EXPECT_EQ(all.placed.size(), 32u);
    EXPECT_EQ(all.refused, (std::vector<RefusedMacro>{{132, L"macro 132", MacroRefusal::IndexFull, 8},
                                                      {133, L"macro 133", MacroRefusal::IndexFull, 8}}));
    ExpectSelfContained(all);
}

TEST(MacroArea, AFullAreaIsFourThousandBytes) {
    const std::vector<Macro> macros = {KeyEvents(1, 968), KeyEvents(2, 1), MakeMacro(3, {})};
    const MacroAreaImage image = EncodeMacroArea(macros);
    ASSERT_EQ(image.bytes.size(), 4000u);
    EXPECT_EQ(Entry(image, 0), (Bytes{0x80, 0x00, 0xC8, 0x03}));  // 968 events from 128
    EXPECT_EQ(At(image, 3996), (Bytes{0x0A, 0x00, 0x82, 0x04}));
    // Not a byte more: the second macro is refused whole, and the empty third one costs nothing.
    EXPECT_EQ(Entry(image, 1), Bytes(4, 0));
    EXPECT_EQ(image.refused, (std::vector<RefusedMacro>{{2, L"macro 2", MacroRefusal::AreaFull, 4}}));
    EXPECT_EQ(image.placed, (std::vector<MacroOnMouse>{{1, 0, 1, 1}, {3, 2, 1, 1}}));
    ExpectSelfContained(image);
}

TEST(MacroArea, AMacroThatDoesNotFitIsRefusedWholeAndLaterOnesStillGoIn) {
    std::vector<MacroEvent> withTrailingDelay;
    for (int i = 0; i < 968; ++i) withTrailingDelay.push_back(Down(kKeyA));
    withTrailingDelay.push_back(Wait(40));
    const std::vector<Macro> macros = {
        KeyEvents(1, 969),                // one slot too many on its own
        MakeMacro(2, withTrailingDelay),  // its trailing delay is the slot too many
        KeyEvents(3, 900),                // fits
        KeyEvents(4, 100),                // not after the 900
        KeyEvents(5, 68),                 // exactly fills the rest
    };
    const MacroAreaImage image = EncodeMacroArea(macros);
    ASSERT_EQ(image.bytes.size(), 4000u);
    EXPECT_EQ(image.refused, (std::vector<RefusedMacro>{{1, L"macro 1", MacroRefusal::AreaFull, 3876},
                                                        {2, L"macro 2", MacroRefusal::AreaFull, 3876},
                                                        {4, L"macro 4", MacroRefusal::AreaFull, 400}}));
    EXPECT_EQ(image.placed, (std::vector<MacroOnMouse>{{3, 2, 1, 1}, {5, 4, 1, 1}}));
    // Slots stay the list positions: entries 0, 1 and 3 are empty.
    EXPECT_EQ(Entry(image, 0), Bytes(4, 0));
    EXPECT_EQ(Entry(image, 1), Bytes(4, 0));
    EXPECT_EQ(Entry(image, 2), (Bytes{0x80, 0x00, 0x84, 0x03}));
    EXPECT_EQ(Entry(image, 3), Bytes(4, 0));
    EXPECT_EQ(Entry(image, 4), (Bytes{0x90, 0x0E, 0x44, 0x00}));  // 128 + 3600 = 3728, 68 events
    // The first macro that went in is the area's first: it starts at once.
    EXPECT_EQ(At(image, 128), (Bytes{0x00, 0x00, 0x42, 0x04}));
    EXPECT_EQ(At(image, 3728), (Bytes{0x01, 0x00, 0x42, 0x04}));
    ExpectSelfContained(image);
}

}  // namespace
}  // namespace vantrel::protocol
