#include <gtest/gtest.h>

#include <climits>

#include "orv/ControlFactory.h"
#include "orv/MSlider.h"
#include "orv/Messages.h"
#include "orv/controls/DisplayTestSupport.h"
#include "orv/core/ControlTestSupport.h"

namespace Orv {
namespace {

using ControlTest::Notice;

struct Made {
    MadeControl made;
    MSlider* slider = nullptr;
};

Made MakeSlider(DisplayTest::Dialog& dialog, CRect rect) {
    Made m;
    m.made = ControlRegistry::Make(FactoryScope::Panel, L"MSlider", ControlArgs{&dialog, 6, rect});
    m.slider = dynamic_cast<MSlider*>(m.made.control);
    return m;
}

TEST(MSliderTest, RangeAndValueAreClampedAtBothEnds) {
    struct Case {
        const char* name;
        int minimum, maximum, progress;
        int expectMinimum, expectMaximum, value;
    };
    const Case cases[] = {
        {"pointer speed", 0, 19, 12, 0, 19, 12},
        {"above the maximum", 0, 19, 25, 0, 19, 19},
        {"below the minimum", 0, 19, -1, 0, 19, 0},
        {"range of one value", 5, 5, 7, 5, 5, 5},
        {"maximum below the minimum", 10, 3, 0, 10, 10, 10},
        {"widest range", INT_MIN, INT_MAX, 0, INT_MIN, INT_MAX, 0},
        {"widest range at its top", INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayTest::Dialog dialog;
        Made m = MakeSlider(dialog, CRect(0, 0, 200, 30));
        ASSERT_NE(m.slider, nullptr);
        m.slider->SetRange(c.minimum, c.maximum);
        EXPECT_EQ(m.slider->SetProgress(c.progress), c.value);
        EXPECT_EQ(m.slider->GetMinimum(), c.expectMinimum);
        EXPECT_EQ(m.slider->GetMaximum(), c.expectMaximum);
        EXPECT_EQ(m.slider->GetProgress(), c.value);
        const CRect thumb = m.slider->GetThumbRect();
        EXPECT_GE(thumb.left, 0);
        EXPECT_LE(thumb.right, 200);
        EXPECT_TRUE(dialog.notices.empty());
    }
}

TEST(MSliderTest, PointerAndKeysMoveTheValueAndReportIt) {
    struct Step {
        const char* name;
        enum { Down, Move, Up, Key } kind;
        int x;  // pointer x, or the key
        int value;
        std::vector<Notice> notices;
    };
    const Step steps[] = {
        {"press on the first mark changes nothing", Step::Down, 5, 0, {}},
        {"drag to the middle", Step::Move, 105, 10, {{6, NOTIFY_POSITION, 10, 0}}},
        {"drag past the right end", Step::Move, 500, 19, {{6, NOTIFY_POSITION, 19, 0}}},
        {"release reports the click", Step::Up, 500, 19, {{6, NOTIFY_CLICK, 0, 0}}},
        {"move after the release changes nothing", Step::Move, 50, 19, {}},
        {"press left of the track", Step::Down, -40, 0, {{6, NOTIFY_POSITION, 0, 0}}},
        {"release", Step::Up, -40, 0, {{6, NOTIFY_CLICK, 0, 0}}},
        {"left arrow at the minimum", Step::Key, int(Vk::Left), 0, {}},
        {"right arrow", Step::Key, int(Vk::Right), 1, {{6, NOTIFY_POSITION, 1, 0}}},
        {"end", Step::Key, int(Vk::End), 19, {{6, NOTIFY_POSITION, 19, 0}}},
        {"up arrow at the maximum", Step::Key, int(Vk::Up), 19, {}},
    };
    DisplayTest::Dialog dialog;
    Made m = MakeSlider(dialog, CRect(0, 0, 200, 30));
    ASSERT_NE(m.slider, nullptr);
    m.slider->SetRange(0, 19);
    m.slider->SetControlFocus(1);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        dialog.notices.clear();
        switch (s.kind) {
            case Step::Down:
                m.slider->OnControlLButtonDown(0, CPoint(std::max(s.x, 0), 15));
                break;
            case Step::Move:
                m.slider->OnControlMouseMove(0, CPoint(s.x, 15));
                break;
            case Step::Up:
                m.slider->OnControlLButtonUp(0, CPoint(s.x, 15));
                break;
            case Step::Key:
                EXPECT_EQ(m.slider->OnControlKeyDown(unsigned(s.x), 1, 0), 1);
                break;
        }
        EXPECT_EQ(m.slider->GetProgress(), s.value);
        EXPECT_EQ(dialog.notices, s.notices);
    }
}

TEST(MSliderTest, ATrackOfNoWidthKeepsTheValue) {
    for (const CRect rect : {CRect(0, 0, 10, 30), CRect(0, 0, 4, 30), CRect(0, 0, 0, 0)}) {
        DisplayTest::Dialog dialog;
        Made m = MakeSlider(dialog, rect);
        ASSERT_NE(m.slider, nullptr);
        m.slider->SetRange(0, 19);
        m.slider->SetProgress(7);
        EXPECT_EQ(m.slider->MoveThumbPos(CPoint(3, 0)), 7);
        EXPECT_EQ(m.slider->GetTrackRect().Width(), 0);
        EXPECT_TRUE(dialog.notices.empty());
    }
}

}  // namespace
}  // namespace Orv
