/*
 * Checks how a button assignment row becomes a four-byte button slot and how rows are packed into
 * a complete button map report. Every slot case goes through ExpectSlots, which encodes it against
 * the shared kMacros list. A macro reference turns into the macro's slot byte, play count and mode
 * from that list. The report tests check a header, defaults for buttons 0 to 4, and zero bytes for
 * every other slot that no row fills.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "protocol/ButtonMap.h"

namespace vantrel::protocol {
namespace {

// One table row: the input, the expected slot, and a label that is streamed into the failure
// message.
struct SlotCase {
    // Label printed when the case fails, so a failing row can be found in a long table.
    const char* what;
    // Brace-initialised in field order. Type 8 rows also use a fourth and a fifth value.
    ButtonAssignment row;
    ButtonSlot bytes;
};

// Macro 7 is the third of the list, macro 9 the first; 12 was refused by the area.
// Macro 7 appears twice; the first one counts.
const std::vector<MacroOnMouse> kMacros = {{9, 0, 1, 0}, {4, 1, 3, 1}, {7, 2, 5, 2}, {7, 3, 1, 1}};

// Every case is encoded against kMacros. EXPECT_EQ lets a bad row be reported without stopping the
// rows after it.
void ExpectSlots(const std::vector<SlotCase>& cases) {
    for (const SlotCase& c : cases) EXPECT_EQ(EncodeButtonSlot(c.row, kMacros), c.bytes) << c.what;
}

// Values 1 to 14 each give their own pattern behind 0x10. Value 4 combines bit 0x01 with 0x02 in
// the third byte. Any value outside 1 to 14 keeps 0x10 and zeroes the rest.
TEST(ButtonSlot, MouseFunctions) {
    // 257 gives zeroes rather than the left-button result, so the range check sees the whole int,
    // not its low byte.
    ExpectSlots({
        {"left", {0, 1, 1}, {0x10, 0x01, 0x00, 0x00}},
        {"right", {0, 1, 2}, {0x10, 0x02, 0x00, 0x00}},
        {"middle", {0, 1, 3}, {0x10, 0x04, 0x00, 0x00}},
        {"left with wheel step 2", {0, 1, 4}, {0x10, 0x01, 0x02, 0x00}},
        {"fifth", {0, 1, 5}, {0x10, 0x10, 0x00, 0x00}},
        {"fourth", {0, 1, 6}, {0x10, 0x08, 0x00, 0x00}},
        {"tilt right", {0, 1, 7}, {0x10, 0x00, 0x00, 0x02}},
        {"tilt left", {0, 1, 8}, {0x10, 0x00, 0x00, 0xFE}},
        {"wheel up", {0, 1, 9}, {0x10, 0x00, 0x01, 0x00}},
        {"wheel down", {0, 1, 10}, {0x10, 0x00, 0xFF, 0x00}},
        {"11", {0, 1, 11}, {0x10, 0x0A, 0x00, 0x00}},
        {"12", {0, 1, 12}, {0x10, 0x0B, 0x00, 0x00}},
        {"13", {0, 1, 13}, {0x10, 0x0C, 0x00, 0x00}},
        {"14", {0, 1, 14}, {0x10, 0x0D, 0x00, 0x00}},
        {"0 is no function", {0, 1, 0}, {0x10, 0x00, 0x00, 0x00}},
        {"15 is no function", {0, 1, 15}, {0x10, 0x00, 0x00, 0x00}},
        {"257 does not wrap to 1", {0, 1, 257}, {0x10, 0x00, 0x00, 0x00}},
        {"negative", {0, 1, -1}, {0x10, 0x00, 0x00, 0x00}},
    });
}

// A modifier usage from E0 to E7 sets bit (usage − 0xE0) in the second byte and leaves the key
// byte empty. For example, E6 sets 0x40, and OR-ing in 0x10 gives 0x50.
TEST(ButtonSlot, KeyboardKeysKeepModifiersInTheModifierByte) {
    ExpectSlots({
        {"A", {0, 2, 0x04, 0x00}, {0x20, 0x00, 0x04, 0x00}},
        {"Ctrl + Shift + A", {0, 2, 0x04, 0x03}, {0x20, 0x03, 0x04, 0x00}},
        {"Windows + F5", {0, 2, 0x3E, 0x08}, {0x20, 0x08, 0x3E, 0x00}},
        {"left Shift alone", {0, 2, 0xE1, 0x00}, {0x20, 0x02, 0x00, 0x00}},
        {"right Windows alone", {0, 2, 0xE7, 0x00}, {0x20, 0x80, 0x00, 0x00}},
        // Left Alt's bit is 04, the usage of A: it must not land in the key byte.
        {"Ctrl + left Alt", {0, 2, 0xE2, 0x01}, {0x20, 0x05, 0x00, 0x00}},
        {"Ctrl + left Shift", {0, 2, 0xE1, 0x01}, {0x20, 0x03, 0x00, 0x00}},
        {"Ctrl + left Ctrl", {0, 2, 0xE0, 0x01}, {0x20, 0x01, 0x00, 0x00}},
        {"right Ctrl + right Alt", {0, 2, 0xE6, 0x10}, {0x20, 0x50, 0x00, 0x00}},
        {"usage past a byte is no key", {0, 2, 0x104, 0x01}, {0x20, 0x01, 0x00, 0x00}},
        {"negative usage is no key", {0, 2, -4, 0x00}, {0x20, 0x00, 0x00, 0x00}},
        {"modifier bits past the byte are dropped", {0, 2, 0x04, 0x102}, {0x20, 0x02, 0x04, 0x00}},
    });
}

// Types 3 and 9 both produce 0x30 slots. Values 7 to 11 of type 9 produce keyboard slots (0x20)
// with a modifier and a key. Values outside each table's range keep the type byte and zero the
// rest.
TEST(ButtonSlot, MediaKeysAndShortcuts) {
    ExpectSlots({
        {"media 1", {0, 3, 1}, {0x30, 0x83, 0x01, 0x00}},
        {"play/pause", {0, 3, 2}, {0x30, 0xCD, 0x00, 0x00}},
        {"stop", {0, 3, 3}, {0x30, 0xB7, 0x00, 0x00}},
        {"previous", {0, 3, 4}, {0x30, 0xB6, 0x00, 0x00}},
        {"next", {0, 3, 5}, {0x30, 0xB5, 0x00, 0x00}},
        {"volume up", {0, 3, 6}, {0x30, 0xE9, 0x00, 0x00}},
        {"volume down", {0, 3, 7}, {0x30, 0xEA, 0x00, 0x00}},
        {"mute", {0, 3, 8}, {0x30, 0xE2, 0x00, 0x00}},
        {"media 9", {0, 3, 9}, {0x30, 0x00, 0x00, 0x00}},
        {"media 0", {0, 3, 0}, {0x30, 0x00, 0x00, 0x00}},
        {"shortcut 1", {0, 9, 1}, {0x30, 0x6F, 0x00, 0x00}},
        {"shortcut 2", {0, 9, 2}, {0x30, 0x70, 0x00, 0x00}},
        {"calculator", {0, 9, 3}, {0x30, 0x92, 0x01, 0x00}},
        {"my computer", {0, 9, 4}, {0x30, 0x94, 0x01, 0x00}},
        {"home", {0, 9, 5}, {0x30, 0x23, 0x02, 0x00}},
        {"mail", {0, 9, 6}, {0x30, 0x8A, 0x01, 0x00}},
        {"F5", {0, 9, 7}, {0x20, 0x00, 0x3E, 0x00}},
        {"Alt + Tab", {0, 9, 8}, {0x20, 0x04, 0x2B, 0x00}},
        {"Ctrl + C", {0, 9, 9}, {0x20, 0x01, 0x06, 0x00}},
        {"Ctrl + V", {0, 9, 10}, {0x20, 0x01, 0x19, 0x00}},
        {"Ctrl + X", {0, 9, 11}, {0x20, 0x01, 0x1B, 0x00}},
        {"shortcut 12", {0, 9, 12}, {0x30, 0x00, 0x00, 0x00}},
        {"shortcut 0", {0, 9, 0}, {0x30, 0x00, 0x00, 0x00}},
    });
}

// The first byte is 0x60 whether or not the id is found in kMacros. An unmatched id or id 0 leaves
// the other three bytes zero.
TEST(ButtonSlot, MacroReferencesNameTheSlotOnTheMouse) {
    ExpectSlots({
        {"first of the list", {0, 4, 9}, {0x60, 0x00, 0x01, 0x00}},
        {"third, played 5 times in mode 2", {0, 4, 7}, {0x60, 0x02, 0x05, 0x02}},
        {"deleted or refused", {0, 4, 12}, {0x60, 0x00, 0x00, 0x00}},
        {"id 0", {0, 4, 0}, {0x60, 0x00, 0x00, 0x00}},
    });
    // Play times go up to 999 on the page: the byte gets the most it holds, not 999's low byte 0xE7.
    const std::pair<int, std::uint8_t> playTimes[] = {{1, 1},     {255, 255}, {256, 255},
                                                      {999, 255}, {0, 0},     {-3, 0}};
    // The structured binding walks each pair of requested times and expected third byte.
    for (const auto& [times, sent] : playTimes) {
        // The mode 300 is above 0xFF, so the mode byte saturates at 0xFF in every iteration,
        // alongside the play count.
        const std::vector<MacroOnMouse> one = {{5, 31, times, 300}};
        // Slot 31 appears as 0x1F in the second byte. The list holds only id 5, so the lookup
        // always finds it.
        EXPECT_EQ(EncodeButtonSlot({0, 4, 5}, one), (ButtonSlot{0x60, 0x1F, sent, 0xFF})) << times;
    }
}

// Type 8 splits on its value: 1024 to 2047 gives 0x70 and the value's low byte. Any other value
// gives 0x71 and a key byte converted from the low byte, so 0x41 and 2048 + 0x41 both give 0x04.
// Its two parameters are clamped into bytes 3 and 2 in reverse order.
TEST(ButtonSlot, OtherFunctionsAndTwoParameterKeys) {
    // Types 6 and 7 zero the whole slot, type byte included, when the value leaves 0 to 255.
    // Unknown types, including 260, also give an all-zero slot.
    ExpectSlots({
        {"type 5", {0, 5, 3}, {0x12, 0x03, 0x00, 0x00}},
        {"type 6", {0, 6, 0xFF}, {0x12, 0xFF, 0x00, 0x00}},
        {"type 6 past the byte does nothing", {0, 6, 0x101}, {0x00, 0x00, 0x00, 0x00}},
        {"type 7", {0, 7, 2}, {0x08, 0x02, 0x00, 0x00}},
        {"type 7 negative does nothing", {0, 7, -1}, {0x00, 0x00, 0x00, 0x00}},
        {"mouse button 1025", {0, 8, 1025, 5, 100}, {0x70, 0x01, 0x64, 0x05}},
        {"mouse button 1024", {0, 8, 1024, 0, 0}, {0x70, 0x00, 0x00, 0x00}},
        {"mouse button 2047", {0, 8, 2047, 1, 2}, {0x70, 0xFF, 0x02, 0x01}},
        {"key A", {0, 8, 0x41, 5, 100}, {0x71, 0x04, 0x64, 0x05}},
        {"1023 is a key code", {0, 8, 1023, 0, 0}, {0x71, 0x00, 0x00, 0x00}},
        {"2048 is a key code: its low byte", {0, 8, 2048 + 0x41, 0, 0}, {0x71, 0x04, 0x00, 0x00}},
        {"parameters clamped, not wrapped", {0, 8, 0x41, 300, 256}, {0x71, 0x04, 0xFF, 0xFF}},
        {"negative parameters", {0, 8, 1025, -1, -200}, {0x70, 0x01, 0x00, 0x00}},
        {"type 10", {0, 10, 77}, {0x13, 0x00, 0x00, 0x00}},
        {"type 11", {0, 11, 77}, {0x06, 0x00, 0x00, 0x00}},
        {"type 0", {0, 0, 1}, {0x00, 0x00, 0x00, 0x00}},
        {"type 12", {0, 12, 1}, {0x00, 0x00, 0x00, 0x00}},
        {"type -1", {0, -1, 1}, {0x00, 0x00, 0x00, 0x00}},
        {"type 260 is not type 4", {0, 260, 9}, {0x00, 0x00, 0x00, 0x00}},
    });
}

// With no rows, buttons 0 to 4 get the five default mouse slots.
TEST(ButtonMapReport, WithoutRowsEveryButtonHasItsDefault) {
    const Report report = BuildButtonMapReport({}, {});
    const std::vector<std::uint8_t> expected = {
        0x0C, 0x08, 0x14, 0x00, 0x00,  // report ID, SetButtonMap, 20 data bytes, offset 0
        0x10, 0x01, 0x00, 0x00,        // button 0: left
        0x10, 0x02, 0x00, 0x00,        // button 1: right
        0x10, 0x04, 0x00, 0x00,        // button 2: middle
        0x10, 0x10, 0x00, 0x00,        // button 3: fifth
        0x10, 0x08, 0x00, 0x00,        // button 4: fourth
    };
    // Only the header and the five default slots are compared here.
    EXPECT_EQ(std::vector<std::uint8_t>(report.begin(), report.begin() + expected.size()), expected);
    // Every byte after the defaults, up to kReportLength, must stay zero.
    for (std::size_t i = expected.size(); i < kReportLength; ++i) EXPECT_EQ(report[i], 0) << "byte " << i;
}

// Rows whose button index is outside 0 to 14 are dropped. Later rows overwrite earlier ones for
// the same button. An unknown type zeroes a button that had a default.
TEST(ButtonMapReport, RowsFillTheirButtonsUpToTheLastByteOfTheReport) {
    const std::vector<ButtonAssignment> rows = {
        {1, 2, 0x04, 0x03},  // button 1: Ctrl + Shift + A
        {14, 4, 7},          // button 14: a macro, in the last four bytes of the report
        {15, 1, 2},          // no such button
        {-1, 1, 2},          // nor this
        {5, 3, 6},           // button 5: volume up, past the declared 20 bytes
        {1, 1, 3},           // button 1 again: the later row wins
        {2, 0, 0},           // button 2: an unknown type, the button does nothing
    };
    // kMacros resolves button 14's macro 7 to its first entry (slot 2, 5 times, mode 2), not the
    // second (slot 3).
    const Report report = BuildButtonMapReport(rows, kMacros);
    const std::vector<std::uint8_t> expected = {
        0x0C, 0x08, 0x14, 0x00, 0x00,  // header
        0x10, 0x01, 0x00, 0x00,        // button 0: default
        0x10, 0x04, 0x00, 0x00,        // button 1: middle, from the later row
        0x00, 0x00, 0x00, 0x00,        // button 2
        0x10, 0x10, 0x00, 0x00,        // button 3: default
        0x10, 0x08, 0x00, 0x00,        // button 4: default
        0x30, 0xE9, 0x00, 0x00,        // button 5
        0x00, 0x00, 0x00, 0x00,        // buttons 6 to 13 have no defaults
        0x00, 0x00, 0x00, 0x00,        //
        0x00, 0x00, 0x00, 0x00,        //
        0x00, 0x00, 0x00, 0x00,        //
        0x00, 0x00, 0x00, 0x00,        //
        0x00, 0x00, 0x00, 0x00,        //
        0x00, 0x00, 0x00, 0x00,        //
        0x00, 0x00, 0x00, 0x00,        //
        0x60, 0x02, 0x05, 0x02,        // button 14: the first macro 7 in the list
    };
    // Five header bytes plus fifteen four-byte slots gives 65. If this fails, the comparison below
    // would be comparing against a table of the wrong size.
    ASSERT_EQ(expected.size(), kReportLength);
    EXPECT_EQ(std::vector<std::uint8_t>(report.begin(), report.end()), expected);
}

}  // namespace
}  // namespace vantrel::protocol
