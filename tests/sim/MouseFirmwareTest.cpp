#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "sim/MouseFirmware.h"

namespace vantrel::sim {
namespace {

// A report of the given leading bytes, zero to its end.
HidReport Report(std::initializer_list<std::uint8_t> bytes) {
    HidReport report{};
    EXPECT_LE(bytes.size(), report.size());
    std::copy_n(bytes.begin(), std::min(bytes.size(), report.size()), report.begin());
    return report;
}

std::vector<std::uint8_t> Head(const HidReport& report, std::size_t count) {
    return {report.begin(), report.begin() + count};
}

TEST(MouseFirmware, DecodesTheSettingsCommandsByteForByte) {
    MouseFirmware mouse;
    MouseState expected = MouseState::FactoryDefaults();

    const auto dpi = mouse.Receive(Report({
        0x0C, 0x63, 0x10, 0x00, 0x00,  // DPI table, 16 data bytes, offset 0
        0x06,                          // the fixed 6
        0x02,                          // active stage 2
        0x32, 0x00,                    // stage 0: 50, the lowest value
        0x20, 0x03,                    // stage 1: 800
        0x40, 0x06,                    // stage 2: 1600
        0x90, 0x65,                    // stage 3: 26000, the highest value
        0x00, 0x00,                    // stage 4: out of range, sent as 0
        0x10, 0x27,                    // stage 5: 10000
        0x00, 0x00,                    // stage 6: 0
    }));
    expected.dpi = DpiTable{6, 2, {50, 800, 1600, 26000, 0, 10000, 0}};
    expected.activeDpiStage = 2;
    EXPECT_TRUE(dpi.taken);
    EXPECT_EQ(Head(dpi.answer, 6), (std::vector<std::uint8_t>{0x0C, 0x63, 0x00, 0x00, 0x00, 0x00}));

    EXPECT_TRUE(mouse
                    .Receive(Report({
                        0x0C, 0x61, 0x0B, 0x00, 0x00,  // performance, 11 data bytes
                        0x03, 0x03, 0x03,              // report rate 500 Hz, three times
                        0x0F, 0x00,                    // fixed
                        0x02,                          // button response time
                        0x01,                          // sleep light
                        0x01,                          // e-sports mode
                        0x00,                          // not sent: sensor flag
                        0x02,                          // third lift-off choice
                        0x00,                          // not sent: scroll flag
                    }))
                    .taken);
    expected.performance = PerformanceSettings{{3, 3, 3}, 0x0F, 0, 2, 1, 1, 0, 2, 0};
    expected.activeReportRate = 3;

    EXPECT_TRUE(mouse.Receive(Report({0x0C, 0x21, 0x0B, 0x00, 0x00, /* mode */ 0x05})).taken);
    expected.light = LightSettings{5, {}};

    HidReport buttons = Report({
        0x0C, 0x08, 0x14, 0x00, 0x00,  // button map, declares 20 bytes
        0x10, 0x01, 0x00, 0x00,        // slot 0: left button
        0x20, 0x03, 0x04, 0x00,        // slot 1: Ctrl+Shift+A
        0x30, 0xCD, 0x00, 0x00,        // slot 2: play/pause
        0x60, 0x02, 0x01, 0x00,        // slot 3: macro in slot 2, once
        0x12, 0x05, 0x00, 0x00,        // slot 4: special function 5
        0x71, 0x04, 0x64, 0x05,        // slot 5, past the declared length
    });
    buttons[61] = 0x08;  // slot 14, the last one the report has room for: bytes 61-64
    buttons[62] = 0x03;
    EXPECT_TRUE(mouse.Receive(buttons).taken);
    expected.buttons = {};
    expected.buttons[0] = {0x10, 0x01, 0x00, 0x00};
    expected.buttons[1] = {0x20, 0x03, 0x04, 0x00};
    expected.buttons[2] = {0x30, 0xCD, 0x00, 0x00};
    expected.buttons[3] = {0x60, 0x02, 0x01, 0x00};
    expected.buttons[4] = {0x12, 0x05, 0x00, 0x00};
    expected.buttons[5] = {0x71, 0x04, 0x64, 0x05};
    expected.buttons[14] = {0x08, 0x03, 0x00, 0x00};

    EXPECT_EQ(mouse.state(), expected);
}

TEST(MouseFirmware, RefusesWhatDoesNotFitALayoutAndChangesNothing) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> report;
        std::uint8_t answeredCommand;
    };
    const Case cases[] = {
        {"DPI table of 15 bytes", {0x0C, 0x63, 0x0F, 0x00, 0x00, 0x06, 0x00}, 0x63},
        {"DPI table at offset 1", {0x0C, 0x63, 0x10, 0x01, 0x00, 0x06, 0x00}, 0x63},
        {"performance of 10 bytes", {0x0C, 0x61, 0x0A, 0x00, 0x00, 0x01}, 0x61},
        {"light mode at offset 256", {0x0C, 0x21, 0x0B, 0x00, 0x01, 0x03}, 0x21},
        {"button map of 19 bytes", {0x0C, 0x08, 0x13, 0x00, 0x00, 0x10}, 0x08},
        {"macro chunk of 28 bytes", {0x0C, 0x51, 0x1C, 0x00, 0x00, 0xAA}, 0x51},
        {"macro chunk past byte 4000", {0x0C, 0x51, 0x1B, 0x96, 0x0F, 0xAA}, 0x51},  // 3990 + 27
        {"reset without 0xFF", {0x0C, 0x1F, 0xFE, 0x00, 0x00}, 0x1F},
        {"unknown command", {0x0C, 0x77, 0x01, 0x00, 0x00, 0x01}, 0x00},
        {"a notification sent to the mouse", {0x0C, 0xFE, 0x05, 0x64}, 0x00},
        {"a report longer than 65 bytes", std::vector<std::uint8_t>(66, 0x0C), 0x00},
    };
    for (const Case& c : cases) {
        MouseFirmware mouse;
        const CommandOutcome outcome = mouse.Receive(c.report);
        EXPECT_TRUE(outcome.isCommand) << c.what;
        EXPECT_FALSE(outcome.taken) << c.what;
        EXPECT_EQ(outcome.answer[1], c.answeredCommand) << c.what;
        EXPECT_EQ(outcome.answer[2], kAnswerRefused) << c.what;
        EXPECT_EQ(mouse.state(), MouseState::FactoryDefaults()) << c.what;
    }
}

