// How the window's input becomes macro events, and how stored events get their stamps.
#include <gtest/gtest.h>

#include "ui/MacroEvents.h"

namespace vantrel {
namespace {

using namespace Orv;
using namespace macro;

// Builds a key message's lParam with a repeat count of 1 in the low bits and the scan code from
// bit 16 up, so Scan(225) is 1 | 225 << 16. The cases show that the same virtual key with another
// scan code decodes to another side: Shift with 225 gives 160 "Shift", with 229 gives 161
// "RShift".
LParam Scan(int scan) {
    return 1 | LParam(scan) << 16;
}

// In these cases key down decodes to type 2, key up to 3, a button press to 4, a release to 5 and
// the wheel to 7. An auto-repeat and a move give type 0, value 0 and an empty name, which is no
// event. The side button's index is read from the high word of wParam: 1 gives value 8 and 2 gives
// 16.
TEST(MacroEvents, WindowInputBecomesEventsWithTheKeysHandAndTheButtonsBit) {
    const struct {
        const char* what;
        MessageId msg;
        WParam wParam;
        LParam lParam;
        int type, value;
        const wchar_t* name;
    } cases[] = {
        {"left shift", Msg::KeyDown, Vk::Shift, Scan(225), 2, 160, L"Shift"},
        {"right shift", Msg::KeyUp, Vk::Shift, Scan(229), 3, 161, L"RShift"},
        {"right ctrl", Msg::KeyDown, Vk::Control, Scan(228), 2, 163, L"RCtrl"},
        {"left alt as a system key", Msg::SysKeyDown, Vk::Menu, Scan(226), 2, 164, L"Alt"},
        {"a letter", Msg::KeyDown, 'A', 1, 2, 'A', L"A"},
        {"an auto-repeat", Msg::KeyDown, 'A', 1 | KeyParam::Repeated, 0, 0, L""},
        {"a double-click is a press", Msg::LButtonDblClk, 0, 0, 4, 1, L"LB"},
        {"right release", Msg::RButtonUp, 0, 0, 5, 2, L"RB"},
        {"back side button", Msg::XButtonDown, WParam(1) << 16, 0, 4, 8, L"Backward"},
        {"forward side button", Msg::XButtonUp, WParam(2) << 16, 0, 5, 16, L"Forward"},
        {"wheel towards the user", Msg::MouseWheel, WParam(std::uint16_t(-120)) << 16, 0, 7, 255,
         L"Scroll Down"},
        {"a move", Msg::MouseMove, 0, 0, 0, 0, L""},
    };
    for (const auto& c : cases) {
        // Names the failing case in gtest's output, since every case runs in the same test.
        SCOPED_TRACE(c.what);
        const Input input = DecodeWindowInput(c.msg, c.wParam, c.lParam);
        EXPECT_EQ(input.type, c.type);
        EXPECT_EQ(input.value, c.value);
        EXPECT_EQ(input.name, c.name);
    }
}

TEST(MacroEvents, StampsAreRenumberedKeepingOnlyWholePressesTogether) {
    // Renumbers from 1 and returns only the stamps, so each case reads as the list of stamps that
    // RenumberStamps gave.
    const auto stamps = [](std::vector<RecordItem> items) {
        RenumberStamps(items, 1);
        std::vector<int> out;
        for (const RecordItem& item : items) out.push_back(item.stamp);
        return out;
    };
    // As an import leaves them: all 0.
    EXPECT_EQ(stamps({{L"", 2, 'A', 0}, {L"", 3, 'A', 0}, {L"", 1, 10, 0}, {L"", 4, 1, 0}, {L"", 5, 1, 0}}),
              (std::vector<int>{1, 1, 2, 3, 3}));
    // A shared stamp that is no press of one key, or a press out of order, is split.
    EXPECT_EQ(stamps({{L"", 2, 'A', 5}, {L"", 3, 'B', 5}, {L"", 3, 'A', 5}, {L"", 2, 'A', 5}}),
              (std::vector<int>{1, 2, 3, 4}));
    // MoveValue packs both axis amounts with their flags; the text shows each axis as an arrow and
    // its amount, 3 and then 4.
    EXPECT_EQ(EventText(12, MoveValue(3, true, 4, false)), L"\u2190  3, \u2193  4");
}

}  // namespace
}  // namespace vantrel
