#include <gtest/gtest.h>

#include <vector>

#include "orv/Canvas.h"
#include "orv/ControlFactory.h"
#include "orv/MTabCtrl.h"
#include "orv/controls/DisplayTestSupport.h"
#include "orv/core/ControlTestSupport.h"

namespace Orv {
namespace {

using ControlTest::Notice;

struct Strip {
    DisplayTest::Dialog dialog;
    MadeControl made;
    MTabCtrl* tabs = nullptr;
    std::vector<MControl*> pages;

    explicit Strip(int count) {
        made = ControlRegistry::Make(FactoryScope::Dialog, L"MTabCtrl",
                                     ControlArgs{&dialog, 3, {0, 0, 300, 200}});
        tabs = dynamic_cast<MTabCtrl*>(made.control);
        for (int i = 0; tabs && i < count; ++i) {
            MControl* page = tabs->CreatePanel(L"MTabLayout", 100 + unsigned(i), CRect(0, 32, 300, 200));
            pages.push_back(page);
            tabs->InsertItem(10 + unsigned(i), L"tab", nullptr, page, 1, 60);
        }
    }
    // The index of the one page on show, -1 for none, -2 when several show.
    int Shown() const {
        int shown = -1;
        for (int i = 0; i < int(pages.size()); ++i)
            if (pages[std::size_t(i)]->IsVisible()) shown = shown == -1 ? i : -2;
        return shown;
    }
};

TEST(MTabCtrlTest, SelectionAndTheShownPageStayTogether) {
    struct Step {
        const char* name;
        enum { Select, Delete, Hide } op;
        int index;
        int selected;
        int shownPage;  // index into the original pages
        std::vector<Notice> notices;
    };
    const Step steps[] = {
        {"select the second tab", Step::Select, 1, 1, 1, {{3, NOTIFY_CLICK, 1, 0}}},
        {"select it again still reports", Step::Select, 1, 1, 1, {{3, NOTIFY_CLICK, 1, 0}}},
        {"index past the end", Step::Select, 4, 1, 1, {}},
        {"index -1", Step::Select, -1, 1, 1, {}},
        {"delete a tab before the selection", Step::Delete, 0, 0, 1, {}},
        {"delete out of range", Step::Delete, 7, 0, 1, {}},
        {"delete the selected tab selects its neighbour", Step::Delete, 0, 0, 2, {{3, NOTIFY_CLICK, 0, 0}}},
        {"hide the last tab", Step::Hide, 0, -1, -1, {}},
        {"a hidden tab cannot be selected", Step::Select, 0, -1, -1, {}},
        {"delete the last tab", Step::Delete, 0, -1, -1, {}},
        {"empty strip selects nothing", Step::Select, 0, -1, -1, {}},
    };
    Strip s(3);
    ASSERT_NE(s.tabs, nullptr);
    EXPECT_EQ(s.Shown(), -1);  // nothing shows before the first selection
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        s.dialog.notices.clear();
        switch (step.op) {
            case Step::Select:
                s.tabs->SetSelectItem(step.index);
                break;
            case Step::Delete:
                s.tabs->DeleteItem(step.index);
                break;
            case Step::Hide:
                s.tabs->SetItemVisible(step.index, 0);
                break;
        }
        EXPECT_EQ(s.tabs->GetSelectItem(), step.selected);
        EXPECT_EQ(s.dialog.notices, step.notices);
        // A deleted page may be gone, so only the pages still in the strip are asked.
        int shown = -1;
        for (int i = 0; i < s.tabs->GetItemCount(); ++i) {
            const TabItemInfo* item = s.tabs->GetItemInfo(i);
            if (item->page->IsVisible()) shown = shown == -1 ? int(item->page->GetControlID() - 100) : -2;
        }
        EXPECT_EQ(shown, step.shownPage);
    }
    EXPECT_EQ(s.tabs->GetItemInfo(0), nullptr);
    EXPECT_EQ(s.tabs->GetItemID(0), 0u);
}

TEST(MTabCtrlTest, PressSelectsTheTabUnderThePointerAndPagesAreKept) {
    Strip s(3);
    ASSERT_NE(s.tabs, nullptr);
    s.tabs->SetSelectItem(0);
    MControl* first = s.pages[0];
    EXPECT_EQ(s.tabs->OnControlLButtonDown(0, CPoint(130, 10)), 1);  // third tab: 120 ... 180
    EXPECT_EQ(s.tabs->GetSelectItem(), 2);
    EXPECT_EQ(s.Shown(), 2);
    EXPECT_EQ(s.tabs->OnControlLButtonDown(0, CPoint(250, 10)), 0);  // right of the tabs
    EXPECT_EQ(s.tabs->GetSelectItem(), 2);
    s.tabs->SetSelectItem(0);
    EXPECT_EQ(s.tabs->GetItemInfo(0)->page, first);  // the same page, never rebuilt
    EXPECT_EQ(s.Shown(), 0);
    EXPECT_EQ(s.tabs->CreatePanel(L"MPanel", 9, CRect()), nullptr);
}

// The main window's column: six tabs 190 wide and 60 high stacked from the top, each at
// (1, 110 + 60 i, 191, 170 + 60 i); beside the column only the pages take the pointer.
TEST(MTabCtrlTest, AColumnStacksItsTabsDownwards) {
    DisplayTest::Dialog dialog;
    MadeControl made = ControlRegistry::Make(FactoryScope::Dialog, L"MTabCtrl",
                                             ControlArgs{&dialog, 49, {1, 110, 191, 470}});
    auto* tabs = dynamic_cast<MTabCtrl*>(made.control);
    ASSERT_NE(tabs, nullptr);
    tabs->SetVertical(1);
    tabs->SetTabCtrlWidth(190);
    tabs->SetTabCtrlHeight(60);
    tabs->SetLeftRightPading(0, 190);
    tabs->SetTopBottomPading(0, 300);
    for (unsigned i = 0; i < 6; ++i) tabs->InsertItem(i + 1, L"tab", nullptr, nullptr, 4, 0);
    tabs->SetItemWidth(190, 190, 1);
    tabs->SetItemHeight(60, 60, 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(tabs->GetItemInfo(i)->rect, CRect(1, 110 + 60 * i, 191, 170 + 60 * i)) << i;
    EXPECT_EQ(tabs->OnControlLButtonDown(0, CPoint(100, 110 + 60 * 4 + 30)), 1);
    EXPECT_EQ(tabs->GetSelectItem(), 4);
    tabs->SetItemVisible(1, 0);  // the rest close up
    EXPECT_EQ(tabs->GetItemInfo(2)->rect, CRect(1, 170, 191, 230));
}

// A page made by an attached strip is attached too, so the controls built on it load their images at once;
// an unattached strip makes unattached pages.
TEST(MTabCtrlTest, PagesAreAttachedAsTheStripIs) {
    for (const bool attached : {true, false}) {
        SCOPED_TRACE(attached ? "attached" : "not attached");
        ControlTest::FakeHost host;
        host.image = Bitmap(8, 8);
        DisplayTest::Dialog dialog;
        MTabCtrl tabs(&dialog, 3, {0, 0, 300, 200});
        if (attached) tabs.SetManager(&host);
        auto* page = dynamic_cast<MPanel*>(tabs.CreatePanel(L"MTabLayout", 100, CRect(0, 32, 300, 200)));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->IsAttached(), attached);
        auto* button =
            dynamic_cast<MControlFont*>(page->CreateControl(L"MButton", 5, CRect(0, 40, 50, 60), L"", 1, 1));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->SetImage(L"img_button.png", 4), attached ? 1 : 0);
    }
}

