#include "orv/MEdit.h"
#include "orv/MPanel.h"
#include "orv/Notify.h"
#include "orv/paint/PaintTestSupport.h"

namespace OrvPaintTest {
namespace {

// Five controls in a row; the hidden and the disabled one are never reached by Tab.
class FocusTest : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        dialog.Make();
        for (unsigned i = 0; i < 5; ++i) {
            c[i] = dialog.Add(i + 1, CRect(10 + 50 * int(i), 10, 50 + 50 * int(i), 40));
            c[i]->SetTabStop(1);
        }
        c[1]->SetVisible(0);
        c[3]->SetEnabled(0);
    }
    PaintManager& manager() { return dialog.GetPaintManager(); }

    PaintDialog dialog;
    EventProbe* c[5] = {};
};

TEST_F(FocusTest, TabAndShiftTabWalkTheVisibleEnabledTabStopsAndWrap) {
    Key(dialog, Msg::KeyDown, Vk::Tab);  // no focus yet: the first one
    EXPECT_EQ(manager().GetFocusControl(), c[0]);
    Key(dialog, Msg::KeyDown, Vk::Tab);
    EXPECT_EQ(manager().GetFocusControl(), c[2]);
    Key(dialog, Msg::KeyDown, Vk::Tab);
    EXPECT_EQ(manager().GetFocusControl(), c[4]);
    Key(dialog, Msg::KeyDown, Vk::Tab);
    EXPECT_EQ(manager().GetFocusControl(), c[0]);

    Key(dialog, Msg::KeyDown, Vk::Shift);
    Key(dialog, Msg::KeyDown, Vk::Tab);  // from the first, back round to the last
    EXPECT_EQ(manager().GetFocusControl(), c[4]);
    Key(dialog, Msg::KeyUp, Vk::Shift);

    // Each move tells the old control it lost the focus and the new one that it has it.
    EXPECT_EQ(c[4]->events, (std::vector<std::string>{"focus", "blur", "focus"}));
    // Ctrl+Tab is no focus move: it reaches the controls as a key.
    Key(dialog, Msg::KeyDown, Vk::Control);
    Key(dialog, Msg::KeyDown, Vk::Tab);
    Key(dialog, Msg::KeyUp, Vk::Control);
    EXPECT_EQ(manager().GetFocusControl(), c[4]);
}

TEST_F(FocusTest, TabFromAControlInsideAnotherContinuesAfterItsTopLevelAncestor) {
    auto owned = std::make_unique<EventProbe>(c[2], 31, CRect(110, 12, 120, 20));
    EventProbe* inner = owned.get();
    c[2]->AddControl(MadeControl{std::move(owned), inner}, CONTROL_KIND_CONTROL);
    manager().SetFocusControl(inner);
    Key(dialog, Msg::KeyDown, Vk::Tab);
    EXPECT_EQ(manager().GetFocusControl(), c[4]);

    // A focus that is in no list at all (already removed) leads nowhere rather than to a stale pointer.
    manager().SetFocusControl(inner);
    c[2]->RemoveControl(inner);
    EXPECT_EQ(manager().GetFocusControl(), nullptr);
    manager().SetFocusControl(nullptr);  // null on both sides is fine
    Key(dialog, Msg::KeyDown, Vk::Tab);
    EXPECT_EQ(manager().GetFocusControl(), c[0]);
}

TEST_F(FocusTest, APressMovesTheFocusAndAPressElsewhereTakesItAway) {
    Click(dialog, {20, 20});
    EXPECT_EQ(manager().GetFocusControl(), c[0]);
    Click(dialog, {300, 200});  // nothing there
    EXPECT_EQ(manager().GetFocusControl(), nullptr);
    EXPECT_EQ(c[0]->events.back(), "blur");
}

// Controls show their focus (and take Space and Enter) only while the keyboard brought it there.
TEST_F(FocusTest, TabShowsTheFocusAndAnyPressHidesIt) {
    EXPECT_FALSE(manager().IsFocusVisible());
    Key(dialog, Msg::KeyDown, Vk::Tab);
    EXPECT_TRUE(manager().IsFocusVisible());
    Input(dialog, Msg::RButtonDown, {300, 200}, MouseKey::Right);
    EXPECT_FALSE(manager().IsFocusVisible());
    Key(dialog, Msg::KeyDown, Vk::Tab);
    Click(dialog, {20, 20});
    EXPECT_FALSE(manager().IsFocusVisible());
    EXPECT_EQ(manager().GetFocusControl(), c[0]);
}

// A field on a page (inside a panel) keeps the focus, and its edit, through presses inside it: only a
// press elsewhere ends the edit.
TEST_F(PaintTest, AFieldInsideAPanelKeepsItsEditThroughPressesInsideIt) {
    PaintDialog dialog;
    dialog.Make();
    auto owned = std::make_unique<MPanel>(&dialog, 60, CRect(0, 0, 300, 200));
    MPanel* page = owned.get();
    dialog.GetPaintManager().AddControl(MadeControl{std::move(owned), page}, CONTROL_KIND_CONTROL);
    auto* edit = dynamic_cast<MEdit*>(page->CreateControl(L"MEdit", 61, CRect(20, 20, 220, 52), L"", 1, 1));
    ASSERT_NE(edit, nullptr);
    edit->SetEditText(L"Profile 1");
    page->CreateControl(L"MEdit", 62, CRect(20, 80, 220, 112), L"", 1, 1);

    const auto seen = [&dialog](unsigned code) {
        return std::count(dialog.notified.begin(), dialog.notified.end(),
                          std::pair<unsigned, unsigned>{61, code});
    };
    Click(dialog, CPoint(60, 36));
    ASSERT_EQ(seen(NOTIFY_EDIT_BEGIN), 1);
    Click(dialog, CPoint(120, 36));  // moving the caret inside the same field
    Click(dialog, CPoint(150, 36));
    EXPECT_EQ(seen(NOTIFY_EDIT_BEGIN), 1);
    EXPECT_EQ(seen(NOTIFY_EDIT_END), 0);
    EXPECT_EQ(dialog.GetPaintManager().GetFocusControl(), edit);

    Click(dialog, CPoint(60, 96));  // the other field on the page takes over
    EXPECT_EQ(seen(NOTIFY_EDIT_END), 1);
    Click(dialog, CPoint(280, 180));  // free space of the page
    EXPECT_NE(dialog.GetPaintManager().GetFocusControl(), edit);
}

}  // namespace
}  // namespace OrvPaintTest
