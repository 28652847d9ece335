// The button page in the real window over the stand-in mouse: every change is stored as the button's row
// of the active profile and reaches the mouse's button slots through the worker.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "orv/MButton.h"
#include "orv/MComboBox.h"
#include "orv/MEdit.h"
#include "orv/Messages.h"
#include "orv/MouseCtrl.h"
#include "orv/NumberEdit.h"
#include "support/MacroAreaFill.h"
#include "support/PagesFixture.h"
#include "ui/ButtonPage.h"
#include "ui/ControlIds.h"

namespace vantrel {
namespace {

using namespace Orv;
using Slot = std::array<std::uint8_t, 4>;
using P = ButtonPage;

class ButtonPageTest : public test::PagesFixture {
protected:
    MouseCtrl* Labels() { return Get<MouseCtrl>(P::kButtons); }
    // The label of a button as the picture shows it.
    std::wstring Label(int keyCode) {
        // Labels are searched by key value and not by position; "<no label>" makes a missing
        // button show up in the failure.
        MouseCtrl* labels = Labels();
        for (int i = 0; i < labels->GetItemCount(); ++i)
            if (labels->GetItemKeyValue(i) == keyCode) return labels->GetItemText(i);
        return L"<no label>";
    }
    // Clicks a button's label.
    void Select(int keyCode) {
        // The item is selected first and then the click is notified, which is what the page
        // handles on a user click.
        MouseCtrl* labels = Labels();
        for (int i = 0; i < labels->GetItemCount(); ++i) {
            if (labels->GetItemKeyValue(i) != keyCode) continue;
            labels->SetSelectItem(i);
            Notify(P::kButtons, NOTIFY_CLICK, WParam(i));
            return;
        }
        ADD_FAILURE() << "no label for button " << keyCode;
    }
    void Choose(unsigned id, long data) {
        // The ASSERT returns from this helper only, but it still marks the test as failed when the
        // combo lacks the item.
        auto* combo = Get<MComboBox>(id);
        ASSERT_GE(combo->FindData(data), 0) << id << " has no item " << data;
        combo->SelectData(data);
        Notify(id, NOTIFY_CLICK);
    }
    void SetText(unsigned id, const wchar_t* text) { Get<MEdit>(id)->SetTitle(text); }
    std::wstring Text(unsigned id) { return Get<MEdit>(id)->GetEditText(); }
    // Typed into the focused edit.
    void Type(const wchar_t* text) {
        // Each character is posted as a Char message, and Drain makes sure they are all handled
        // before the next check.
        for (const wchar_t* c = text; *c; ++c) window->PostMessageW(Msg::Char, WParam(*c));
        OrvTest::Drain();
    }
    // A key pressed on the keyboard while the window has the focus.
    void PressKey(unsigned virtualKey) {
        // Down and up are both posted and drained, as a single key press.
        window->PostMessageW(Msg::KeyDown, virtualKey, 1);
        window->PostMessageW(Msg::KeyUp, virtualKey, 1);
        OrvTest::Drain();
    }
    void Focus(unsigned id) {
        // The focus is set directly through the paint manager, with no click.
        window->GetPaintManager().SetFocusControl(window->GetPaintManager().GetControl(id));
    }

