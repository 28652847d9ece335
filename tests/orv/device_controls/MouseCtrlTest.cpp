/*
 * Tests for two controls that each sit alone in a dialog under id 50, where every notification
 * they raise is recorded with its index. MouseCtrl places text labels at the ends of callout
 * lines, answers hover, press and release by label, and ignores indexes that name no label.
 * MouseKeyCtrl lists buttons in rows, selected by the pointer and relabelled by button value. Both
 * controls must update their selection before they notify. The factory makes both by class name in
 * panel scope only.
 */
#include <gtest/gtest.h>

#include <string>

#include "orv/ControlFactory.h"
#include "orv/MouseCtrl.h"
#include "orv/MouseKeyCtrl.h"
#include "orv/Notify.h"
#include "orv/paint/PaintTestSupport.h"

namespace OrvPaintTest {
namespace {

using MouseCtrlTest = PaintTest;

// One notification as the dialog saw it; the defaulted equality lets whole vectors be compared in
// EXPECT_EQ.
struct Notice {
    unsigned code;
    int index;
    bool operator==(const Notice&) const = default;
};

// A dialog holding one control, recording each notification with the index it carries.
template <class Control>
struct ButtonsDialog : PaintDialog {
    explicit ButtonsDialog(CRect rect) {
        Make();
        auto made = std::make_unique<Control>(this, 50, rect);
        control = made.get();
        // The paint manager takes the unique_ptr, so `control` is a non-owning pointer that stays
        // usable while the dialog lives.
        GetPaintManager().AddControl(MadeControl{std::move(made), control}, CONTROL_KIND_CONTROL);
        onNotify = [this](unsigned id, unsigned code, WParam wParam) {
            // wParam goes through int so that "no label" is recorded as -1 rather than as a large
            // unsigned value.
            if (id == 50) notices.push_back({code, int(wParam)});
        };
    }
    Control* control = nullptr;
    std::vector<Notice> notices;
};

TEST(MouseCtrlLabels, LabelsSitBesideTheirCalloutAndIndexesThatNameNoLabelChangeNothing) {
    MouseCtrl mouse(nullptr, 50, CRect(0, 0, 640, 480));
    EXPECT_EQ(mouse.AddItem(L"Left click", 0, 1, CPoint(300, 200), CPoint(360, 120), CPoint(420, 120)), 0);
    EXPECT_EQ(mouse.AddItem(L"Forward", 3, 0, CPoint(150, 200), CPoint(200, 200), CPoint(248, 242)), 1);
    // With the flag 1, the 95 by 30 label starts one pixel right of the last callout point
    // (420,120) and is centred on its y. With 0, it ends one pixel left of the first point
    // (150,200), so its right edge is 149.
    EXPECT_EQ(mouse.GetLabelRect(0), CRect(421, 105, 516, 135));
    EXPECT_EQ(mouse.GetLabelRect(1), CRect(54, 185, 149, 215));
    EXPECT_TRUE(mouse.GetLabelRect(2).IsRectEmpty());
    EXPECT_TRUE(mouse.GetLabelRect(-1).IsRectEmpty());

    // -2, 2 and 99 each name no label, so selecting gives -1, the key value reads 0, and setting
    // text changes nothing.
    for (int index : {-2, 2, 99}) {
        mouse.SetSelectItem(index);
        EXPECT_EQ(mouse.GetSelectItem(), -1) << index;
        EXPECT_EQ(mouse.GetItemKeyValue(index), 0) << index;
        mouse.SetItemText(index, L"x");
    }
    // The lookup is by key value 3, not by index, and the return counts the labels changed; label
    // 1 carries 3.
    EXPECT_EQ(mouse.SetItemKeyDesc(3, L"DPI up"), 1);
    EXPECT_EQ(mouse.GetItemText(1), L"DPI up");
    EXPECT_EQ(mouse.SetItemKeyDesc(42, L"Nothing"), 0);  // no label carries button 42
    EXPECT_EQ(mouse.GetItemText(0), L"Left click");
    mouse.SetSelectItem(1);
    EXPECT_EQ(mouse.DeleteAllItems(), 1);
    EXPECT_EQ(mouse.GetSelectItem(), -1);
    // (430,110) lay inside label 0's rectangle before everything was deleted.
    EXPECT_EQ(mouse.LabelAt(CPoint(430, 110)), -1);
}

TEST_F(MouseCtrlTest, PressAndReleaseSelectTheLabelUnderThePointerBeforeTheyNotify) {
    ButtonsDialog<MouseCtrl> dialog(CRect(0, 0, 400, 280));
    MouseCtrl* mouse = dialog.control;
    mouse->AddItem(L"Left click", 0, 1, CPoint(100, 100), CPoint(150, 60), CPoint(200, 60));
    mouse->AddItem(L"Right click", 1, 1, CPoint(100, 160), CPoint(150, 160), CPoint(200, 160));
    int selectedWhenTold = -2;
    dialog.onNotify = [&](unsigned id, unsigned code, WParam wParam) {
        if (id != 50) return;
        dialog.notices.push_back({code, int(wParam)});
        selectedWhenTold = mouse->GetSelectItem();
    };

    // x 250 lies inside label 1, which starts at 201, one pixel right of its end point (200,160).
    Input(dialog, Msg::MouseMove, CPoint(250, 160));
    EXPECT_EQ(mouse->GetHoverItem(), 1);
    Click(dialog, CPoint(250, 160));
    EXPECT_EQ(dialog.notices, (std::vector<Notice>{{NOTIFY_BUTTONDOWN, 1}, {NOTIFY_CLICK, 1}}));
    EXPECT_EQ(selectedWhenTold, 1);

    dialog.notices.clear();
    // A press on no label clears selection and hover and raises only the press, with -1; no click
    // follows.
    Click(dialog, CPoint(30, 30));  // inside the control, on no label
    EXPECT_EQ(dialog.notices, (std::vector<Notice>{{NOTIFY_BUTTONDOWN, -1}}));
    EXPECT_EQ(mouse->GetSelectItem(), -1);
    EXPECT_EQ(mouse->GetHoverItem(), -1);
}

TEST_F(MouseCtrlTest, TheButtonListSelectsRowsAndRelabelsByButton) {
    ButtonsDialog<MouseKeyCtrl> dialog(CRect(10, 10, 250, 200));
    MouseKeyCtrl* keys = dialog.control;
    const wchar_t* names[] = {L"Left", L"Right", L"Middle", L"Forward", L"Back"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(keys->AddItem(names[i], L"Click", i), i);
    // Rows are 27 pixels high from the control's top at 10, so y 96 falls in row 3, which covers
    // 91 to 117.
    Click(dialog, CPoint(100, 10 + 27 * 3 + 5));
    EXPECT_EQ(keys->GetSelectItem(), 3);
    EXPECT_EQ(dialog.notices, (std::vector<Notice>{{NOTIFY_BUTTONDOWN, 3}, {NOTIFY_CLICK, 3}}));
    EXPECT_EQ(keys->GetItemKeyName(3), L"Forward");
    EXPECT_EQ(keys->SetItemKeyDesc(4, L"Macro 1"), 1);
    EXPECT_EQ(keys->SetItemKeyDesc(9, L"Macro 1"), 0);
    EXPECT_EQ(keys->GetItemKeyValue(9), 0);
    // Index 7 is past the five rows, so the selection stays at 3.
    keys->SetSelectItem(7);
    EXPECT_EQ(keys->GetSelectItem(), 3);
    EXPECT_EQ(keys->DeleteAllItems(), 1);
    EXPECT_EQ(keys->GetSelectItem(), -1);
}

TEST(MouseCtrlFactory, BothAreMadeByNameInPanels) {
    for (const wchar_t* name : {L"MouseCtrl", L"MouseKeyCtrl"}) {
        ControlArgs args{nullptr, 7, CRect(0, 0, 100, 100), L"", 1, 1};
        MadeControl made = ControlRegistry::Make(FactoryScope::Panel, name, args);
        ASSERT_NE(made.control, nullptr) << name;
        EXPECT_EQ(std::wstring(made.control->GetClassNameW()), name);
        // The same names give no control in dialog scope.
        EXPECT_EQ(ControlRegistry::Make(FactoryScope::Dialog, name, args).control, nullptr) << name;
    }
}

}  // namespace
}  // namespace OrvPaintTest
