/*
 * Checks the list boxes, both as plain objects and inside a dialog driven by injected mouse, wheel
 * and key input. The plain-object tests cover selection, data and insertion or removal. They show
 * that refused indexes change nothing and that the selection follows its entry or is cleared with
 * it. The dialog tests cover which row a click hits and the notifications MListBox and DListBox
 * send. They also cover scrolling a 10000-row list by wheel, keys and bar, and removing a list
 * from inside its own notification. WheelDown and AddList are helpers shared by those dialog
 * tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "orv/ListBox.h"
#include "orv/MScroll.h"
#include "orv/Notify.h"
#include "orv/paint/PaintTestSupport.h"

namespace OrvPaintTest {
namespace {

using ListBoxTest = PaintTest;

// One notch toward the user (scrolls down) at a client point.
void WheelDown(PaintDialog& dialog, CPoint p) {
    // Builds a wheel message by hand and injects it, then drains the loop so the scroll is done on
    // return.
    Message m;
    m.window = dialog.GetSafeHwnd();
    m.id = Msg::MouseWheel;
    // The high word holds the signed wheel delta; -120 is one notch toward the user.
    m.wParam = WParam(std::uint16_t(-120)) << 16;
    // The position is given in screen coordinates, converted from the client point.
    const CPoint screen = dialog.ClientToScreen(p);
    m.lParam = MakePointParam(screen.x, screen.y);
    MessageLoop::Current().InjectInput(m);
    OrvTest::Drain();
}

template <class List>
List* AddList(PaintDialog& dialog, unsigned id, CRect rect, int count) {
    // The list is added as a dialog control and then filled; entry i carries data 100 + i.
    auto list = std::make_unique<List>(&dialog, id, rect);
    List* raw = list.get();
    dialog.GetPaintManager().AddControl(MadeControl{std::move(list), raw}, CONTROL_KIND_CONTROL);
    for (int i = 0; i < count; ++i)
        raw->AddString((L"Entry " + std::to_wstring(i)).c_str(), long(100 + i), -1);
    return raw;
}

// -2 and -1 name no entry, and 0 and 1 name none in an empty list; every call must return 0, empty
// text or an empty rect.
TEST(ListBoxOperations, EmptyListsAndIndexesThatNameNoEntryChangeNothing) {
    MListBox list(nullptr, 5, CRect(0, 0, 200, 300));
    EXPECT_EQ(list.GetCurSel(), -1);
    for (int index : {-2, -1, 0, 1}) {
        EXPECT_EQ(list.SetItemData(index, 7), 0) << index;
        EXPECT_EQ(list.GetItemData(index), 0) << index;
        EXPECT_EQ(list.GetItemText(index), L"") << index;
        EXPECT_EQ(list.ModifyItemString(index, L"x"), 0) << index;
        EXPECT_EQ(list.DeleteItem(index), 0) << index;
        EXPECT_TRUE(list.GetItemRect(index).IsRectEmpty()) << index;
    }
    // Selecting 0 in an empty list fails, while clearing with -1 succeeds.
    EXPECT_EQ(list.SetCurSel(0), 0);
    EXPECT_EQ(list.SetCurSel(-1), 1);
    EXPECT_EQ(list.GetCurData(), 0);
    EXPECT_EQ(list.RowAtPoint(CPoint(10, 5)), -1);  // no row 0 in an empty list
    EXPECT_TRUE(list.GetVisibleRows().Empty());
    EXPECT_EQ(list.SwapItem(0, 0), 0);
    // Position 1 is past the end of an empty list, and -2 is invalid. The steps below show -1
    // means append.
    EXPECT_EQ(list.InsertString(1, L"x", -1, 0), -1);
    EXPECT_EQ(list.InsertString(-2, L"x", -1, 0), -1);
    EXPECT_EQ(list.GetItemCount(), 0);
}

// Steps run in order on one list of A, B, C, D with data 101 to 104; each checks the result, the
// selected index and its text.
TEST(ListBoxOperations, TheSelectionStaysOnItsEntryOrGoesWithIt) {
    struct Step {
        const char* what;
        std::function<int(MListBox&)> act;
        int result;
        int selection;
        const wchar_t* selected;
    };
    const Step steps[] = {
        {"select C", [](MListBox& l) { return l.SetCurSel(2); }, 1, 2, L"C"},
        {"insert before it", [](MListBox& l) { return l.InsertString(0, L"Z", -1, 9); }, 4, 3, L"C"},
        {"insert after it", [](MListBox& l) { return l.InsertString(-1, L"Y", -1, 8); }, 5, 3, L"C"},
        {"delete before it", [](MListBox& l) { return l.DeleteItem(0); }, 1, 2, L"C"},
        {"swap it away", [](MListBox& l) { return l.SwapItem(2, 0); }, 1, 0, L"C"},
        {"refused index keeps it", [](MListBox& l) { return l.SetCurSel(42); }, 0, 0, L"C"},
        {"delete the last entry", [](MListBox& l) { return l.DeleteItem(4); }, 1, 0, L"C"},
        {"delete it", [](MListBox& l) { return l.DeleteItem(0); }, 1, -1, L""},
        {"select by data", [](MListBox& l) { return l.SetCurData(102); }, 1, 0, L"B"},
        {"data nobody has", [](MListBox& l) { return l.SetCurData(555); }, 0, 0, L"B"},
        {"delete all", [](MListBox& l) { return l.DeleteAllItems(); }, 1, -1, L""},
    };
    MListBox list(nullptr, 5, CRect(0, 0, 200, 300));
    list.AddString(L"A", 101L, -1);
    list.AddString(L"B", 102L, -1);
    list.AddString(L"C", 103L, -1);
    list.AddString(L"D", 104L, -1);
    // Trace: after Z is inserted, Y appended and Z removed, the list is A, B, C, D, Y with C at 2.
    // Swapping 2 and 0 gives C, B, A, D, Y with the selection following C to 0. Deleting C clears
    // it, and SetCurData(102) then finds B at 0.
    for (const Step& s : steps) {
        EXPECT_EQ(s.act(list), s.result) << s.what;
        EXPECT_EQ(list.GetCurSel(), s.selection) << s.what;
        EXPECT_EQ(list.GetItemText(list.GetCurSel()), s.selected) << s.what;
    }
}

TEST_F(ListBoxTest, PressesAndReleasesSelectAndNotifyWithTheRowUnderThePointer) {
    PaintDialog dialog;
    dialog.Make();
    MListBox* list = AddList<MListBox>(dialog, 40, CRect(10, 10, 210, 160), 3);
    DListBox* dlist = AddList<DListBox>(dialog, 41, CRect(220, 10, 380, 160), 3);

    // The list starts at y 10 with 30-pixel rows, so y 55 is 45 into it, which is row 1.
    Click(dialog, CPoint(50, 10 + 45));  // the second row of 30
    EXPECT_EQ(list->GetCurSel(), 1);
    ASSERT_FALSE(dialog.notified.empty());
    EXPECT_EQ(dialog.notified.back(), (std::pair<unsigned, unsigned>{40, NOTIFY_BUTTONDOWN}));

    dialog.notified.clear();
    // y 150 is 140 into the list, past its three rows ending at 90. An MListBox then clears its
    // selection but still sends one notification.
    Click(dialog, CPoint(50, 150));  // below the rows: nothing selected, still told
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_EQ(dialog.notified.size(), 1u);

    dialog.notified.clear();
    // The pointer is moved there before the right press. The right click on row 0 selects it and
    // sends only an item right-click notification.
    Input(dialog, Msg::MouseMove, CPoint(50, 15));
    Input(dialog, Msg::RButtonDown, CPoint(50, 15), MouseKey::Right);
    Input(dialog, Msg::RButtonUp, CPoint(50, 15));
    EXPECT_EQ(list->GetCurSel(), 0);
    ASSERT_EQ(dialog.notified.size(), 1u);
    EXPECT_EQ(dialog.notified[0], (std::pair<unsigned, unsigned>{40, NOTIFY_ITEM_RCLICK}));

    dialog.notified.clear();
    // DListBox rows are 36 high: y 87 is 77 into the list, inside row 2's span of 72 to 108.
    Click(dialog, CPoint(300, 10 + 36 * 2 + 5));  // the third row of 36
    EXPECT_EQ(dlist->GetCurSel(), 2);
    ASSERT_EQ(dialog.notified.size(), 1u);
    EXPECT_EQ(dialog.notified[0], (std::pair<unsigned, unsigned>{41, NOTIFY_CLICK}));
    dialog.notified.clear();
    // y 150 is 140 into the list, past 108. A DListBox keeps its selection and sends nothing.
    Click(dialog, CPoint(300, 150));  // no row there: a DListBox says nothing
    EXPECT_EQ(dlist->GetCurSel(), 2);
    EXPECT_TRUE(dialog.notified.empty());
}

TEST_F(ListBoxTest, ALongListScrollsByWheelBarAndKeysAndShowsOnlyItsBarWhenNeeded) {
    PaintDialog dialog;
    dialog.Make();
    // The list is 150 high, so five 30-pixel rows fit exactly. There is no bar, and the wheel
    // leaves the offset at 0.
    MListBox* list = AddList<MListBox>(dialog, 40, CRect(10, 10, 210, 160), 5);  // 150 px of rows fit
    EXPECT_FALSE(list->GetScrollVertical()->IsVisible());
    WheelDown(dialog, CPoint(50, 50));
    EXPECT_EQ(list->GetVisibleRows().offset, 0);

    for (int i = 5; i < 10000; ++i) list->AddString(L"More", long(i), -1);
    EXPECT_TRUE(list->GetScrollVertical()->IsVisible());
    // 10000 rows of 30 give a range of 300000.
    EXPECT_EQ(list->GetScrollVertical()->GetScrollRange(), 300000);
    const RowSpan before = list->GetVisibleRows();
    EXPECT_EQ(before.first, 0);
    EXPECT_EQ(before.last, 4);

    // The pointer is moved onto the list before this wheel notch.
    Input(dialog, Msg::MouseMove, CPoint(50, 50));
    WheelDown(dialog, CPoint(50, 50));
    const RowSpan after = list->GetVisibleRows();
    EXPECT_GT(after.offset, 0);
    // Six rows are partly visible once the offset is not a multiple of the row height.
    EXPECT_EQ(after.last - after.first, 5);  // a row cut at each end

    // The keyboard moves the selection to the end and scrolls it into view.
    Click(dialog, CPoint(50, 20));
    // The click at y 20 hits row 0 and gives the list focus, which the keys below need.
    ASSERT_TRUE(list->IsFocusControl());
    dialog.notified.clear();
    // End selects the last row, 9999, and scrolls until it is the last visible row; one
    // button-down notification reports it.
    Key(dialog, Msg::KeyDown, Vk::End);
    EXPECT_EQ(list->GetCurSel(), 9999);
    EXPECT_EQ(list->GetVisibleRows().last, 9999);
    ASSERT_EQ(dialog.notified.size(), 1u);
    EXPECT_EQ(dialog.notified[0], (std::pair<unsigned, unsigned>{40, NOTIFY_BUTTONDOWN}));
    Key(dialog, Msg::KeyDown, Vk::Up);
    EXPECT_EQ(list->GetCurSel(), 9998);

    // Dragging the bar scrolls the rows; the parent hears the bar as well.
    dialog.notified.clear();
    const CRect thumb = list->GetScrollVertical()->GetThumbRect();
    Input(dialog, Msg::MouseMove, thumb.CenterPoint());
    Input(dialog, Msg::LButtonDown, thumb.CenterPoint(), MouseKey::Left);
    // Dragging the thumb to y 12, near the list's top at 10, scrolls back to row 0.
    Input(dialog, Msg::MouseMove, CPoint(thumb.CenterPoint().x, 12), MouseKey::Left);
    Input(dialog, Msg::LButtonUp, CPoint(thumb.CenterPoint().x, 12));
    EXPECT_EQ(list->GetVisibleRows().first, 0);
    ASSERT_FALSE(dialog.notified.empty());
    // The bar sends its own position notification under id 1, and it is the last one recorded.
    EXPECT_EQ(dialog.notified.back(), (std::pair<unsigned, unsigned>{1, NOTIFY_POSITION}));
}

TEST_F(ListBoxTest, AHandlerThatDeletesTheListFromItsOwnNotificationIsSafe) {
    PaintDialog dialog;
    dialog.Make();
    MListBox* list = AddList<MListBox>(dialog, 40, CRect(10, 10, 210, 160), 3);
    // Removes the list while it is sending its button-down notification for the click.
    dialog.onNotify = [&](unsigned id, unsigned code, WParam) {
        if (id == 40 && code == NOTIFY_BUTTONDOWN) dialog.GetPaintManager().RemoveControl(list);
    };
    Click(dialog, CPoint(50, 20));
    // After the click finishes, the dialog no longer holds a control with id 40.
    EXPECT_EQ(dialog.GetPaintManager().GetControl(40), nullptr);
}

}  // namespace
}  // namespace OrvPaintTest
