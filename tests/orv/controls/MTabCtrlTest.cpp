#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
}  // namespace Orv