// A control on a page reports to the dialog under its own identifier, through the page and the strip.
TEST(MTabCtrlTest, NotificationsFromAPageReachTheDialog) {
    Strip s(2);
    ASSERT_NE(s.tabs, nullptr);
    auto* page = dynamic_cast<MPanel*>(s.pages[1]);
    ASSERT_NE(page, nullptr);
    MControl* button = page->CreateControl(L"MButton", 55, CRect(10, 40, 60, 60), L"", 1, 1);
    ASSERT_NE(button, nullptr);
    button->SendMessageW(NOTIFY_CLICK, 4);
    EXPECT_EQ(s.dialog.notices, (std::vector<Notice>{{55, NOTIFY_CLICK, 4, 0}}));
}

constexpr Argb kRed = 0xFFFF0000;
constexpr Argb kGreen = 0xFF00FF00;
constexpr Argb kBlue = 0xFF0000FF;
constexpr Argb kTabBack = 0xFF202020;
constexpr Argb kTabSelected = 0xFF606060;

// Frames of `width` x `height`, side by side, each filled with its colour.
Bitmap Strip(int width, int height, std::vector<Argb> colours) {
    Bitmap strip(width * int(colours.size()), height);
    Canvas canvas(strip);
    for (std::size_t i = 0; i < colours.size(); ++i)
        canvas.FillRect(CRect(int(i) * width, 0, int(i + 1) * width, height), colours[i]);
    return strip;
}

class MTabCtrlIconTest : public DisplayTest::SkinFolderTest {};