    std::vector<KeyAssignmentRecord> Rows() {
        std::vector<KeyAssignmentRecord> rows;
        // Per TablesTest, ListKeyAssignments returns only the layer-0 rows of the profile.
        store().ListKeyAssignments(Profile(), rows);
        return rows;
    }
    Slot SlotOf(int keyCode) { return standIn->State().buttons[std::size_t(keyCode)]; }
    int LeftClickBoxes() {
        int n = 0;
        // Counts the questions asked that equal {222, 223, 0}, the one the left-click tests expect
        // on a refusal.
        for (const Question& q : asked) n += q == Question{222, 223, 0};
        return n;
    }
};

TEST_F(ButtonPageTest, ShowsTheModelsButtonsWithTheirFactoryFunctions) {
    // The model has six buttons, and the editor opens on button 1.
    ASSERT_EQ(Labels()->GetItemCount(), 6);
    EXPECT_EQ(Label(0), L"Left click");
    EXPECT_EQ(Label(3), L"Forward");
    EXPECT_EQ(Label(5), L"DPI cycle");
    EXPECT_EQ(Labels()->GetItemKeyValue(Labels()->GetSelectItem()), 1) << "the editor starts on button 1";
    // A button without a row shows its factory function chosen: the forward button is the mouse's
    // fifth button (value 5), as its factory slot 10 10 00 00 says.
    Select(3);
    EXPECT_EQ(Get<MComboBox>(P::kTypeSelector)->GetCurData(), 1);
    EXPECT_EQ(Get<MComboBox>(P::kFunctionSelector)->GetCurData(), 5);
    Select(5);
    EXPECT_EQ(Get<MComboBox>(P::kTypeSelector)->GetCurData(), 5);
    EXPECT_EQ(Get<MComboBox>(P::kFunctionSelector)->GetCurData(), 5);
}

// The cases run in order on the same page, so earlier changes stay in place. Button 1 is first a
// media key and later rapid fire on a key, and "scroll up" gives button 2 the left click before
// button 0 leaves it. Each case expects a stored row, a slot and a label. Worked from the table,
// rapid fire on button 5 stores 0x402 with interval 30 and count 5, and the slot carries 0x02,
// 0x05 and 0x1E (30).
TEST_F(ButtonPageTest, EachChangeIsStoredAndReachesTheMouse) {
    const struct {
        const char* name;
        int key;
        std::function<void()> act;
        KeyAssignmentRecord row;  // type, values and text as stored
        Slot slot;
    } cases[] = {
        {"media key",
         1,
         [&] { Choose(P::kTypeSelector, 3), Choose(P::kFunctionSelector, 2); },
         {.macroType = 3, .macroValue = 2, .macroText = L"Play/Pause"},
         {0x30, 0xCD, 0x00, 0x00}},
        {"DPI up",
         2,
         [&] { Choose(P::kTypeSelector, 5), Choose(P::kFunctionSelector, 6); },
         {.macroType = 5, .macroValue = 6, .macroText = L"DPI up"},
         {0x12, 0x06, 0x00, 0x00}},
        {"copy",
         3,
         [&] { Choose(P::kTypeSelector, 9), Choose(P::kFunctionSelector, 9); },
         {.macroType = 9, .macroValue = 9, .macroText = L"Copy"},
         {0x20, 0x01, 0x06, 0x00}},
        {"scroll up",
         0,
         [&] {
             // The comma operator runs the calls left to right.
             Select(2), Choose(P::kTypeSelector, 1), Choose(P::kFunctionSelector, 1);  // left click elsewhere
             Select(0), Choose(P::kTypeSelector, 1), Choose(P::kFunctionSelector, 9);
         },
         {.macroType = 1, .macroValue = 9, .macroText = L"Scroll up"},
         {0x10, 0x00, 0x01, 0x00}},
        {"keyboard key with Shift and Alt",
         4,
         [&] {
             Choose(P::kTypeSelector, 2);  // the key edit takes the next key
             PressKey('A');
             Get<MButton3>(P::kShift)->SetCheck(1);
             Get<MButton3>(P::kAlt)->SetCheck(1);
             Notify(P::kApplyKey);
         },
         {.macroType = 2, .macroValue = 0x04, .macroValue2 = 6, .macroText = L"Shift+ Alt + A"},
         {0x20, 0x06, 0x04, 0x00}},
        {"rapid fire on a mouse button",
         5,
         [&] {
             Choose(P::kTypeSelector, 8), Choose(P::kFireSource, 1), Choose(P::kFireButton, 2);
             SetText(P::kCountEdit, L"5"), SetText(P::kIntervalEdit, L"30");
             Notify(P::kApplyFire);
         },
         {.macroType = 8,
          .macroValue = 0x402,
          .macroValue2 = 30,
          .macroValue3 = 5,
          .macroText = L"Rapid fire"},
         {0x70, 0x02, 0x05, 0x1E}},
        {"rapid fire on a key",
         1,
         [&] {
             Choose(P::kTypeSelector, 8), Choose(P::kFireSource, 2);
             Focus(P::kFireKeyEdit), PressKey('A'), Focus(P::kCountEdit);
             SetText(P::kCountEdit, L"3"), SetText(P::kIntervalEdit, L"20");
             Notify(P::kApplyFire);
         },
         {.macroType = 8,
          .macroValue = 0x841,
          .macroValue2 = 20,
          .macroValue3 = 3,
          .macroText = L"Rapid fire"},
         {0x71, 0x04, 0x03, 0x14}},
        {"disabled at once",
         3,
         [&] { Choose(P::kTypeSelector, 10); },
         {.macroType = 10, .macroValue = 1, .macroText = L"Disabled"},
         {0x13, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.key);
        c.act();
        Settle();
        KeyAssignmentRecord row;
        ASSERT_TRUE(store().GetKeyAssignment(Profile(), c.key, row));
        // Only layer, type, the three values and the text are compared, not id, profile or layout
        // fields.
        EXPECT_EQ(std::tie(row.layer, row.macroType, row.macroValue, row.macroValue2, row.macroValue3,
                           row.macroText),
                  std::tie(c.row.layer, c.row.macroType, c.row.macroValue, c.row.macroValue2,
                           c.row.macroValue3, c.row.macroText));
        EXPECT_EQ(SlotOf(c.key), c.slot);
        EXPECT_EQ(Label(c.key), c.row.macroText);
    }
    // No case was refused, since button 0 gave up its left click only after button 2 took one.
    EXPECT_EQ(LeftClickBoxes(), 0);
    // Selecting a button again shows its row in the editor.
    Select(4);
    // Shift+Alt was stored as value2 6 for key 0x04, and the editor rebuilds key A with both
    // toggles set.
    EXPECT_EQ(Get<MComboBox>(P::kTypeSelector)->GetCurData(), 2);
    EXPECT_EQ(Text(P::kKeyEdit), L"A");
    EXPECT_EQ(Get<MButton3>(P::kShift)->GetCheck() + Get<MButton3>(P::kAlt)->GetCheck(), 2);
    EXPECT_EQ(Get<MButton3>(P::kCtrl)->GetCheck() + Get<MButton3>(P::kWin)->GetCheck(), 0);
    Select(5);
    EXPECT_EQ(Get<MComboBox>(P::kFireButton)->GetCurData(), 2);
    EXPECT_EQ(Text(P::kCountEdit), L"5");
    EXPECT_EQ(Text(P::kIntervalEdit), L"30");
    // Button 1's latest row is the rapid fire on a key, so the fire source is 2 and the key is A.
    Select(1);
    EXPECT_EQ(Get<MComboBox>(P::kFireSource)->GetCurData(), 2);
    EXPECT_EQ(Text(P::kFireKeyEdit), L"A");
}

TEST_F(ButtonPageTest, AMacroIsNamedAsTheListsNameIt) {
    // The stored name "Custom 1" is listed and labelled "Macro 1", the same renaming
    // DescribeAssignment applies. The slot is 0x60, 0x00, then the macro's play times and play
    // type.
    const int id = test::AddKeyMacro(store(), L"Custom 1", 2);
    ASSERT_GT(id, 0);
    MacroRecord macro;
    ASSERT_TRUE(store().GetMacro(id, macro));
    Select(2);
    Choose(P::kTypeSelector, 4);
    EXPECT_EQ(Get<MComboBox>(P::kFunctionSelector)->GetItemText(0), L"Macro 1");
    Choose(P::kFunctionSelector, id);
    Settle();
    KeyAssignmentRecord row;
    ASSERT_TRUE(store().GetKeyAssignment(Profile(), 2, row));
    EXPECT_EQ(row.macroType, 4);
    EXPECT_EQ(row.macroValue, id);
    EXPECT_EQ(Label(2), L"Macro 1");
    EXPECT_EQ(SlotOf(2), (Slot{0x60, 0x00, std::uint8_t(macro.playTimes), std::uint8_t(macro.playType)}));
}

// Each of the four refused actions must ask the left-click question once and leave the rows, the
// slot, the label and the editor showing the left click.
TEST_F(ButtonPageTest, NoChangeTakesTheLastLeftClick) {
    const Slot left{0x10, 0x01, 0x00, 0x00};
    const struct {
        const char* name;
        std::function<void()> act;
    } refused[] = {
        {"function", [&] { Choose(P::kTypeSelector, 1), Choose(P::kFunctionSelector, 2); }},
        {"disabled", [&] { Choose(P::kTypeSelector, 10); }},
        {"keyboard key", [&] { Choose(P::kTypeSelector, 2), PressKey('A'), Notify(P::kApplyKey); }},
        {"rapid fire", [&] { Choose(P::kTypeSelector, 8), Notify(P::kApplyFire); }},
    };
    // First the factory left button, then a stored left click on another button once the left button
    // does something else.
    for (int key : {0, 2}) {
        // Button 2 takes the left click and button 0 moves to function 3, so button 2 now holds
        // the only left click.
        if (key == 2) {
            Select(2), Choose(P::kTypeSelector, 1), Choose(P::kFunctionSelector, 1);
            Select(0), Choose(P::kTypeSelector, 1), Choose(P::kFunctionSelector, 3);
            Settle();
        }
        const std::vector<KeyAssignmentRecord> before = Rows();
        for (const auto& c : refused) {
            SCOPED_TRACE(std::string(c.name) + " on button " + std::to_string(key));
            // Cleared per case, so that LeftClickBoxes counts only this case's question.
            asked.clear();
            Select(key);
            c.act();
            Settle();
            EXPECT_EQ(LeftClickBoxes(), 1);
            EXPECT_EQ(Rows(), before);
            EXPECT_EQ(SlotOf(key), left);
            EXPECT_EQ(Label(key), L"Left click");
            // The editor shows what the button still does.
            EXPECT_EQ(Get<MComboBox>(P::kTypeSelector)->GetCurData(), 1);
            EXPECT_EQ(Get<MComboBox>(P::kFunctionSelector)->GetCurData(), 1);
        }
    }
    // Restoring the button that was given the left click would take it too.
    answer = 1;
    asked.clear();
    const std::vector<KeyAssignmentRecord> before = Rows();
    Select(2);
    Notify(P::kResetButton);
    Settle();
    // Even with answer 1, only the left-click question is asked and nothing is restored.
    EXPECT_EQ(asked, (std::vector<Question>{{222, 223, 0}}));
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(SlotOf(2), left);
    // Restoring the left button brings its left click back; then the other may go.
    Select(0);
    // Resetting button 0 gives the left click back to it, and only after that may button 2 be
    // disabled (slot 0x13).
    Notify(P::kResetButton);
    Select(2), Choose(P::kTypeSelector, 10);
    Settle();
    EXPECT_EQ(SlotOf(0), left);
    EXPECT_EQ(SlotOf(2), (Slot{0x13, 0, 0, 0}));
}

TEST_F(ButtonPageTest, DeclinedRestoresChangeNothing) {
    // Two rows are made: button 1 disabled and button 3 set to media function 8, which shows as
    // "Mute".
    Select(1), Choose(P::kTypeSelector, 10);
    Select(3), Choose(P::kTypeSelector, 3), Choose(P::kFunctionSelector, 8);
    Settle();
    const std::vector<KeyAssignmentRecord> before = Rows();
    ASSERT_EQ(before.size(), 2u);
    for (int refusal : {0, 2}) {
        answer = refusal;
        Select(1);
        Notify(P::kResetButton);
        Notify(P::kResetAll);
        Settle();
        EXPECT_EQ(Rows(), before) << refusal;
        EXPECT_EQ(Label(1), L"Disabled");
        EXPECT_EQ(Label(3), L"Mute");
    }
    EXPECT_EQ(asked, (std::vector<Question>{{220, 120, 4}, {220, 121, 4}, {220, 120, 4}, {220, 121, 4}}));

    // Answer 1 accepts. Button 1 goes back to right click, then resetting all removes button 3's
    // row too.
    answer = 1;
    Select(1);
    Notify(P::kResetButton);
    Settle();
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Label(1), L"Right click");
    EXPECT_EQ(SlotOf(1), (Slot{0x10, 0x02, 0x00, 0x00}));
    Notify(P::kResetAll);
    Settle();
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Label(3), L"Forward");
    EXPECT_EQ(SlotOf(3), (Slot{0x10, 0x10, 0x00, 0x00}));
}

TEST_F(ButtonPageTest, TypedNumbersTakeEffectWhenTheEditEnds) {
    const struct {
        unsigned id;
        const wchar_t* typed;
        const wchar_t* shown;
    } cases[] = {
        {P::kCountEdit, L"300", L"255"},  {P::kCountEdit, L"0", L"1"},      {P::kIntervalEdit, L"x", L"1"},
        {P::kIntervalEdit, L"42", L"42"}, {P::kResponseTime, L"25", L"20"}, {P::kResponseTime, L"99", L"20"},
        {P::kResponseTime, L"12", L"12"},
    };
    // Rapid fire on button 1 shows the count and interval edits.
    Select(1), Choose(P::kTypeSelector, 8);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + Orv::ToUtf8(c.typed));
        Focus(c.id);
        // The response time is a NumberEdit and the others are MEdits, so each is cleared and read
        // through its own type.
        if (c.id == P::kResponseTime)
            Get<NumberEdit>(c.id)->SetEditText(L"");
        else
            Get<MEdit>(c.id)->SetEditText(L"");
        Type(c.typed);
        // The typed value is applied only when the focus leaves the edit: 300 shows 255, 0 shows
        // 1, "x" shows 1, and 25 or 99 show 20 for the response time.
        Focus(P::kTypeSelector);  // the edit loses the focus
        Settle();
        EXPECT_EQ(c.id == P::kResponseTime ? Get<NumberEdit>(c.id)->GetEditText() : Text(c.id), c.shown);
        if (c.id == P::kResponseTime) {
            // An accepted response time is also stored under button_respondtime and sent to the
            // mouse.
            EXPECT_EQ(Stored(L"button_respondtime"), c.shown);
            EXPECT_EQ(std::to_wstring(standIn->State().performance.responseTime), c.shown);
        }
    }
    // Enter ends the edit as well.
    Focus(P::kCountEdit);
    Get<MEdit>(P::kCountEdit)->SetEditText(L"");
    Type(L"999");
    // While the edit still has the focus, 999 stays unclamped; Enter then shows 255.
    EXPECT_EQ(Text(P::kCountEdit), L"999");
    PressKey(Vk::Return);
    EXPECT_EQ(Text(P::kCountEdit), L"255");
}

