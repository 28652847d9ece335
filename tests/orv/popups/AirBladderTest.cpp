#include <gtest/gtest.h>

#include "orv/MAirBladder.h"
#include "orv/paint/PaintTestSupport.h"

namespace OrvPaintTest {
namespace {

// Text of 80 x 19 pixels at the anchor (100, 200), mode by mode.
TEST(AirBladderRectTest, EachModePlacesTheBubbleOnItsSideWithARealHeight) {
    struct Case {
        int mode;
        CRect expected;
    };
    const Case cases[] = {
        {1, {100, 200, 220, 239}},
        {2, {-20, 173, 100, 212}},
        {3, {75, 200, 195, 249}},
        {4, {45, 161, 155, 200}},
        {5, {100, 190, 220, 229}},  // the classic rule gave a bottom of 174, above its top
        {0, {}},
        {6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const CRect r = MAirBladder::BubbleRect(c.mode, {100, 200}, 80, 19);
        EXPECT_EQ(r.TopLeft(), c.expected.TopLeft());
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
        if (c.mode >= 1 && c.mode <= 5) {
            EXPECT_GT(r.Height(), 19);
            EXPECT_GT(r.Width(), 80);
        }
    }
    // Bad sizes never give a negative rectangle.
    for (int mode = 1; mode <= 5; ++mode)
        EXPECT_GE(MAirBladder::BubbleRect(mode, {0, 0}, -5, -50).Height(), 0);
}

using AirBladderTest = PaintTest;

TEST_F(AirBladderTest, TheManagerMakesOneBubbleAndShowsItForItsOwner) {
    PaintDialog dialog;
    dialog.Make();
    PaintManager& paint = dialog.GetPaintManager();
    EXPECT_EQ(paint.SetAirBladderMsg(nullptr, {300, 300}, 5, 1), 0);
    EXPECT_EQ(paint.GetAirBladder(), nullptr);
    ASSERT_EQ(paint.SetAirBladderMsg(L"Sensitivity", {300, 300}, 5, 1), 1);
    MAirBladder* bubble = paint.GetAirBladder();
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->IsWindowVisible());
    const CRect first = bubble->GetWindowRect();
    EXPECT_EQ(first.TopLeft(), CPoint(300, 300));
    paint.ShowAirBladder(1, 42);
    EXPECT_TRUE(bubble->IsWindowVisible());
    EXPECT_EQ(paint.GetAirBladderOwner(), 42);
    // The same message again is a no-op; a second line makes it taller, in the same window.
    EXPECT_EQ(paint.SetAirBladderMsg(L"Sensitivity", {300, 300}, 5, 1), 1);
    EXPECT_EQ(bubble->GetWindowRect(), first);
    paint.SetAirBladderMsg(L"Sensitivity\nof the sensor", {300, 300}, 5, 1);
    EXPECT_EQ(paint.GetAirBladder(), bubble);
    EXPECT_EQ(bubble->GetLineCount(), 2);
    EXPECT_GT(bubble->GetWindowRect().Height(), first.Height());
    paint.ShowAirBladder(0, 42);
    EXPECT_FALSE(bubble->IsWindowVisible());
    EXPECT_EQ(paint.GetAirBladderOwner(), 0);
    // The dialog's own entry refuses a point on an axis.
    EXPECT_EQ(dialog.SetAirBladderMsg(L"Tip", {0, 50}, 1), 0);
    EXPECT_EQ(dialog.SetAirBladderMsg(L"Tip", {50, 50}, 1), 1);
    EXPECT_TRUE(bubble->IsWindowVisible());
}

}  // namespace
}  // namespace OrvPaintTest
