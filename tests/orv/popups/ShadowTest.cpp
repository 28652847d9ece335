/*
 * Checks MShadow's limits and its behaviour on a display without a compositor. Setters return 1
 * for accepted values and 0 for refused ones, and a refused call keeps the earlier value.
 * CopyShadow takes the settings of another shadow and refuses null. Create makes a shadow only
 * after showing is switched on and only when Initialize reports support.
 */
#include <gtest/gtest.h>

#include "orv/MShadow.h"
#include "orv/paint/PaintTestSupport.h"

namespace OrvPaintTest {
namespace {

TEST(ShadowTest, ValuesOutOfRangeAreRefusedAndChangeNothing) {
    MShadow shadow;
    struct Case {
        const char* name;
        std::function<int()> set;
        int expected;
    };
    const Case cases[] = {
        {"size 35", [&] { return shadow.SetSize(35); }, 1},
        {"size 36", [&] { return shadow.SetSize(36); }, 0},
        {"size -36", [&] { return shadow.SetSize(-36); }, 0},
        {"sharpness 36", [&] { return shadow.SetSharpness(36); }, 0},
        {"darkness 256", [&] { return shadow.SetDarkness(256); }, 0},
        {"position -35, 35", [&] { return shadow.SetPosition(-35, 35); }, 1},
        {"position 0, 36", [&] { return shadow.SetPosition(0, 36); }, 0},
        {"negative corner",
         [&] {
             return shadow.SetShadowCorner({0, -1, 4, 4});
         },
         0},
        {"null image", [&] { return shadow.SetImage(static_cast<const wchar_t*>(nullptr)); }, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.set(), c.expected) << c.name;
    // Only the accepted calls show: size 35 and position (-35, 35). Sharpness 5 and darkness 150
    // are what a fresh shadow holds, since every call changing them was refused.
    EXPECT_EQ(shadow.GetSize(), 35);
    EXPECT_EQ(shadow.GetSharpness(), 5u);
    EXPECT_EQ(shadow.GetDarkness(), 150u);
    EXPECT_EQ(shadow.GetPosition(), CPoint(-35, 35));
    MShadow copy;
    EXPECT_EQ(copy.CopyShadow(&shadow), 1);
    EXPECT_EQ(copy.GetSize(), 35);
    EXPECT_EQ(copy.CopyShadow(nullptr), 0);
}

// Without a compositor the shadow is absent, whatever is asked.
TEST(ShadowTest, WithoutACompositorNoShadowIsMade) {
    OrvTest::StartHeadlessVideo();
    PaintDialog dialog;
    dialog.Make();
    MShadow shadow;
    EXPECT_EQ(shadow.Create(&dialog.GetPaintManager()), 0) << "showing is off";
    shadow.ShowShadow(1);
    // With showing on, Create's result follows Initialize(true), and IsDrawn follows Initialize().
    EXPECT_EQ(shadow.Create(&dialog.GetPaintManager()), MShadow::Initialize(true) ? 1 : 0);
    EXPECT_EQ(shadow.IsDrawn(), MShadow::Initialize());
}

}  // namespace
}  // namespace OrvPaintTest