TEST_F(ButtonPageTest, KeyCaptureReadsTheWindowsKeysOnlyWhileItsEditHasTheFocus) {
    // The capture takes B and F5, and ignores Shift and a typed character. Nothing is taken after
    // the focus moves away, after the window is deactivated or while another tab is shown.
    // Applying key D stores 0x07.
    Select(4);
    Choose(P::kTypeSelector, 2);
    PressKey('B');
    EXPECT_EQ(Text(P::kKeyEdit), L"B");
    PressKey(Vk::Shift);  // modifiers come from the toggles
    window->PostMessageW(Msg::Char, L'x');
    OrvTest::Drain();
    EXPECT_EQ(Text(P::kKeyEdit), L"B");
    PressKey(Vk::F1 + 4);
    EXPECT_EQ(Text(P::kKeyEdit), L"F5");

    Focus(P::kTypeSelector);
    PressKey('C');
    EXPECT_EQ(Text(P::kKeyEdit), L"F5") << "nothing is captured once the edit lost the focus";
    Focus(P::kKeyEdit);
    PressKey('D');
    EXPECT_EQ(Text(P::kKeyEdit), L"D");
    // Activate with wParam 0 tells the window it lost activation.
    window->SendMessageW(Msg::Activate, 0);
    PressKey('E');
    EXPECT_EQ(Text(P::kKeyEdit), L"D") << "nothing is captured once the window lost the focus";
    Focus(P::kKeyEdit);
    Notify(ids::kTabs, NOTIFY_CLICK, 2);  // the DPI page
    PressKey('F');
    Notify(ids::kTabs, NOTIFY_CLICK, 1);
    EXPECT_EQ(Text(P::kKeyEdit), L"D") << "nothing is captured while the page is hidden";

    Notify(P::kApplyKey);
    Settle();
    KeyAssignmentRecord row;
    ASSERT_TRUE(store().GetKeyAssignment(Profile(), 4, row));
    EXPECT_EQ(row.macroValue, 0x07);
    EXPECT_EQ(SlotOf(4), (Slot{0x20, 0x00, 0x07, 0x00}));
}

