// The button page's rules that need no window: which changes keep a left click, what a label reads and
// which keys an edit takes while it waits for one.

#include <gtest/gtest.h>

#include <vector>

#include "orv/ResourceCache.h"
#include "orv/String.h"
#include "shell/Language.h"
#include "support/ProgramFolder.h"
#include "ui/ButtonFunctions.h"
#include "ui/KeyCapture.h"
#include "ui/LeftClickGuard.h"

namespace vantrel {
namespace {

// Only the button, the function type and its two values are set; every other field keeps
// KeyAssignmentRecord's defaults.
KeyAssignmentRecord Row(int keyCode, int type, int value, int value2 = 0) {
    KeyAssignmentRecord row;
    row.keyCode = keyCode;
    row.macroType = type;
    row.macroValue = value;
    row.macroValue2 = value2;
    return row;
}

// Buttons 0 to 2 as the model describes them: left, right and middle click.
ButtonLayout ThreeButtons() {
    ButtonLayout layout;
    // Button k gets type 1 with value k + 1, so button 0 is (1, 1), the left click, button 1 is
    // (1, 2) and button 2 is (1, 3).
    for (int key = 0; key < 3; ++key) layout.defaults.push_back(Row(key, 1, key + 1));
    return layout;
}

TEST(LeftClickGuardTest, RefusesOnlyChangesThatTakeTheLastLeftClick) {
    const ButtonLayout layout = ThreeButtons();
    // A model whose factory left click is on button 1.
    ButtonLayout swapped;
    // Button 0 gets value 2 and button 1 gets value 1, so this layout's factory left click sits on
    // button 1.
    swapped.defaults = {Row(0, 1, 2), Row(1, 1, 1)};
    // Each case holds the layout (or null), the profile's stored rows, the proposed change and
    // whether KeepsLeftClick must allow it. Type 0 with value 0 stands for going back to factory.
    // For example, in "the only stored left click away" button 0 already clicks right and button 2
    // clicks left, so disabling button 2 leaves no left click and is refused. Button 20 is not in
    // the layout, so its row never counts.
    const struct {
        const char* name;
        const ButtonLayout* buttons;
        std::vector<KeyAssignmentRecord> rows;
        KeyAssignmentRecord change;
        bool allowed;
    } cases[] = {
        {"factory left button to right click", &layout, {}, Row(0, 1, 2), false},
        {"factory left button to a key", &layout, {}, Row(0, 2, 4), false},
        {"factory left button disabled", &layout, {}, Row(0, 10, 1), false},
        {"factory left button to rapid fire", &layout, {}, Row(0, 8, 0x402, 10), false},
        {"factory left button to left click", &layout, {}, Row(0, 1, 1), true},
        {"factory left button back to factory", &layout, {}, Row(0, 0, 0), true},
        {"another button changes", &layout, {}, Row(1, 2, 4), true},
        {"left button away once another clicks left", &layout, {Row(2, 1, 1)}, Row(0, 1, 3), true},
        {"the only stored left click away", &layout, {Row(0, 1, 2), Row(2, 1, 1)}, Row(2, 10, 1), false},
        {"the stored left click back to factory leaves none",
         &layout,
         {Row(0, 1, 2), Row(2, 1, 1)},
         Row(2, 0, 0),
         false},
        {"a stored button back to its factory left click", &layout, {Row(0, 1, 2)}, Row(0, 0, 0), true},
        {"a later row for the same button counts",
         &layout,
         {Row(0, 1, 2), Row(0, 1, 1)},
         Row(0, 1, 3),
         false},
        {"a row for a button the mouse does not keep",
         &layout,
         {Row(0, 1, 2), Row(20, 1, 1)},
         Row(1, 1, 3),
         true},
        {"left click on an unkept button is no left click", &layout, {Row(20, 1, 1)}, Row(0, 1, 2), false},
        {"nothing clicks left already: other changes pass", &layout, {Row(0, 1, 2)}, Row(1, 1, 3), true},
        {"no description: button 0 clicks left", nullptr, {}, Row(0, 1, 2), false},
        {"no description: button 1 is free", nullptr, {}, Row(1, 1, 2), true},
        {"the model's own left button", &swapped, {}, Row(1, 1, 3), false},
        {"the model's button 0 is free", &swapped, {}, Row(0, 1, 3), true},
    };
    // SCOPED_TRACE tags each failure with the case's name, because all cases share one EXPECT.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeepsLeftClick(c.rows, c.buttons, c.change), c.allowed);
    }
}

// With no rows only the factory button 0 clicks left, giving 1. Rows giving buttons 1 and 2 the
// left click, with button 2 listed twice, give 3 and not 4. Moving button 0 to a key gives 0.
TEST(LeftClickGuardTest, CountsEachButtonOnce) {
    const ButtonLayout layout = ThreeButtons();
    EXPECT_EQ(CountLeftClicks({}, &layout), 1);
    const std::vector<KeyAssignmentRecord> rows{Row(1, 1, 1), Row(2, 1, 1), Row(2, 1, 1)};
    EXPECT_EQ(CountLeftClicks(rows, &layout), 3);
    const std::vector<KeyAssignmentRecord> none{Row(0, 2, 4)};
    EXPECT_EQ(CountLeftClicks(none, &layout), 0);
}

// Take returns 0 unless a capture has been started.
TEST(KeyCaptureTest, TakesKeysOnlyWhileCapturing) {
    KeyCapture capture;
    EXPECT_EQ(capture.Take('A'), 0);
    capture.Start(KeyCapture::Target::KeyboardKey);
    EXPECT_EQ(capture.Take('A'), 'A');
    // The keyboard key's modifiers are the toggles'.
    for (unsigned modifier : {0x10u, 0x11u, 0x12u, 0xA0u, 0xA1u, 0xA2u, 0xA3u, 0xA4u, 0xA5u})
        EXPECT_EQ(capture.Take(modifier), 0) << modifier;
    EXPECT_EQ(capture.Take(0x5B), 0x5B);  // the Windows key is a key of its own
    // Stopping with another target leaves the keyboard key capture running.
    capture.Stop(KeyCapture::Target::FireKey);
    EXPECT_TRUE(capture.IsActive()) << "only the capturing edit ends its capture";
    capture.Stop(KeyCapture::Target::KeyboardKey);
    EXPECT_EQ(capture.Take('A'), 0);

    // Rapid fire repeats modifiers too, as the left keys the mouse sends.
    capture.Start(KeyCapture::Target::FireKey);
    // With the fire key target, the generic Shift, Control and Alt codes become their left
    // variants 0xA0, 0xA2 and 0xA4, a right Alt stays 0xA5, and a code above the byte range gives
    // 0.
    EXPECT_EQ(capture.Take(0x10), 0xA0);
    EXPECT_EQ(capture.Take(0x11), 0xA2);
    EXPECT_EQ(capture.Take(0x12), 0xA4);
    EXPECT_EQ(capture.Take(0xA5), 0xA5);
    EXPECT_EQ(capture.Take(0x1234), 0);
}

// The labels are checked in English and read from the built program folder; TearDown clears the
// folder override so that later tests do not see it.
class ButtonTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLanguageId(kLanguageEnglish);
        Orv::SetProgramFolderForTesting(Orv::FromUtf8(test::BuiltProgramFolder() + "/"));
    }
    void TearDown() override { Orv::SetProgramFolderForTesting(L""); }
    test::ScopedProgramFolder folder{test::BuiltProgramFolder()};
};

