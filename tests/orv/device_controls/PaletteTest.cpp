// The palette's colour arithmetic at its reference points (colours in COLORREF byte order, red in
// the low byte), and the palette bar under the pointer and the wheel, down to a bar with no room for a strip.
#include <gtest/gtest.h>

#include <vector>

#include "orv/ControlFactory.h"
#include "orv/Notify.h"
#include "orv/PaletteBar.h"
#include "orv/controls/DisplayTestSupport.h"
#include "orv/core/ControlTestSupport.h"

namespace Orv {
namespace {

using ControlTest::Notice;

TEST(PaletteConversionTest, ReferencePoints) {
    struct Case {
        const char* name;
        int position, width, saturation;
        unsigned long colour;
    };
    // Colours carry 0xFF in the top byte with blue above green above red. Saturation 200 is full,
    // and channels are truncated: at lightness 0.5, half saturation gives a maximum of 0.75 × 255
    // = 191.25, so 0xBF, and a minimum of 63.75, so 0x3F.
    const Case cases[] = {
        {"370 wide at 120: green", 120, 370, 200, 0xFF00FF00},
        {"saturation 0: grey of lightness 0.5, truncated", 120, 370, 0, 0xFF7F7F7F},
        {"position 0: red in the low byte", 0, 370, 200, 0xFF0000FF},
        {"240 degrees: blue in the high byte", 240, 370, 200, 0xFFFF0000},
        {"60 degrees: yellow", 60, 370, 200, 0xFF00FFFF},
        {"180 degrees: cyan", 180, 370, 200, 0xFFFFFF00},
        {"half saturation at red", 0, 370, 100, 0xFF3F3FBF},
        {"a saturation above 200 is full", 120, 370, 1000, 0xFF00FF00},
        {"a negative saturation is grey", 120, 370, -5, 0xFF7F7F7F},
        {"whole degrees: 121 pixels of 360 are 121 degrees", 121, 370, 200, 0xFF04FF00},
        {"a bar with no room for a strip: hue 0", 120, 10, 200, 0xFF0000FF},
        {"a bar of no width: hue 0", 120, 0, 200, 0xFF0000FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PaletteHSLToRGB(c.position, c.width, c.saturation), c.colour);
    }
    // Degrees are position × 360 / (width − 10), and 0 when the width is 10 or less. So 100 of 190
    // gives 36000 / 180 = 200, which would be 0 if the division came first.
    EXPECT_EQ(PaletteHueDegrees(120, 370), 120);
    EXPECT_EQ(PaletteHueDegrees(359, 370), 359);
    EXPECT_EQ(PaletteHueDegrees(100, 190), 200) << "the multiplication comes first";
    EXPECT_EQ(PaletteHueDegrees(50, 10), 0);
    EXPECT_EQ(PaletteHueDegrees(50, -40), 0);
    // This form takes hue, saturation and lightness as fractions and returns no alpha byte. At
    // lightness 0.75 and full saturation, the other channels are 0.5 × 255 truncated, which is
    // 0x7F.
    EXPECT_EQ(PaletteHSLToColorRef(0, 0, 1), 0xFFFFFFu);
    EXPECT_EQ(PaletteHSLToColorRef(0, 0, 0), 0u);
    EXPECT_EQ(PaletteHSLToColorRef(1.0, 1, 0.5), PaletteHSLToColorRef(0, 1, 0.5)) << "the hue wraps";
    EXPECT_EQ(PaletteHSLToColorRef(0, 1, 0.75), 0x7F7FFFu) << "lightness above 0.5";
}

// Holds the factory's owning result beside the typed pointer, so the bar lives as long as this
// value.
struct Made {
    MadeControl made;
    PaletteBar* bar = nullptr;
};

Made MakeBar(DisplayTest::Dialog& dialog, CRect rect) {
    Made m;
    // Id 180 is the id the bar's click notice carries below.
    m.made = ControlRegistry::Make(FactoryScope::Panel, L"PaletteBar", ControlArgs{&dialog, 180, rect});
    // The cast yields null if the factory made anything other than a PaletteBar; callers assert on
    // it.
    m.bar = dynamic_cast<PaletteBar*>(m.made.control);
    return m;
}

TEST(PaletteBarTest, PointerAndWheelMoveTheHueAndOnlyAReleaseInsideIsReported) {
    EXPECT_FALSE(ControlRegistry::IsRegistered(FactoryScope::Dialog, L"PaletteBar")) << "panels only";
    DisplayTest::Dialog dialog;
    Made m = MakeBar(dialog, CRect(100, 0, 470, 20));  // 370 wide: one pixel a degree
    ASSERT_NE(m.bar, nullptr);
    PaletteBar& bar = *m.bar;
    EXPECT_EQ(bar.GetPosition(), 180);
    EXPECT_EQ(bar.GetSelectColor(), 0xFFFFFF00) << "cyan at 180 degrees";

    struct Step {
        const char* name;
        enum { Down, Move, Up, Wheel } kind;
        int x;  // window x, or the wheel's direction
        int position;
        std::vector<Notice> notices;
    };
    // The strip starts 5 pixels inside the bar's left edge at 100, so window x 225 is 120 degrees.
    // Positions clamp to 0..360, only a release on the bar raises a click, and a move after the
    // release no longer drags, even with the Left flag. Wheel direction 1 steps down (clamped at
    // 0) and direction 0 steps up by 2.
    const Step steps[] = {
        {"press at 120 degrees", Step::Down, 100 + 5 + 120, 120, {}},
        {"drag: nothing is raised", Step::Move, 100 + 5 + 240, 240, {}},
        {"drag past the right end", Step::Move, 900, 360, {}},
        {"release outside: nothing", Step::Up, 900, 360, {}},
        {"a move without the button", Step::Move, 200, 360, {}},
        {"press left of the strip", Step::Down, 101, 0, {}},
        {"release inside", Step::Up, 101, 0, {{180, NOTIFY_CLICK, 0, 0}}},
        {"wheel towards the user at the left end", Step::Wheel, 1, 0, {}},
        {"wheel away", Step::Wheel, 0, 2, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        dialog.notices.clear();
        // For the wheel, x carries the direction, so the point is fixed inside the bar.
        const CPoint p(s.kind == Step::Wheel ? 200 : s.x, 10);
        switch (s.kind) {
            case Step::Down:
                bar.OnControlLButtonDown(0, p);
                break;
            case Step::Move:
                bar.OnControlMouseMove(MouseKey::Left, p);
                break;
            case Step::Up:
                bar.OnControlLButtonUp(0, p);
                break;
            case Step::Wheel:
                bar.OnControlScroll(1, unsigned(s.x), p);
                break;
        }
        EXPECT_EQ(bar.GetPosition(), s.position);
        EXPECT_EQ(dialog.notices, s.notices);
    }
    // On a 370-wide bar, the hue equals the position.
    EXPECT_EQ(bar.GetHue(), 2);
    bar.SetPosition(120);
    // The member form uses the bar's own position and width, so only saturation is passed.
    EXPECT_EQ(bar.PaletteHSLToRGB(200), 0xFF00FF00u);
    EXPECT_EQ(bar.PaletteHSLToRGB(0), 0xFF7F7F7Fu);
    EXPECT_EQ(bar.GetSelectColor(), 0xFF00FF00u);
    // The stored colour is kept as given, not snapped to the palette.
    bar.SetSelectColor(0xFF123456);
    EXPECT_EQ(bar.GetSelectColor(), 0xFF123456u) << "kept until the thumb moves";
}

// Bars with no room for a strip (10 pixels or less) hold position 0, answer the pointer without dividing by
// zero and draw nothing outside themselves.
TEST(PaletteBarTest, ABarWithNoRoomForAStrip) {
    // Widths of 10, 3 and 0 leave no strip, and 11 leaves one pixel on a bar only 5 high.
    for (const CRect rect :
         {CRect(0, 0, 10, 20), CRect(0, 0, 3, 20), CRect(0, 0, 0, 0), CRect(0, 0, 11, 5)}) {
        SCOPED_TRACE(rect.right);
        DisplayTest::Dialog dialog;
        Made m = MakeBar(dialog, rect);
        ASSERT_NE(m.bar, nullptr);
        PaletteBar& bar = *m.bar;
        // The position never exceeds width − 10, or 0 when that is negative.
        EXPECT_LE(bar.GetPosition(), std::max(0, rect.Width() - 10));
        for (int x : {-20, 0, 2, 9, 40}) {
            bar.OnControlLButtonDown(0, CPoint(x, 2));
            bar.OnControlMouseMove(MouseKey::Left, CPoint(x, 2));
            bar.OnControlLButtonUp(0, CPoint(x, 2));
            bar.OnControlScroll(1, 0, CPoint(x, 2));
        }
        EXPECT_LE(bar.GetPosition(), std::max(0, rect.Width() - 10));
        // Whatever the hue, the top byte stays fully opaque.
        EXPECT_EQ(bar.PaletteHSLToRGB(200) & 0xFF000000u, 0xFF000000u);
        const Bitmap drawn = DisplayTest::Render(bar, 60, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                if (!rect.PtInRect({x, y})) {
                    // Every pixel of the 60 by 40 render outside the bar must stay fully
                    // transparent.
                    EXPECT_EQ(drawn.PixelPremultiplied(x, y), 0u) << x << "," << y;
                }
    }
}

}  // namespace
}  // namespace Orv