TEST_F(ButtonPageTest, AKeyTypedWithModifiersHeldGivesTheTogglesThoseModifiers) {
    // Holding left Ctrl (0xA2) and left Shift (0xA0) around K sets the toggles, giving value2 1 |
    // 2. The slot carries that as 0x03, followed by K as 0x0E.
    Select(4);
    Choose(P::kTypeSelector, 2);
    // Ctrl+Shift+K as the keyboard sends it: the modifiers go down first and come up last.
    for (unsigned key : {0xA2u, 0xA0u, unsigned('K')}) window->PostMessageW(Msg::KeyDown, key, 1);
    for (unsigned key : {unsigned('K'), 0xA0u, 0xA2u}) window->PostMessageW(Msg::KeyUp, key, 1);
    OrvTest::Drain();
    EXPECT_EQ(Text(P::kKeyEdit), L"K");
    Notify(P::kApplyKey);
    Settle();
    KeyAssignmentRecord row;
    ASSERT_TRUE(store().GetKeyAssignment(Profile(), 4, row));
    EXPECT_EQ(row.macroValue2, 1 | 2);
    EXPECT_EQ(SlotOf(4), (Slot{0x20, 0x03, 0x0E, 0x00}));
}

TEST_F(ButtonPageTest, AKeyTheMouseCannotSendIsRefused) {
    // Applying with no key, with Clear (0x0C), and rapid fire on Clear each ask {224, 133, 0}. No
    // row is stored, and button 4 keeps its factory slot 0x10, 0x08.
    Select(4);
    Choose(P::kTypeSelector, 2);
    Notify(P::kApplyKey);  // nothing pressed yet
    PressKey(0x0C);        // Clear: no key of the mouse's
    Notify(P::kApplyKey);
    Choose(P::kTypeSelector, 8), Choose(P::kFireSource, 2);
    Focus(P::kFireKeyEdit), PressKey(0x0C);
    Notify(P::kApplyFire);
    Settle();
    EXPECT_EQ(asked, (std::vector<Question>{{224, 133, 0}, {224, 133, 0}, {224, 133, 0}}));
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(SlotOf(4), (Slot{0x10, 0x08, 0x00, 0x00}));
}