TEST(MouseFirmware, IgnoresReportsThatAreNotOurs) {
    MouseFirmware mouse;
    EXPECT_FALSE(mouse.Receive(Report({0x0B, 0x63, 0x10, 0x00, 0x00, 0x06, 0x03})).isCommand);
    EXPECT_FALSE(mouse.Receive(std::vector<std::uint8_t>{}).isCommand);
    EXPECT_EQ(mouse.state(), MouseState::FactoryDefaults());
}

TEST(MouseFirmware, AShortReportArrivesZeroPadded) {
    MouseFirmware mouse;
    // Only the header and two data bytes: the rest of the table is taken as zeros.
    EXPECT_TRUE(mouse.Receive(std::vector<std::uint8_t>{0x0C, 0x63, 0x10, 0x00, 0x00, 0x06, 0x04}).taken);
    EXPECT_EQ(mouse.state().dpi, (DpiTable{6, 4, {}}));
}

// Chunk k of an upload: 27 bytes from the area at offset 27k, `length` of them valid.
HidReport Chunk(const std::vector<std::uint8_t>& area, std::size_t k, std::uint8_t length) {
    HidReport report = Report({0x0C, 0x51, length, static_cast<std::uint8_t>((27 * k) & 0xFF),
                               static_cast<std::uint8_t>((27 * k) >> 8)});
    for (std::size_t i = 0; i < 27 && 27 * k + i < area.size(); ++i) report[5 + i] = area[27 * k + i];
    return report;
}

TEST(MouseFirmware, ReassemblesTheMacroAreaFromItsChunks) {
    // One macro, A down and A up 10 ms later: an area of 136 bytes, sent as five chunks of 27 bytes
    // and a last one of 136 mod 27 = 1.
    std::vector<std::uint8_t> area(136, 0);
    const std::uint8_t index[] = {0x80, 0x00, 0x02, 0x00};  // first event at 128, two events
    const std::uint8_t slots[] = {0x00, 0x00, 0x42, 0x04,   // no delay, key down, usage 04
                                  0x0A, 0x00, 0x82, 0x04};  // 10 ms, key up and last, usage 04
    std::copy(std::begin(index), std::end(index), area.begin());
    std::copy(std::begin(slots), std::end(slots), area.begin() + 128);
    // The last chunk carries 27 bytes whatever its length says; what follows its one valid byte is stale.
    area.push_back(0xEE);

    MouseFirmware mouse;
    for (std::size_t k = 0; k < 6; ++k) EXPECT_TRUE(mouse.Receive(Chunk(area, k, k < 5 ? 27 : 1)).taken) << k;

    const MacroArea& got = mouse.state().macros;
    EXPECT_EQ(got.received, 136u);
    EXPECT_EQ(got.chunks, 6);
    EXPECT_TRUE(got.contiguous);
    EXPECT_TRUE(got.complete);
    EXPECT_EQ(got.bytes[136], 0);
    EXPECT_EQ(got.Entry(0), (MacroIndexEntry{128, 2}));
    EXPECT_EQ(got.Entry(1), (MacroIndexEntry{}));
    EXPECT_EQ(got.Events(0), (std::vector<MacroEventSlot>{{0, 0x42, 0x04, false}, {10, 0x02, 0x04, true}}));
    EXPECT_TRUE(got.Events(1).empty());
}

TEST(MouseFirmware, NotesChunksThatDoNotFollowOn) {
    const std::vector<std::uint8_t> area(81, 0x33);
    MouseFirmware mouse;
    mouse.Receive(Chunk(area, 0, 27));
    mouse.Receive(Chunk(area, 2, 27));  // chunk 1 lost
    EXPECT_FALSE(mouse.state().macros.contiguous);
    EXPECT_FALSE(mouse.state().macros.complete);
    EXPECT_EQ(mouse.state().macros.bytes[27], 0);
}

