/*
 * Tests the loading window's frame animation with strips that SkinTest writes into a temporary
 * skin folder. A twelve-frame strip must advance and wrap. Refused frame counts, missing files and
 * a skin without a spinner must all leave the window with no frames, a frame index stuck at 0 and
 * nothing drawn.
 */
#include <gtest/gtest.h>

#include "TipLoadingShadowSupport.h"
#include "orv/LoadingWnd.h"

namespace OrvPaintTest {
namespace {

using LoadingWndTest = SkinTest;

TEST_F(LoadingWndTest, AStripAdvancesOneFrameEveryFewTicksAndWraps) {
    WriteStrip(L"loading/loading.png", 12, 16);
    LoadingWnd loading;
    ASSERT_FALSE(loading.CreateDlg({}, {100, 100, 400, 300}).IsNull());
    ASSERT_EQ(loading.GetFrameCount(), 12);
    std::vector<int> seen;
    // Records the frame after each of exactly twelve frame periods of ticks. Tick index
    // kStripTicks-1 is the first to show frame 1, and the final tick completes the twelfth period,
    // which wraps back to 0.
    for (int tick = 0; tick < 12 * LoadingWnd::kStripTicks; ++tick) {
        loading.Tick();
        seen.push_back(loading.GetCurrentFrame());
    }
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen[LoadingWnd::kStripTicks - 1], 1);
    EXPECT_EQ(seen.back(), 0) << "wrapped after the last frame";
}

// Frame counts the old window divided by, or advanced through forever.
TEST_F(LoadingWndTest, NoFramesMeansNoAnimationAndNoDivision) {
    WriteStrip(L"strip.png", 2, 16);
    LoadingWnd loading;
    // The file exists, so each refusal comes from the count alone.
    for (int frames : {0, -1, 33}) EXPECT_FALSE(loading.LoadAnimateImage(L"strip.png", frames)) << frames;
    EXPECT_FALSE(loading.LoadAnimateImage(L"missing.png", 4));
    EXPECT_FALSE(loading.LoadGifImage(L"missing.gif"));
    // SetUp created loading/ but this test wrote nothing into it, so the window opens with no
    // strip.
    ASSERT_FALSE(loading.CreateDlg({}, {100, 100, 400, 300}).IsNull());  // no spinner in this skin
    EXPECT_EQ(loading.GetFrameCount(), 0);
    for (int i = 0; i < 100; ++i) loading.Tick();
    EXPECT_EQ(loading.GetCurrentFrame(), 0);
    Bitmap target(300, 200);
    loading.Render(target);  // draws its frame and nothing else
    // The centre of the 300x200 target holds only what the window paints itself.
    EXPECT_EQ(target.Pixel(150, 100), 0xFF1C1C21u);
}

}  // namespace
}  // namespace OrvPaintTest
