/*
 * Tests the animated GIF control CGifPicture and the progress bar MProgress, each placed on a
 * DisplayTest::Dialog with a FakeHost as its manager. The dialog records repaint requests in
 * updates, and the host records in animated which controls joined its ticks. The tests call
 * OnTimer themselves to step animations, then read frames and progress values. Render draws a
 * single control into a bitmap, and NothingOutside and CountPainted check that its ink stays
 * inside the control's rectangle. Write and WritePng create the image files that the setters then
 * load by name.
 */
#include <gtest/gtest.h>

#include "orv/GifPicture.h"
#include "orv/MProgress.h"
#include "orv/Manager.h"
#include "orv/Render.h"
#include "orv/controls/DisplayTestSupport.h"
#include "orv/core/ControlTestSupport.h"
#include "orv/core/RenderTestSupport.h"

namespace Orv {
namespace {

using namespace ControlTest;
using DisplayTest::Render;

// Opaque ARGB red and blue. In these tests, kTwoFrameGif's first frame renders red and its second
// renders blue.
constexpr Argb kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

class GifTest : public DisplayTest::SkinFolderTest {
protected:
    // host stands in for the manager: it lists the controls that start animating, and for the
    // progress bar it also supplies the image SetImage loads.
    FakeHost host;
    // dialog collects the repaint requests each control makes.
    DisplayTest::Dialog dialog;
};

TEST_F(GifTest, TwoFramesAlternateEveryFifthTickStretchedOverTheControl) {
    const CRect rect(4, 4, 24, 14);
    CGifPicture gif(&dialog, 1, rect);
    gif.SetManager(&host);
    // Once the control has a manager, it reports that it runs on the host's timer.
    EXPECT_TRUE(gif.IsRunTimer());
    ASSERT_EQ(gif.SetImage(Write(L"wait.gif", DisplayTest::kTwoFrameGif), 4), 1);
    ASSERT_EQ(gif.GetFrameCount(), 2);
    EXPECT_TRUE(gif.IsAnimate());
    EXPECT_FALSE(gif.IsTimerActive());  // loaded, not started

    // The second argument is the starting frame; a value of 7 further down shows that an index
    // with no such frame falls back to the first.
    ASSERT_EQ(gif.SetRunState(1, 0), 1);
    EXPECT_EQ(host.animated, std::vector<MControl*>{&gif});
    EXPECT_TRUE(gif.IsTimerActive());

    // The frame flips on every fifth OnTimer call, at tick indices 4, 9 and 14, so the first
    // showing of frame 0 lasts four calls and every later one lasts five.
    const int expectedFrame[] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1};
    for (int tick = 0; tick < 15; ++tick) {
        SCOPED_TRACE(tick);
        const std::size_t before = dialog.updates.size();
        EXPECT_EQ(gif.OnTimer(), 1);
        ASSERT_EQ(gif.GetActiveFrame(), expectedFrame[tick]);
        // Only a frame change repaints, and it drops the cache.
        const bool changed = tick > 0 && expectedFrame[tick] != expectedFrame[tick - 1];
        EXPECT_EQ(dialog.updates.size(), before + (changed ? 1 : 0));
        if (dialog.updates.size() > before) {
            EXPECT_EQ(dialog.updates.back().update, 1);
        }
    }
    // After 15 ticks frame 1 shows. The control spans (4,4) to (24,14), so blue at (5,5) and at
    // (23,13) means the frame covers the rectangle corner to corner.
    const Bitmap b = Render(gif, 30, 20);
    EXPECT_EQ(b.Pixel(5, 5), kBlue);
    EXPECT_EQ(b.Pixel(23, 13), kBlue);
    EXPECT_TRUE(orvtest::NothingOutside(b, rect));

