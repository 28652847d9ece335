/*
 * Tests the plain fills CArea and CRoundArea, the repaint requests their colour setters make, and
 * how the MText label lays out its title: on one line or wrapped, again after a new title or font,
 * and by vertical alignment. Each test renders one control alone into a bitmap with Render and
 * reads pixels from it. The DisplayTest::Dialog records repaint requests in updates as Update
 * values holding the rectangle, a flag and the control. ColourDistance leaves a small tolerance
 * for blending.
 */
#include <gtest/gtest.h>

#include "orv/Area.h"
#include "orv/MText.h"
#include "orv/controls/DisplayTestSupport.h"
#include "orv/core/ControlTestSupport.h"
#include "orv/core/RenderTestSupport.h"

namespace Orv {
namespace {

using namespace ControlTest;
using DisplayTest::Render;

TEST(AreaTest, AreasFillExactlyTheirRectangle) {
    DisplayTest::Dialog dialog;
    const CRect rect(5, 4, 25, 14);
    CArea area(&dialog, 1, rect);
    // The expected colour 0xC8102030 is alpha 0xC8 = 200 over the RGB bytes given to MakeColorRef.
    area.SetTransparent(10, 20, MakeColorRef(0x10, 0x20, 0x30));
    CRoundArea round(&dialog, 2, rect);

    struct Case {
        const char* name;
        MControl& control;
        Argb expected;
    };
    const Case cases[] = {
        {"CArea tints at alpha 200", area, 0xC8102030},
        {"CRoundArea starts dark grey", round, 0xC82B2B2B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap b = Render(c.control, 40, 30);
        // Square corners: the corner pixels are as full as the centre.
        for (CPoint p : {CPoint(5, 4), CPoint(24, 13), CPoint(15, 9)})
            EXPECT_LE(DisplayTest::ColourDistance(b.Pixel(p.x, p.y), c.expected), 2) << p.x << "," << p.y;
        EXPECT_TRUE(orvtest::NothingOutside(b, rect));
    }
}

TEST(AreaTest, ColourChangesRepaintWithTheCacheDroppedOthersOnlyStore) {
    DisplayTest::Dialog dialog;
    CArea area(&dialog, 1, CRect(0, 0, 10, 10));
    area.SetFrame(2, 0xFF112233, 1);
    EXPECT_EQ(area.GetFrameWidth(), 2);
    EXPECT_EQ(area.GetFrameColor(), 0xFF112233u);
    // Because before is counted only after this call, the single request that follows belongs to
    // the real change to 0x0000FF.
    area.SetTransparent(1, 2, 0xFFFFFF);  // the colour it already has
    const std::size_t before = dialog.updates.size();
    area.SetTransparent(1, 2, 0x0000FF);
    ASSERT_EQ(dialog.updates.size(), before + 1);
    // The repaint covers the whole control, and its flag is 1.
    EXPECT_EQ(dialog.updates.back(), (Update{area.GetRect(), 1, &area}));
    int first = 0, second = 0;
    area.GetTransparent(first, second);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // A COLORREF stores red in its low byte, so 0x0000FF is red and renders as 0xC8FF0000, red at
    // alpha 200.
    EXPECT_LE(DisplayTest::ColourDistance(Render(area, 10, 10).Pixel(3, 3), 0xC8FF0000u), 2);  // COLORREF red

    CRoundArea round(&dialog, 2, CRect(0, 0, 10, 10));
    // The first render fills the control's cache, which the colour change must then drop.
    Render(round, 10, 10);
    // SetColor takes ARGB directly, so 0xFF00FF00 renders as opaque green.
    round.SetColor(0xFF00FF00);
    EXPECT_EQ(dialog.updates.back(), (Update{round.GetRect(), 1, &round}));
    EXPECT_EQ(Render(round, 10, 10).Pixel(3, 3), 0xFF00FF00u);
}

// A title far wider than the control, one line of it and many.
constexpr const wchar_t* kLongTitle =
    L"The quick brown fox jumps over the lazy dog and keeps on running across the field";

TEST(TextTest, SingleLineNeverWrapsMultiLineWrapsWithinTheControl) {
    DisplayTest::Dialog dialog;
    const CRect rect(10, 10, 110, 110);
    MText text(&dialog, 1, rect, kLongTitle);
    EXPECT_FALSE(text.IsEnabled());  // a label never takes input

    // On one line the title is measured wider than the control's 100 pixels and stays a single
    // line.
    const CPoint oneLine = text.GetTextSize();
    EXPECT_GT(oneLine.x, rect.Width());
    EXPECT_EQ(text.GetGDIFont().LineCount(), 1);

    text.EnableMultiLine(1);
    // Switching to several lines requests a repaint of the whole rectangle with the flag set to 1.
    EXPECT_EQ(dialog.updates.back(), (Update{rect, 1, &text}));
    const CPoint wrapped = text.GetTextSize();
    // Wrapped, no line is wider than 100 pixels. There are more than two lines, and the total
    // height is more than twice the height of one line.
    EXPECT_LE(wrapped.x, rect.Width());
    EXPECT_GT(text.GetGDIFont().LineCount(), 2);
    EXPECT_GT(wrapped.y, 2 * oneLine.y);

    // A changed font lays the title out again in the same mode.
    text.SetFontWidth(10);
    // The smaller font shortens the wrapped block, yet the text still needs more than one line.
    EXPECT_LT(text.GetTextSize().y, wrapped.y);
    EXPECT_GT(text.GetGDIFont().LineCount(), 1);
}

// The window's language switch rewrites every title: the new one is measured and drawn, and the control
// asks for its repaint, whichever setter gives it.
TEST(TextTest, ANewTitleIsLaidOutAndRepaintedWhicheverSetterGivesIt) {
    using Setter = void (*)(MText&, const wchar_t*);
    // Both setters go through the same checks, so they must behave the same for a label.
    const std::pair<const char*, Setter> setters[] = {
        {"SetControlTitle", [](MText& t, const wchar_t* title) { t.SetControlTitle(title); }},
        {"SetTitle", [](MText& t, const wchar_t* title) { t.SetTitle(title); }},
    };
    for (const auto& [name, set] : setters) {
        SCOPED_TRACE(name);
        DisplayTest::Dialog dialog;
        const CRect rect(0, 0, 300, 30);
        MText text(&dialog, 1, rect, L"ab");
        text.SetTextColor(0xFF000000);
        const int before = text.GetTextSize().x;
        // The short title is rendered and cached first, so the long title has to replace the
        // cached drawing, not just the stored string.
        Render(text, 300, 30);  // the short title is now in the control's cache
        dialog.updates.clear();

        set(text, L"Profile settings and buttons");
        // The new title must be measured anew: it has to come out more than five times as wide as
        // "ab".
        EXPECT_GT(text.GetTextSize().x, 5 * before);
        ASSERT_EQ(dialog.updates.size(), 1u);
        EXPECT_EQ(dialog.updates.back(), (Update{rect, 1, &text}));
        // Ink found at x = before + 20 or beyond, where "ab" cannot reach, shows the long title
        // was drawn.
        EXPECT_GT(orvtest::CountPainted(Render(text, 300, 30), CRect(before + 20, 0, 300, 30)), 0);
        set(text, L"Profile settings and buttons");  // the same title again: nothing to do
        EXPECT_EQ(dialog.updates.size(), 1u);
    }
}

TEST(TextTest, TextStaysInsideTheControlAndFollowsTheVerticalAlignment) {
    DisplayTest::Dialog dialog;
    const CRect rect(10, 10, 90, 70);
    MText text(&dialog, 1, rect, kLongTitle);
    text.SetTextColor(0xFF000000);

    struct Case {
        int vAlign;
        int multiLine;
    };
    // The three single-line cases come in top, centre, bottom order; the multi-line case only has
    // to paint something inside the control.
    const Case cases[] = {{DT_TOP, 0}, {DT_VCENTER, 0}, {DT_BOTTOM, 0}, {DT_TOP, 1}};
    int lastTop = -1;
    for (const Case& c : cases) {
        // Each case is traced as vAlign * 10 + multiLine, so every case gets a distinct label.
        SCOPED_TRACE(c.vAlign * 10 + c.multiLine);
        text.SetVAlignment(c.vAlign);
        text.EnableMultiLine(c.multiLine);
        const Bitmap b = Render(text, 100, 80);
        EXPECT_TRUE(orvtest::NothingOutside(b, rect));
        int top = -1;
        // The scan goes down the control's rows and keeps the first one with any painted pixel as
        // the top of the ink.
        for (int y = rect.top; y < rect.bottom && top < 0; ++y)
            if (orvtest::CountPainted(b, CRect(rect.left, y, rect.right, y + 1))) top = y;
        ASSERT_GE(top, 0);
        if (!c.multiLine) {
            EXPECT_GT(top, lastTop);  // top, centre, bottom: the ink moves down
            lastTop = top;
        }
    }
}

}  // namespace
}  // namespace Orv
