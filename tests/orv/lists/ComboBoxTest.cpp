/*
 * Drives the combo box through its item operations and through a real dialog, where mouse and key
 * input open its drop-down, pick entries and close it again. ComboDialog builds the page and
 * records the index carried by each click notification the combo sends. The tests then check
 * several things: the drop-down's size and place, which selections are kept, and that the combo
 * can be removed while open or from inside its own notification. They also check the check-state
 * group of MComboBox2 and which list classes the factory can make by name, in which scope.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "orv/ColorCombo.h"
#include "orv/ComboBoxList.h"
#include "orv/ComboBoxWnd.h"
#include "orv/ControlFactory.h"
#include "orv/MButton.h"
#include "orv/MComboBox.h"
#include "orv/MPanel.h"
#include "orv/MScroll.h"
#include "orv/Notify.h"
#include "orv/Popup.h"
#include "orv/paint/PaintTestSupport.h"

namespace OrvPaintTest {
namespace {

// Control id of the combo in every ComboDialog; the notification filter compares against it.
constexpr unsigned kCombo = 30;
// The field is 200 wide and 32 high, so the drop-down is expected at 200 wide, starting at screen
// y 20 + 32 + 2 below the dialog's client origin.
constexpr CRect kField(20, 20, 220, 52);

// The centre of row k of the drop-down's list, in the drop-down's client: the list sits 6 pixels down.
CPoint Row(int k) {
    // The added 15 lands mid-row for 30-pixel rows, the height the drop-down test expects; row 2
    // is then at y 6 + 60 + 15 = 81.
    return CPoint(60, 6 + k * CComboBoxList::kRowHeight + 15);
}

// A dialog with one combo box of `count` entries, recording the index every notification carries.
struct ComboDialog : PaintDialog {
    explicit ComboDialog(int count) {
        // The dialog is made before the combo is added, so the control gets a live parent window.
        Make();
        auto combo = std::make_unique<MComboBox>(this, kCombo, kField);
        box = combo.get();
        GetPaintManager().AddControl(MadeControl{std::move(combo), box}, CONTROL_KIND_CONTROL);
        // Entry i carries data 100 + i, so the data never equals the index.
        for (int i = 0; i < count; ++i) box->AddItem((L"Entry " + std::to_wstring(i)).c_str(), long(100 + i));
        // The index is pushed before `then` runs, so a handler that removes the combo still leaves
        // the choice recorded.
        onNotify = [this](unsigned id, unsigned code, WParam wParam) {
            if (id == kCombo && code == NOTIFY_CLICK) chosen.push_back(int(wParam));
            // Runs after every notification, not only the combo's clicks.
            if (then) then();
        };
    }
    MComboBox* box = nullptr;
    std::vector<int> chosen;
    std::function<void()> then;
};

using ComboBoxTest = PaintTest;

// Built with no parent window, so only the item bookkeeping is exercised. Failures return 0 or -1,
// and successes 1 or an index.
TEST(ComboBoxOperations, EntriesIndexesAndTheShownSelection) {
    MComboBox combo(nullptr, kCombo, kField);
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(combo.DeleteItem(-1), 0);  // removes nothing, so it is no success
    EXPECT_EQ(combo.SetItemData(-1, 5), 0);
    EXPECT_EQ(combo.GetItemText(-1), L"");
    EXPECT_EQ(combo.SetCurSel(0), 0);
    for (const wchar_t* text : {L"A", L"B", L"C"}) combo.AddItem(text, long(text[0]));
    // After A, B, C the list is Z, A, B, C. The 3 returned is one less than the new count, not the
    // position 0.
    EXPECT_EQ(combo.InsertItem(0, L"Z", 90), 3);
    EXPECT_EQ(combo.GetItemText(0), L"Z");
    // With four entries, both position 5 and -2 are refused.
    EXPECT_EQ(combo.InsertItem(5, L"far", 0), -1);
    EXPECT_EQ(combo.InsertItem(-2, L"far", 0), -1);

    EXPECT_EQ(combo.SetCurSel(2), 1);
    EXPECT_EQ(combo.GetTitle(), L"B");
    EXPECT_EQ(combo.GetCurData(), long('B'));
    // Data no entry has is refused and leaves the selection on B.
    EXPECT_EQ(combo.SelectData(12345), 0);
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(combo.SetItemText(2, L"Bee"), 1);
    EXPECT_EQ(combo.GetTitle(), L"Bee");

    EXPECT_EQ(combo.InsertItem(0, L"Y", 0), 4);  // before the selection: it follows its entry
    EXPECT_EQ(combo.GetCurSel(), 3);
    EXPECT_EQ(combo.DeleteItem(0), 1);
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(combo.GetTitle(), L"Bee");
    EXPECT_EQ(combo.DeleteItem(2), 1);  // the selected entry goes, and with it the selection and the text
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(combo.GetTitle(), L"");
    EXPECT_EQ(combo.GetCurData(), 0);

    EXPECT_EQ(combo.SelectData(long('C')), 1);
    // Clearing the selection counts as success, while selecting 0 in the empty combo above
    // returned 0.
    EXPECT_EQ(combo.SetCurSel(-1), 1);
    EXPECT_EQ(combo.GetTitle(), L"");
    EXPECT_EQ(combo.GetCurData(), 0);
    // Only a success result is checked here, followed by an empty count.
    EXPECT_EQ(combo.DelAllItems(), 1);
    EXPECT_EQ(combo.GetCount(), 0);
}

TEST_F(ComboBoxTest, OpeningShowsAtMostTenRowsAndAChoiceSelectsNotifiesAndCloses) {
    // 0 and 10 entries fit; 11 exceeds the ten visible rows and needs the scroll bar.
    for (int count : {0, 10, 11}) {
        SCOPED_TRACE(count);
        ComboDialog dialog(count);
        Click(dialog, kField.CenterPoint());
        ASSERT_TRUE(dialog.box->IsDropped());
        CComboBoxWnd* drop = dialog.box->GetDropDown();
        EXPECT_EQ(TopPopup(), drop->GetSafeHwnd());
        const CRect r = drop->GetWindowRect();
        // Worked: 0 entries give 12, 10 give 312, and 11 also give 312 because the rows are capped
        // at ten.
        EXPECT_EQ(r.Height(), std::min(count, 10) * 30 + 12);
        EXPECT_EQ(r.Width(), kField.Width());
        // The drop-down opens 2 pixels below the field's bottom edge, in screen coordinates.
        EXPECT_EQ(r.top, dialog.ClientToScreen(kField.TopLeft()).y + kField.Height() + 2);
        EXPECT_EQ(drop->GetList()->GetScrollVertical()->IsVisible() != 0, count > 10);
        if (count == 0) {
            ClickIn(drop->GetSafeHwnd(), Row(0));  // nothing to choose in an empty list
            EXPECT_TRUE(dialog.chosen.empty());
            continue;
        }
        // Picking row 2 both chooses it and closes the drop-down, leaving no popup open.
        ClickIn(drop->GetSafeHwnd(), Row(2));
        EXPECT_FALSE(dialog.box->IsDropped());
        EXPECT_EQ(OpenPopupCount(), 0u);
        EXPECT_EQ(dialog.chosen, std::vector<int>{2});
        EXPECT_EQ(dialog.box->GetTitle(), L"Entry 2");

        // Choosing the selected entry again still tells the page.
        Click(dialog, kField.CenterPoint());
        // The drop-down is fetched again after reopening rather than reusing `drop` from the first
        // opening.
        ClickIn(dialog.box->GetDropDown()->GetSafeHwnd(), Row(2));
        EXPECT_EQ(dialog.chosen, (std::vector<int>{2, 2}));
    }
}

TEST_F(ComboBoxTest, APressOutsideOrOnTheFieldClosesWithoutChoosingOrReopening) {
    ComboDialog dialog(3);
    Click(dialog, kField.CenterPoint());
    ASSERT_TRUE(dialog.box->IsDropped());
    // A point outside the field and outside the drop-down.
    Click(dialog, CPoint(300, 200));
    EXPECT_FALSE(dialog.box->IsDropped());
    EXPECT_EQ(OpenPopupCount(), 0u);

    Click(dialog, kField.CenterPoint());
    ASSERT_TRUE(dialog.box->IsDropped());
    Click(dialog, kField.CenterPoint());  // the press that closes it is swallowed, release and all
    EXPECT_FALSE(dialog.box->IsDropped());
    EXPECT_EQ(OpenPopupCount(), 0u);
    EXPECT_TRUE(dialog.chosen.empty());
    // Neither way of closing changes the selection, which is still none.
    EXPECT_EQ(dialog.box->GetCurSel(), -1);
}

// Three ways the combo can go while its drop-down exists; each must leave no popup open.
TEST_F(ComboBoxTest, AComboDeletedFromItsOwnNotificationOrWhileOpenIsSafe) {
    {
        ComboDialog dialog(4);
        // Removes the combo from inside its own click notification, while the drop-down's click is
        // still being handled.
        dialog.then = [&] { dialog.GetPaintManager().RemoveControl(dialog.box); };
        Click(dialog, kField.CenterPoint());
        ClickIn(dialog.box->GetDropDown()->GetSafeHwnd(), Row(1));
        // The choice was recorded before removal, by the order of steps in ComboDialog's handler.
        EXPECT_EQ(dialog.chosen, std::vector<int>{1});
        EXPECT_EQ(dialog.GetPaintManager().GetControl(kCombo), nullptr);
        EXPECT_EQ(OpenPopupCount(), 0u);
    }
    {
        ComboDialog dialog(4);
        Click(dialog, kField.CenterPoint());
        ASSERT_TRUE(dialog.box->IsDropped());
        dialog.GetPaintManager().RemoveControl(dialog.box);  // from outside any handler
        // Drain runs the queued messages so the drop-down's closing is complete before popups are
        // counted.
        OrvTest::Drain();
        EXPECT_EQ(OpenPopupCount(), 0u);
    }
    {
        // The dialog goes with its combo box open.
        auto dialog = std::make_unique<ComboDialog>(4);
        Click(*dialog, kField.CenterPoint());
        ASSERT_TRUE(dialog->box->IsDropped());
        // Destroys the whole dialog, combo and all, while the drop-down is showing.
        dialog.reset();
        OrvTest::Drain();
        EXPECT_EQ(OpenPopupCount(), 0u);
    }
}

// The combo is the dialog's only control, so Tab gives it focus.
TEST_F(ComboBoxTest, TheKeyboardSelectsOpensMovesAndChooses) {
    ComboDialog dialog(5);
    Key(dialog, Msg::KeyDown, Vk::Tab);
    ASSERT_TRUE(dialog.box->IsFocused());
    // While closed, each arrow changes the selection and notifies at once; from no selection, the
    // first Down picks 0.
    Key(dialog, Msg::KeyDown, Vk::Down);
    Key(dialog, Msg::KeyDown, Vk::Down);
    EXPECT_EQ(dialog.chosen, (std::vector<int>{0, 1}));
    Key(dialog, Msg::KeyDown, Vk::Up);
    Key(dialog, Msg::KeyDown, Vk::Up);  // already at the top: nothing more to tell
    EXPECT_EQ(dialog.chosen, (std::vector<int>{0, 1, 0}));

    // Return opens the drop-down, after which the arrows move the hot row and not the selection.
    Key(dialog, Msg::KeyDown, Vk::Return);
    ASSERT_TRUE(dialog.box->IsDropped());
    // The hot row starts at the selection 0, so two Downs make it 2.
    Key(dialog, Msg::KeyDown, Vk::Down);
    Key(dialog, Msg::KeyDown, Vk::Down);
    EXPECT_EQ(dialog.box->GetDropDown()->GetList()->GetHotItem(), 2);
    Key(dialog, Msg::KeyDown, Vk::Return);
    EXPECT_FALSE(dialog.box->IsDropped());
    EXPECT_EQ(dialog.box->GetCurSel(), 2);
    EXPECT_EQ(dialog.chosen.back(), 2);

    // Space opens as well, and Escape closes without changing the selection.
    Key(dialog, Msg::KeyDown, Vk::Space);
    ASSERT_TRUE(dialog.box->IsDropped());
    Key(dialog, Msg::KeyDown, Vk::Escape);
    EXPECT_FALSE(dialog.box->IsDropped());
    EXPECT_EQ(dialog.box->GetCurSel(), 2);
}

// The combo and the button share a check state: checking one unchecks the other.
TEST_F(ComboBoxTest, TheSecondComboJoinsTheMouseFunctionButtonsGroup) {
    PaintDialog dialog;
    dialog.Make();
    auto button = std::make_unique<MButton2>(&dialog, 8, CRect(20, 100, 120, 130));
    MButton2* key = button.get();
    dialog.GetPaintManager().AddControl(MadeControl{std::move(button), key}, CONTROL_KIND_CONTROL);
    auto combo = std::make_unique<MComboBox2>(&dialog, 9, kField);
    MComboBox2* function = combo.get();
    dialog.GetPaintManager().AddControl(MadeControl{std::move(combo), function}, CONTROL_KIND_CONTROL);
    function->AddItem(L"Macro 1", 1);

    key->SetCheck(1);
    // Clicking the combo checks it, unchecks the button and still opens the drop-down.
    Click(dialog, kField.CenterPoint());
    EXPECT_EQ(function->GetCheck(), 1);
    EXPECT_EQ(key->GetCheck(), 0);
    EXPECT_TRUE(function->IsDropped());
    Key(dialog, Msg::KeyDown, Vk::Escape);

    // Checking the button unchecks the combo in turn.
    key->SetCheck(1);
    EXPECT_EQ(function->GetCheck(), 0);
    // SetControlCheck sets the combo's own state only, so the button stays checked.
    function->SetControlCheck(1);  // without touching the group
    EXPECT_EQ(key->GetCheck(), 1);
}

TEST(ListFactory, EveryListClassIsMadeByNameWhereItBelongs) {
    struct Case {
        const wchar_t* name;
        unsigned scope;
    };
    // Each pair is a class name and a scope where the registry must make it; the made control
    // reports that same class name.
    const Case cases[] = {
        {L"MComboBox", FactoryScope::Dialog}, {L"MComboBox", FactoryScope::Panel},
        {L"MComboBox2", FactoryScope::Panel}, {L"MListBox", FactoryScope::Dialog},
        {L"MListBox", FactoryScope::Panel},   {L"DListBox", FactoryScope::Dialog},
        {L"DListBox", FactoryScope::Panel},   {L"CComboBoxList", FactoryScope::Dialog},
    };
    for (const Case& c : cases) {
        ControlArgs args{nullptr, 7, CRect(0, 0, 100, 30), L"", 1, 0};
        MadeControl made = ControlRegistry::Make(c.scope, c.name, args);
        ASSERT_NE(made.control, nullptr);
        EXPECT_EQ(std::wstring(made.control->GetClassNameW()), c.name);
    }
    ControlArgs args{nullptr, 7, CRect(0, 0, 100, 30), L"", 1, 0};
    // CComboBoxList is made only in dialog scope; in panel scope the registry returns no control.
    EXPECT_EQ(ControlRegistry::Make(FactoryScope::Panel, L"CComboBoxList", args).control, nullptr);
    EXPECT_EQ(ControlRegistry::Make(FactoryScope::Dialog, L"CColorCombo", args).control, nullptr);
    EXPECT_TRUE(ControlRegistry::Make(FactoryScope::Dialog, L"CComboBoxList", args).control->IsEnabled());
}

}  // namespace
}  // namespace OrvPaintTest
