/*
 * Tests for the MSlider control: how SetRange and SetProgress clamp, how presses, drags and keys
 * move the value and which notices each move sends, what a track of no width does, and how the
 * rail and thumb images are drawn and set the track. Every slider sits on a DisplayTest::Dialog
 * that records notices from control 6. The image tests write PNG files into a skin folder and
 * probe pixels of the rendered control.
 */
#include <gtest/gtest.h>

#include <climits>

#include "orv/Canvas.h"
#include "orv/ControlFactory.h"
#include "orv/MSlider.h"
#include "orv/Manager.h"
#include "orv/Messages.h"
#include "orv/controls/DisplayTestSupport.h"
#include "orv/core/ControlTestSupport.h"

namespace Orv {
namespace {

using ControlTest::Notice;

// Pairs the factory's result with its control cast to MSlider; slider is null when the registry
// made no MSlider, which every test asserts before use.
struct Made {
    MadeControl made;
    MSlider* slider = nullptr;
};

Made MakeSlider(DisplayTest::Dialog& dialog, CRect rect) {
    Made m;
    // Identifier 6 is the first field of every expected notice below.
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
    // Each row sets a range, then a progress, and expects the stored range and value after
    // clamping: 25 in 0..19 gives 19, -1 gives 0, and a maximum of 3 below a minimum of 10 is
    // raised to 10, so 0 clamps to 10. The INT_MIN..INT_MAX rows span more values than an int
    // holds, yet the thumb must still fall inside the 200-pixel control.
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
    // The steps run in order on one slider with range 0..19 whose track runs 5..195, so x maps as
    // (x - 5) x 19 / 190: 105 gives 10, 500 clamps to 19, and a press at 5 stays at 0 and sends
    // nothing. A position notice comes only when the value changes, and a click comes on each
    // release that follows a press.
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
                // Negative x is clamped to 0 before the press; 0 still lies left of the track
                // start and so selects the minimum.
                m.slider->OnControlLButtonDown(0, CPoint(std::max(s.x, 0), 15));
                break;
            case Step::Move:
                m.slider->OnControlMouseMove(0, CPoint(s.x, 15));
                break;
            case Step::Up:
                m.slider->OnControlLButtonUp(0, CPoint(s.x, 15));
                break;
            case Step::Key:
                // Every key step expects 1, also when the value cannot move, as with Left at 0 or
                // Up at 19.
                EXPECT_EQ(m.slider->OnControlKeyDown(unsigned(s.x), 1, 0), 1);
                break;
        }
        EXPECT_EQ(m.slider->GetProgress(), s.value);
        EXPECT_EQ(dialog.notices, s.notices);
    }
}

TEST(MSliderTest, ATrackOfNoWidthKeepsTheValue) {
    // Widths 10, 4 and 0 all leave a track of no width; a thumb drag there must keep 7 and send no
    // notice.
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

class MSliderImageTest : public DisplayTest::SkinFolderTest {
protected:
    const wchar_t* Solid(const wchar_t* name, int width, int height, Argb colour) {
        Bitmap image(width, height);
        image.Clear(colour);
        return WritePng(name, image);
    }
};

// The rail runs through the thumb's middle: grey, in the theme colour up to the thumb, and the thumb image
// scaled into its box. A missing thumb leaves only the grey rail, and the slider still answers the pointer.
TEST_F(MSliderImageTest, RailAndThumbAreDrawnAndAMissingThumbLeavesTheSliderUsable) {
    constexpr Argb kThumb = 0xFF0000FF;
    constexpr Argb kRail = 0xFF333333;
    const wchar_t* thumb = Solid(L"thumb.png", 10, 10, kThumb);
    struct Case {
        const char* name;
        const wchar_t* thumbFile;
        bool enabled;
        int result;
        Argb beforeThumb, atThumb, afterThumb;
    };
    const Argb accent = Manager::GetSelectColor();
    const Case cases[] = {
        {"thumb image", thumb, true, 1, accent, kThumb, kRail},
        {"missing thumb image", L"none.png", true, 0, kRail, kRail, kRail},
        {"no thumb file", nullptr, true, 0, kRail, kRail, kRail},
        {"disabled", thumb, false, 1, 0xFF4A4E58, 0, kRail},  // the thumb is drawn faded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayTest::Dialog dialog;
        MSlider slider(&dialog, 6, {0, 0, 200, 24});
        slider.SetRange(0, 19);
        slider.SetProgress(10);  // the thumb's centre at 5 + 10 x 190 / 19 = 105, y 12 ... 22
        EXPECT_EQ(slider.SetThumbImage(c.thumbFile), c.result);
        slider.SetEnabled(c.enabled ? 1 : 0);
        const Bitmap out = DisplayTest::Render(slider, 200, 24);
        EXPECT_EQ(out.Pixel(40, 16), c.beforeThumb);
        // The disabled row expects 0 at the thumb, which skips that probe.
        if (c.atThumb) {
            EXPECT_EQ(out.Pixel(105, 17), c.atThumb);
        }
        EXPECT_EQ(out.Pixel(160, 16), c.afterThumb);
        EXPECT_EQ(out.Pixel(160, 5), 0u);  // nothing above the rail
        if (c.enabled) {
            // A press and release at x 195, the track's right end, must reach 19 whichever thumb
            // file loaded.
            slider.OnControlLButtonDown(0, CPoint(195, 17));
            slider.OnControlLButtonUp(0, CPoint(195, 17));
            EXPECT_EQ(slider.GetProgress(), 19);
        }
    }
}

// The thumb image's width keeps half a thumb free at each end of the track; the rail image's frame count is
// taken safely.
TEST_F(MSliderImageTest, ImagesSetTheTrackAndBadFrameCountsAreSafe) {
    const wchar_t* wide = Solid(L"wide.png", 16, 16, 0xFF00FF00);
    const wchar_t* rail = Solid(L"rail.png", 40, 12, 0xFF808080);
    DisplayTest::Dialog dialog;
    MSlider slider(&dialog, 6, {0, 0, 200, 24});
    // With no thumb image the track is inset 5 on each side. The 16-pixel thumb insets it by 8,
    // half its width, and a thumb file that fails to load restores the 5-pixel inset.
    EXPECT_EQ(slider.GetTrackRect(), CRect(5, 0, 195, 24));
    EXPECT_EQ(slider.SetThumbImage(wide), 1);
    EXPECT_EQ(slider.GetTrackRect(), CRect(8, 0, 192, 24));
    EXPECT_EQ(slider.SetThumbImage(L"none.png"), 0);
    EXPECT_EQ(slider.GetTrackRect(), CRect(5, 0, 195, 24));
    // The 40-pixel rail takes counts up to 40, one pixel per frame, and counts of 0 or below are
    // accepted too. A count of 41 would leave frames of no width and is refused. Each case must
    // still render.
    const struct { int frames, result; } frames[] = {{1, 1}, {2, 1}, {0, 1}, {-4, 1}, {40, 1}, {41, 0}};
    for (const auto& f : frames) {
        EXPECT_EQ(slider.SetImage(rail, f.frames), f.result) << f.frames;
        EXPECT_FALSE(DisplayTest::Render(slider, 200, 24).IsNull());
    }
    EXPECT_EQ(slider.SetImage(L"none.png", 1), 0);
}

}  // namespace
}  // namespace Orv