TEST_F(ButtonTextsTest, KeyboardKeyTextJoinsModifiersAsTheLabelsAlwaysHave) {
    // The modifiers come out in the order Shift, Ctrl, Win, Alt, whatever bits are passed. The
    // last one is joined to the key by " + " and the others by "+ ", and with no key the modifiers
    // stand alone.
    EXPECT_EQ(KeyboardKeyText(kModShift | kModAlt, L"A"), L"Shift+ Alt + A");
    EXPECT_EQ(KeyboardKeyText(kModCtrl | kModShift | kModWin | kModAlt, L"F5"),
              L"Shift+ Ctrl+ Win+ Alt + F5");
    EXPECT_EQ(KeyboardKeyText(kModCtrl, L""), L"Ctrl");
    EXPECT_EQ(KeyboardKeyText(0, L"Esc"), L"Esc");
}

// The same row is reused with its type and value changed. The listed pairs get a fixed caption,
// and every other pair shows the stored text "stored".
TEST_F(ButtonTextsTest, LabelsTakeTheFixedCaptionsAndKeepTheRest) {
    KeyAssignmentRecord row = Row(1, 1, 4);
    row.macroText = L"stored";
    const struct {
        int type, value;
        const wchar_t* label;
    } cases[] = {
        {1, 4, L"Double click"},   {1, 11, L"stored"}, {3, 1, L"Media player"}, {3, 9, L"stored"},
        {8, 0x402, L"Rapid fire"}, {9, 10, L"Paste"},  {9, 11, L"Cut"},         {9, 12, L"stored"},
        {10, 1, L"Disabled"},      {2, 4, L"stored"},  {5, 6, L"stored"},       {7, 1, L"stored"},
    };
    for (const auto& c : cases) {
        row.macroType = c.type;
        row.macroValue = c.value;
        EXPECT_EQ(DescribeAssignment(row), c.label) << c.type << "/" << c.value;
    }
    // With type 4 the stored macro name is shown: "Custom 3" is shown as "Macro 3" and the escaped
    // name followed by 7 as "Macro7", while "Jump" and the shorter "Custo" are kept as they are.
    row.macroType = 4;
    for (const auto& [stored, shown] : {std::pair{L"Custom 3", L"Macro 3"},
                                        {L"\u81EA\u5B9A\u4E49"
                                         L"7",
                                         L"Macro7"},
                                        {L"Jump", L"Jump"},
                                        {L"Custo", L"Custo"}}) {
        row.macroText = stored;
        EXPECT_EQ(DescribeAssignment(row), shown);
    }
}

}  // namespace
}  // namespace vantrel
