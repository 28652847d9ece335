/*
 * Drives scroll bars built by registered name through the control registry with pointer and wheel
 * input, and checks the position each step leaves and the NOTIFY_POSITION notices it sends to the
 * dialog. MakeBar builds a bar and gives it its range, page and line step. The drag test replays
 * one fixed list of steps against both the vertical and the horizontal bar, so each step starts
 * from where the previous one left the thumb. The other tests cover a bar with nothing to scroll,
 * and how a new range changes an automatic page but keeps a page that was given.
 */
#include <gtest/gtest.h>

#include "orv/ControlFactory.h"
#include "orv/MScroll.h"
#include "orv/controls/DisplayTestSupport.h"
#include "orv/core/ControlTestSupport.h"

namespace Orv {
namespace {

using ControlTest::Notice;

// A bar 200 pixels long over 1000 positions with a page of 100: the thumb is 100 pixels, so each pixel of
// travel is ten positions.
template <class Bar>
Bar* MakeBar(DisplayTest::Dialog& dialog, MadeControl& made, const wchar_t* name, CRect rect) {
    // Storing the result in the caller's `made` keeps the built object alive for the whole test;
    // `made.control` only points into it.
    made = ControlRegistry::Make(FactoryScope::Panel, name, ControlArgs{&dialog, 4, rect});
    // If the name builds some other type the cast gives null, the set-up below is skipped, and the
    // caller's ASSERT_NE reports it.
    auto* bar = dynamic_cast<Bar*>(made.control);
    // The wheel steps below move by 10 and the drag stops at 1000, which fits a range of 1000, a
    // start at 0, a page of 100 and a line of 10.
    if (bar) bar->SetScrollInfo(1000, 0, 100, 10);
    return bar;
}

// Trace on a 200-pixel track with a 100-pixel thumb: pressing at 50 grips the thumb 50 pixels from
// its start. Moving to 100 puts the thumb at 50, which is 500 positions. At 140 the thumb sits at
// 90, which is 900. The press at 20 lies above a thumb spanning 90 to 190, and this table expects
// it to move from 900 to 700.
TEST(ScrollBarTest, DragPageJumpAndWheelReportThePositionTheyWrote) {
    struct Step {
        const char* name;
        enum { Down, Move, Up, Wheel } kind;
        int along;  // pointer coordinate along the bar, or the wheel direction
        int position;
        bool reported;
    };
    const Step steps[] = {
        {"press on the thumb", Step::Down, 50, 0, false},
        {"drag half the free track", Step::Move, 100, 500, true},
        {"drag past the end stops at the end", Step::Move, 400, 1000, true},
        {"back from the end by ten pixels", Step::Move, 140, 900, true},
        {"release", Step::Up, 140, 900, false},
        {"wheel down one line", Step::Wheel, 1, 910, true},
        {"wheel up one line", Step::Wheel, 0, 900, true},
        {"press above the thumb jumps one page back", Step::Down, 20, 700, true},
        {"release after the jump", Step::Up, 20, 700, false},
    };
    struct Axis {
        const wchar_t* name;
        CRect rect;
        bool vertical;
    };
    // The same steps run on a vertical and a horizontal bar, each 200 pixels long and 10 thick.
    for (const Axis axis : {Axis{L"CScrollVertical", CRect(0, 0, 10, 200), true},
                            Axis{L"CScrollHorizontal", CRect(0, 0, 200, 10), false}}) {
        DisplayTest::Dialog dialog;
        MadeControl made;
        MScroll* bar = MakeBar<MScroll>(dialog, made, axis.name, axis.rect);
        ASSERT_NE(bar, nullptr);
        EXPECT_STREQ(bar->GetClassNameW(), axis.name);
        ASSERT_TRUE(bar->IsNeeded());
        for (const Step& s : steps) {
            SCOPED_TRACE(s.name);
            // Clearing the log first means each step is checked only against the notices it sent
            // itself.
            dialog.notices.clear();
            // The cross coordinate 5 is the middle of the 10-pixel thickness, and `along` goes on
            // the bar's own axis.
            const CPoint at = axis.vertical ? CPoint(5, s.along) : CPoint(s.along, 5);
            switch (s.kind) {
                case Step::Down:
                    bar->OnControlLButtonDown(0, at);
                    break;
                case Step::Move:
                    bar->OnControlMouseMove(0, at);
                    break;
                case Step::Up:
                    bar->OnControlLButtonUp(0, at);
                    break;
                case Step::Wheel:
                    // `along` carries the wheel direction here: 1 moves one line down (+10) and 0
                    // one line up (−10). A return of 1 means the bar took the input.
                    EXPECT_EQ(bar->OnControlScroll(120, unsigned(s.along), CPoint(5, 5)), 1);
                    break;
            }
            EXPECT_EQ(bar->GetScrollPos(), s.position);
            // A press on the thumb and each release must send nothing; every change of position
            // must send exactly one notice.
            if (s.reported) {
                ASSERT_EQ(dialog.notices.size(), 1u);
                // The notice carries the id 4 given in ControlArgs, with the new position as its
                // WParam and 0 as its LParam.
                EXPECT_EQ(dialog.notices[0], (Notice{4, NOTIFY_POSITION, WParam(s.position), 0}));
            } else {
                EXPECT_TRUE(dialog.notices.empty());
            }
        }
    }
}

TEST(ScrollBarTest, ABarWithNothingToScrollTakesNoInput) {
    DisplayTest::Dialog dialog;
    MadeControl made;
    MScroll* bar = MakeBar<MScroll>(dialog, made, L"CScrollVertical", CRect(0, 0, 10, 200));
    ASSERT_NE(bar, nullptr);
    // The range is 0 while a position of 30 is asked for. The position still reads 0, and every
    // input below returns 0 and sends no notice.
    bar->SetScrollInfo(0, 30, 0, 0);
    EXPECT_FALSE(bar->IsNeeded());
    EXPECT_EQ(bar->GetScrollPos(), 0);
    EXPECT_EQ(bar->OnControlLButtonDown(0, CPoint(5, 150)), 0);
    EXPECT_EQ(bar->OnControlScroll(120, 1, CPoint(5, 5)), 0);
    EXPECT_EQ(bar->MoveRange(30), 0);
    EXPECT_TRUE(dialog.notices.empty());
}

TEST(ScrollBarTest, ANewRangeRecomputesAnAutomaticPageButKeepsAGivenOne) {
    DisplayTest::Dialog dialog;
    // Built in Dialog scope and never given SetScrollInfo, so the bar starts with its own default
    // range and an automatic page.
    MadeControl made = ControlRegistry::Make(FactoryScope::Dialog, L"CScrollVertical",
                                             ControlArgs{&dialog, 4, CRect(0, 0, 10, 200)});
    auto* bar = dynamic_cast<MScroll*>(made.control);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetScrollPage(), 200);  // the bar's length: 1000 positions are less than ten bars
    bar->SetScrollMaxRange(5000);
    // 5000 positions are ten bars of 200 or more, so the automatic page becomes a tenth of the
    // range: 500.
    EXPECT_EQ(bar->GetScrollPage(), 500);
    EXPECT_TRUE(bar->IsNeeded());
    // A page given explicitly as 100 is kept when the range is later changed to 2000.
    bar->SetScrollSize(100, 0);
    bar->SetScrollMaxRange(2000);
    EXPECT_EQ(bar->GetScrollPage(), 100);
    // Moving to the end puts the position at the range, and the thumb's bottom edge at the end of
    // the 200-pixel track.
    bar->SetScrollFinalPos();
    EXPECT_EQ(bar->GetScrollPos(), 2000);
    EXPECT_EQ(bar->GetThumbRect().bottom, 200);
}

}  // namespace
}  // namespace Orv