TEST_F(ButtonPageTest, AnotherProfileShowsItsOwnButtons) {
    // Button 1 of the first profile is disabled and button 3 is selected before the switch.
    const int first = Profile();
    std::vector<ProfileRecord> profiles;
    store().LoadProfiles(profiles);
    ASSERT_GE(profiles.size(), 2u);
    // Takes whichever of the first two profiles is not the active one.
    const int other = profiles[0].profile == first ? profiles[1].profile : profiles[0].profile;
    Select(1), Choose(P::kTypeSelector, 10);
    Select(3);
    Settle();

    // Through the profile selector: the worker loads the other profile and sends its buttons.
    Choose(ids::kProfileSelector, other);
    Settle();
    EXPECT_EQ(Profile(), other);
    EXPECT_EQ(Label(1), L"Right click");
    EXPECT_EQ(SlotOf(1), (Slot{0x10, 0x02, 0x00, 0x00}));
    // After the switch the editor is back on button 1, showing the other profile's factory right
    // click (function 2).
    EXPECT_EQ(Labels()->GetItemKeyValue(Labels()->GetSelectItem()), 1);
    EXPECT_EQ(Get<MComboBox>(P::kFunctionSelector)->GetCurData(), 2);

    // The store's active profile changed behind the window's back, then the page reloaded.
    store().SetActiveProfile(first);
    // The profiles page is refreshed before the buttons page, and the buttons page then shows the
    // first profile's disabled button 1.
    window->RefreshPage(DevicePage::Profiles);
    window->RefreshPage(DevicePage::Buttons);
    EXPECT_EQ(Label(1), L"Disabled");
}

}  // namespace
}  // namespace vantrel