    // Hidden or stopped, ticks do nothing and the host may drop it.
    gif.SetVisible(0);
    // Hiding the control takes it off the timer.
    EXPECT_FALSE(gif.IsTimerActive());
    gif.SetVisible(1);
    // Stopping with a frame argument of 1 keeps frame 1, and the ten control ticks that follow
    // must not move it.
    ASSERT_EQ(gif.SetRunState(0, 1), 1);
    EXPECT_FALSE(gif.IsTimerActive());
    for (int tick = 0; tick < 10; ++tick) gif.OnControlTimer();
    EXPECT_EQ(gif.GetActiveFrame(), 1);
    // Starting again joins the host's ticks again.
    host.animated.clear();
    gif.SetRunState(1, 7);  // no such frame: the first
    EXPECT_EQ(gif.GetActiveFrame(), 0);
    EXPECT_EQ(host.animated, std::vector<MControl*>{&gif});
    // Frame 0 renders red, unlike the blue of frame 1.
    EXPECT_EQ(Render(gif, 30, 20).Pixel(5, 5), kRed);
}

TEST_F(GifTest, StillMissingOrDamagedImagesNeverAnimate) {
    CGifPicture gif(&dialog, 1, CRect(0, 0, 10, 10));
    gif.SetManager(&host);
    // The first 30 bytes of the two-frame GIF stand for a damaged file that must fail to load.
    const wchar_t* truncated = Write(
        L"cut.gif",
        std::vector<std::uint8_t>(DisplayTest::kTwoFrameGif.begin(), DisplayTest::kTwoFrameGif.begin() + 30));
    struct Case {
        const wchar_t* file;
        int loaded;
        int frames;
    };
    const Case cases[] = {
        {Write(L"still.gif", DisplayTest::OneFrameGif()), 1, 1},
        {L"missing.gif", 0, 0},
        {truncated, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.file));
        // Running on a moving image first: a still replacement must stop it.
        ASSERT_EQ(gif.SetImage(Write(L"wait.gif", DisplayTest::kTwoFrameGif), 4), 1);
        ASSERT_EQ(gif.SetRunState(1, 1), 1);
        EXPECT_EQ(gif.SetImage(c.file, 4), c.loaded);
        EXPECT_EQ(gif.GetFrameCount(), c.frames);
        EXPECT_FALSE(gif.IsAnimate());
        EXPECT_FALSE(gif.IsRun());
        // An image that cannot animate refuses to start, and SetRunState returns 0.
        EXPECT_EQ(gif.SetRunState(1, 0), 0);
        EXPECT_FALSE(gif.IsTimerActive());
        for (int tick = 0; tick < 10; ++tick) gif.OnTimer();
        EXPECT_EQ(gif.GetActiveFrame(), 0);
        const Bitmap b = Render(gif, 10, 10);
        // The control is 10 x 10, so a loaded image paints all 100 pixels and a failed load paints
        // none.
        EXPECT_EQ(orvtest::CountPainted(b, CRect(0, 0, 10, 10)), c.loaded ? 100 : 0);
    }
    // The last case leaves the truncated file loaded, so there is no frame 1 to select.
    EXPECT_EQ(gif.SelectActiveFrame(1), 0);
}

TEST_F(GifTest, HoverActivationPlaysWhileThePointerIsOver) {
    CGifPicture gif(&dialog, 1, CRect(0, 0, 20, 20));
    gif.SetManager(&host);
    ASSERT_EQ(gif.SetImage(Write(L"wait.gif", DisplayTest::kTwoFrameGif), 4), 1);
    gif.OnMouseMove(0, CPoint(5, 5));
    // Hovering plays the animation only after SetMouseMoveActive.
    EXPECT_FALSE(gif.IsRun());  // not switched on yet

    gif.SetMouseMoveActive(true);
    gif.OnMouseMove(0, CPoint(5, 5));
    EXPECT_TRUE(gif.IsRun());
    // Five ticks reach the first flip, so the animation is on frame 1.
    for (int tick = 0; tick < 5; ++tick) gif.OnTimer();
    EXPECT_EQ(gif.GetActiveFrame(), 1);
    gif.OnMouseMove(0, CPoint(6, 6));  // moving on inside does not restart it
    EXPECT_EQ(gif.GetActiveFrame(), 1);
    // Leaving the control both stops the animation and returns it to frame 0.
    gif.OnMouseMove(0, CPoint(50, 50));
    EXPECT_FALSE(gif.IsRun());
    EXPECT_EQ(gif.GetActiveFrame(), 0);

    // A disabled control ignores the hover even with hover activation on.
    gif.SetEnabled(0);
    gif.OnMouseMove(0, CPoint(5, 5));
    EXPECT_FALSE(gif.IsRun());
}