TEST(MouseFirmware, ANewUploadStartsAFreshArea) {
    std::vector<std::uint8_t> area(60, 0x11);
    MouseFirmware mouse;
    for (std::size_t k = 0; k < 3; ++k) mouse.Receive(Chunk(area, k, k < 2 ? 27 : 6));
    EXPECT_EQ(mouse.state().macros.received, 60u);
    EXPECT_TRUE(mouse.state().macros.contiguous);
    EXPECT_TRUE(mouse.state().macros.complete);

    const std::vector<std::uint8_t> second(20, 0x22);
    mouse.Receive(Chunk(second, 0, 20));
    const MacroArea& got = mouse.state().macros;
    EXPECT_EQ(got.received, 20u);
    EXPECT_EQ(got.chunks, 1);
    EXPECT_EQ(got.bytes[19], 0x22);
    EXPECT_EQ(got.bytes[20], 0x00);
    EXPECT_EQ(got.bytes[59], 0x00);

    // The last chunk of a full area: 4000 mod 27 = 4 bytes at offset 3996.
    EXPECT_TRUE(mouse.Receive(Report({0x0C, 0x51, 0x04, 0x9C, 0x0F, 1, 2, 3, 4, 5})).taken);
    EXPECT_EQ(mouse.state().macros.bytes[3999], 4);
    EXPECT_EQ(mouse.state().macros.received, 4000u);
}

TEST(MouseFirmware, ResetRestoresTheFactorySettingsButNotTheBattery) {
    MouseFirmware mouse;
    mouse.Receive(Report({0x0C, 0x63, 0x10, 0x00, 0x00, 0x06, 0x03, 0x20, 0x03}));
    mouse.Receive(Report({0x0C, 0x21, 0x0B, 0x00, 0x00, 0x09}));
    mouse.Receive(Report({0x0C, 0x51, 0x02, 0x00, 0x00, 0x80, 0x00}));
    mouse.SetBattery(42, true);
    EXPECT_TRUE(mouse.Receive(Report({0x0C, 0x1F, 0xFF, 0x00, 0x00})).taken);

    MouseState expected = MouseState::FactoryDefaults();
    expected.batteryLevel = 42;
    expected.charging = true;
    expected.resets = 1;
    EXPECT_EQ(mouse.state(), expected);
}

TEST(MouseFirmware, NotificationsCarryTheEventAndTheActiveStageAndRate) {
    // Factory state: stage 1 of seven non-zero stages, 1000 Hz.
    struct Case {
        const char* what;
        HidReport (*act)(MouseFirmware&);
        std::vector<std::uint8_t> bytes;  // 0C FE event value 00 00 stage rate
    };
    const Case cases[] = {
        {"DPI button",
         [](MouseFirmware& m) { return m.PressDpiButton(); },
         {0x0C, 0xFE, 0x03, 0x02, 0x00, 0x00, 0x02, 0x04}},
        {"report-rate switch wraps from 1000 Hz to 125 Hz",
         [](MouseFirmware& m) { return m.SwitchReportRate(); },
         {0x0C, 0xFE, 0x04, 0x01, 0x00, 0x00, 0x01, 0x01}},
        {"battery full and charging",
         [](MouseFirmware& m) { return m.SetBattery(100, true); },
         {0x0C, 0xFE, 0x05, 0xE4, 0x00, 0x00, 0x01, 0x04}},
        {"battery level above the 7 bits",
         [](MouseFirmware& m) { return m.SetBattery(300, false); },
         {0x0C, 0xFE, 0x05, 0x7F, 0x00, 0x00, 0x01, 0x04}},
        {"receiver link down",
         [](MouseFirmware& m) { return m.ReceiverLink(false); },
         {0x0C, 0xFE, 0x02, 0x00, 0x00, 0x00, 0x01, 0x04}},
    };
    for (const Case& c : cases) {
        MouseFirmware mouse;
        const HidReport report = c.act(mouse);
        EXPECT_EQ(Head(report, 8), c.bytes) << c.what;
        EXPECT_EQ(std::count(report.begin() + 8, report.end(), 0), 65 - 8) << c.what;
    }
}

TEST(MouseFirmware, TheDpiButtonSkipsStagesSentAsZero) {
    MouseFirmware mouse;
    mouse.Receive(Report({0x0C, 0x63, 0x10, 0x00, 0x00, 0x06, 0x03,           // active stage 3
                          0x20, 0x03, 0x00, 0x00, 0x00, 0x00, 0x40, 0x06}));  // 800, 0, 0, 1600, 0...
    EXPECT_EQ(mouse.PressDpiButton()[6], 0);  // from stage 3 past the empty 4 to 6, back to 0
    EXPECT_EQ(mouse.PressDpiButton()[6], 3);
    EXPECT_EQ(mouse.state().dpi.activeStage, 3);  // what the host sent stays as sent
}

}  // namespace
}  // namespace vantrel::sim