// The icon is cut into frames as the caller says; counts that would divide by zero or cut frames of no
// width leave the tab without an icon but working.
TEST_F(MTabCtrlIconTest, IconFramesAreCutSafely) {
    const wchar_t* two = WritePng(L"two.png", Strip(10, 12, {kRed, kGreen}));
    struct Case {
        const char* name;
        const wchar_t* file;
        int frames;
        int frameWidth, frameHeight, keptFrames;
        int stripHeight;  // with the tab height left at 0
    };
    const Case cases[] = {
        {"two frames", two, 2, 10, 12, 2, 12},
        {"no frames counts as one", two, 0, 20, 12, 1, 12},
        {"negative frames count as one", two, -3, 20, 12, 1, 12},
        {"more frames than pixels", two, 21, 0, 0, 1, 32},
        {"missing file", L"none.png", 2, 0, 0, 1, 32},
        {"no file", nullptr, 2, 0, 0, 1, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayTest::Dialog dialog;
        MTabCtrl tabs(&dialog, 3, {0, 0, 200, 60});
        EXPECT_EQ(tabs.InsertItem(7, L"tab", c.file, nullptr, c.frames), 1);
        const TabItemInfo* item = tabs.GetItemInfo(0);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->icon.IsEmpty(), c.frameWidth == 0);
        EXPECT_EQ(item->frameWidth, c.frameWidth);
        EXPECT_EQ(item->frameHeight, c.frameHeight);
        EXPECT_EQ(item->frames, c.keptFrames);
        EXPECT_EQ(tabs.GetCtrlHeight(), c.stripHeight);
        // Without a width of its own the tab is as wide as an icon frame.
        EXPECT_EQ(item->rect.Width(), c.frameWidth);
        tabs.SetSelectItem(0);
        EXPECT_FALSE(DisplayTest::Render(tabs, 200, 60).IsNull());
    }
}

// Normal tabs show icon frame 0 on background frame 0; the tab under the pointer shows icon frame 1; the
// selected tab shows icon frame 1 on background frame 1; a one-frame icon shows its only frame throughout.
// The text is the tooltip, asked for once per tab entered.
TEST_F(MTabCtrlIconTest, TabsDrawTheirFramesAndTellTheirTextAsTooltip) {
    const wchar_t* two = WritePng(L"two.png", Strip(10, 12, {kRed, kGreen}));
    const wchar_t* one = WritePng(L"one.png", Strip(10, 12, {kBlue}));
    ControlTest::FakeHost host;
    host.image = Strip(20, 40, {kTabBack, kTabSelected});
    DisplayTest::Dialog dialog;
    MTabCtrl tabs(&dialog, 3, {0, 0, 200, 60});
    tabs.SetManager(&host);
    ASSERT_EQ(tabs.SetImage(L"tabs.png", 2), 1);
    tabs.SetTabCtrlHeight(40);
    const wchar_t* texts[] = {L"DPI", L"Keys", L"Light", L"Home"};
    for (int i = 0; i < 4; ++i) tabs.InsertItem(unsigned(i), texts[i], i < 3 ? two : one, nullptr, 2, 40);
    tabs.SetSelectItem(1);
    tabs.OnControlMouseMove(0, CPoint(100, 5));
    EXPECT_EQ(host.tooltip, L"Light");
    EXPECT_EQ(host.tooltipOwner, 3u);

    // Icons lie centred in their 40-pixel tabs, 10 pixels below the top: x 15 ... 25, y 10 ... 22.
    struct Probe {
        int x, y;
        Argb colour;
    };
    const Probe selectedSecond[] = {
        {20, 16, kRed},        {60, 16, kGreen},   {100, 16, kGreen}, {140, 16, kBlue}, {5, 5, kTabBack},
        {45, 5, kTabSelected}, {105, 5, kTabBack}, {180, 5, 0},       {20, 50, 0},  // nothing is drawn under
                                                                                    // the strip
    };
    Bitmap out = DisplayTest::Render(tabs, 200, 60);
    for (const Probe& p : selectedSecond) EXPECT_EQ(out.Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    tabs.SetSelectItem(3);
    out = DisplayTest::Render(tabs, 200, 60);
    EXPECT_EQ(out.Pixel(140, 16), kBlue);
    EXPECT_EQ(out.Pixel(145, 5), kTabSelected);
    EXPECT_EQ(out.Pixel(60, 16), kRed);

    host.tooltip.clear();
    tabs.OnControlMouseMove(0, CPoint(110, 30));  // still on the same tab: not asked again
    EXPECT_EQ(host.tooltip, L"");
    tabs.OnControlMouseMove(0, CPoint(10, 30));
    EXPECT_EQ(host.tooltip, L"DPI");
    tabs.OnControlMouseMove(0, CPoint(180, 5));  // beside the tabs
    EXPECT_EQ(host.tooltipOwner, 0u);

    // On the strip only the tabs take the pointer; under it, the pages.
    EXPECT_EQ(tabs.OnCheckMouseResponse(0, CPoint(20, 5)), 1);
    EXPECT_EQ(tabs.OnCheckMouseResponse(0, CPoint(180, 5)), 0);
    EXPECT_EQ(tabs.OnCheckMouseResponse(0, CPoint(180, 50)), 1);
}

}  // namespace
}  // namespace Orv