TEST_F(GifTest, AnImageHandedOverIsOwnedAndCounted) {
    CGifPicture gif(&dialog, 1, CRect(0, 0, 10, 10));
    // OnSetImage takes an Image value directly instead of a file, returns 1 on success, and counts
    // the image's two frames.
    EXPECT_EQ(gif.OnSetImage(MRender::LoadImageFromMemory(DisplayTest::kTwoFrameGif)), 1);
    EXPECT_EQ(gif.GetFrameCount(), 2);
    EXPECT_EQ(gif.SelectActiveFrame(1), 1);
    EXPECT_EQ(Render(gif, 10, 10).Pixel(5, 5), kBlue);
    // On a two-frame image, advancing from frame 1 wraps to frame 0.
    gif.ActiveNextFrame();
    EXPECT_EQ(gif.GetActiveFrame(), 0);
    // An empty Image is refused with 0.
    EXPECT_EQ(gif.OnSetImage(Image()), 0);
}

class ProgressTest : public DisplayTest::SkinFolderTest {
protected:
    FakeHost host;
    DisplayTest::Dialog dialog;
};

TEST_F(ProgressTest, SetProgressClampsIgnoresNegativesAndReturnsTheProgress) {
    MProgress progress(&dialog, 1, CRect(0, 0, 100, 20));
    struct Step {
        int value;
        int expected;
        bool repaint;
    };
    // The maximum is 100 here, so 150 clamps to 100. -1 is ignored and leaves 100 in place.
    // Setting the value it already has requests no repaint, and each real change requests exactly
    // one.
    const Step steps[] = {{40, 40, true},   {40, 40, false}, {150, 100, true},
                          {-1, 100, false}, {0, 0, true},    {100, 100, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        const std::size_t before = dialog.updates.size();
        EXPECT_EQ(progress.SetProgress(s.value), s.expected);
        EXPECT_EQ(progress.GetProgress(), s.expected);
        EXPECT_EQ(dialog.updates.size(), before + (s.repaint ? 1 : 0));
    }
    progress.EnableShowText(1);
    // With no title the text is a percentage; with a title and a maximum of 200 it becomes the
    // title followed by the raw value, 100, not 50 percent.
    EXPECT_EQ(progress.GetProgressText(), L"100%");
    progress.SetTitle(L"Battery ");
    progress.SetMaxProgress(200);
    EXPECT_EQ(progress.GetProgressText(), L"Battery 100");

    progress.SetEnabled(0);
    // A disabled bar ignores the new value and returns the 100 it holds; running is refused with
    // 0.
    EXPECT_EQ(progress.SetProgress(5), 100);
    EXPECT_EQ(progress.SetRun(1, 0), 0);
}

TEST_F(ProgressTest, RunningCountsEveryThirdTickAndWrapsAtTheMaximum) {
    MProgress progress(&dialog, 1, CRect(0, 0, 100, 20));
    progress.SetManager(&host);
    EXPECT_TRUE(progress.IsRunTimer());
    // SetRun's second argument sets the starting value, and starting adds the bar to the host's
    // ticks.
    EXPECT_EQ(progress.SetRun(1, 98), 1);
    EXPECT_EQ(progress.GetProgress(), 98);
    EXPECT_EQ(host.animated, std::vector<MControl*>{&progress});
    // The value rises by one on every third tick: 98, 98, 99 over the first three calls. 99 + 1
    // reaches the maximum of 100, which wraps to 0, so a running bar never shows 100.
    const int expected[] = {98, 98, 99, 99, 99, 0, 0, 0, 1};
    for (int v : expected) {
        progress.OnTimer();
        EXPECT_EQ(progress.GetProgress(), v);
    }
    // Stopping with an out-of-range start keeps the current value of 1 and takes the bar off the
    // timer, so the three ticks after it change nothing.
    EXPECT_EQ(progress.SetRun(0, 500), 0);  // a start outside the range keeps the progress
    EXPECT_EQ(progress.GetProgress(), 1);
    EXPECT_FALSE(progress.IsTimerActive());
    progress.OnTimer();
    progress.OnTimer();
    progress.OnTimer();
    EXPECT_EQ(progress.GetProgress(), 1);

    // A maximum of 0 never divides: the bar is empty and a running bar stays at 0.
    progress.SetMaxProgress(0);
    EXPECT_EQ(progress.GetProgress(), 0);
    EXPECT_EQ(progress.SetProgress(7), 0);
    progress.SetRun(1, 0);
    for (int tick = 0; tick < 9; ++tick) progress.OnTimer();
    EXPECT_EQ(progress.GetProgress(), 0);
    EXPECT_EQ(progress.GetBarWidth(), 0);
    const Bitmap b = Render(progress, 120, 30);
    EXPECT_TRUE(orvtest::NothingOutside(b, progress.GetRect()));
}

// The three looks, each with the progress at 50 of 100 on a 100-pixel control.
TEST_F(ProgressTest, EachLookFillsHalfTheBarAndStaysInside) {
    // The line look draws its bar in the manager's select colour, set here.
    Manager::SetSelectColor(0xFF2080F0);
    const CRect rect(10, 10, 110, 30);
    {
        SCOPED_TRACE("line");
        MProgress progress(&dialog, 1, rect);
        progress.SetProgress(50);
        const Bitmap b = Render(progress, 130, 40);
        // The control's rows run from 10 to 29; height - 3 = 17 puts the bar's top at row 27. Half
        // of the 100-pixel width fills x from 10 to 59, so x = 60 is empty.
        EXPECT_EQ(b.Pixel(10, 27), 0xFF2080F0u);  // bar: rows height - 3 ...
        EXPECT_EQ(b.Pixel(59, 29), 0xFF2080F0u);  // ... to the bottom, half the width
        EXPECT_EQ(b.Pixel(60, 29), 0u);
        // 0x64050505 is a dark line at alpha 0x64, checked with a small tolerance; x = 100 lies on
        // it, since it starts at 10 and runs 99 pixels.
        EXPECT_LE(DisplayTest::ColourDistance(b.Pixel(100, 28), 0x64050505u), 3);  // the line, width - 1 long
        EXPECT_EQ(b.Pixel(10, 28), 0xFF2080F0u);  // the bar lies over the line
        EXPECT_EQ(orvtest::CountPainted(b, CRect(10, 10, 110, 27)), 0);
        EXPECT_TRUE(orvtest::NothingOutside(b, rect));
    }
    {
        SCOPED_TRACE("state image");
        host.image = orvtest::Strip(10, 20, {kRed, kBlue});
        MProgress progress(&dialog, 1, rect);
        progress.SetManager(&host);
        ASSERT_EQ(progress.SetImage(L"progress.png", 4), 1);  // drawn as two frames whatever it says
        progress.SetProgress(50);
        const Bitmap b = Render(progress, 130, 40);
        // At 50 percent the filled left half shows the strip's second colour and the empty right
        // half shows its first.
        EXPECT_EQ(b.Pixel(30, 15), kBlue);
        EXPECT_EQ(b.Pixel(80, 15), kRed);
        EXPECT_EQ(orvtest::CountPainted(b, CRect(10, 24, 110, 30)), 0);  // 14 pixels high
        EXPECT_TRUE(orvtest::NothingOutside(b, rect));
    }
    {
        SCOPED_TRACE("images");
        MProgress progress(&dialog, 1, rect);
        EXPECT_TRUE(
            progress.SetBackGroundImage(CString(WritePng(L"bk.png", orvtest::Strip(30, 20, {kRed})))));
        EXPECT_TRUE(
            progress.SetForeGroundImage(CString(WritePng(L"fg.png", orvtest::Strip(30, 20, {kBlue})))));
        // A missing background file is refused, and loading bk.png again afterwards still
        // succeeds.
        EXPECT_FALSE(progress.SetBackGroundImage(CString(L"missing.png")));
        EXPECT_TRUE(progress.SetBackGroundImage(CString(L"bk.png")));
        progress.SetProgress(50);
        Bitmap b = Render(progress, 130, 40);
        // Background red and foreground blue: the foreground ends at x = 59, half of the 100
        // pixels from x = 10.
        EXPECT_EQ(b.Pixel(59, 20), kBlue);
        EXPECT_EQ(b.Pixel(60, 20), kRed);
        EXPECT_TRUE(orvtest::NothingOutside(b, rect));
        // Narrower than the 12-pixel border: the foreground's left end, unscaled.
        progress.SetProgress(5);
        b = Render(progress, 130, 40);
        EXPECT_EQ(b.Pixel(14, 29), kBlue);
        EXPECT_EQ(b.Pixel(15, 20), kRed);
        EXPECT_TRUE(orvtest::NothingOutside(b, rect));
    }
}

TEST_F(ProgressTest, TextStaysInsideANarrowControl) {
    // The control is 30 x 10 pixels, so the 60 x 20 text box has to be cut to fit.
    MProgress progress(&dialog, 1, CRect(5, 5, 35, 15));  // narrower and lower than the 60 x 20 text box
    progress.SetTitle(L"Updating ");
    progress.EnableShowText(1);
    progress.SetProgress(100);
    const Bitmap b = Render(progress, 50, 30);
    EXPECT_TRUE(orvtest::NothingOutside(b, progress.GetRect()));
}

}  // namespace
}  // namespace Orv
