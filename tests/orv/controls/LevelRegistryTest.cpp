/*
 * Tests the level control and the control registry through a recording dialog. Each level test
 * builds an MLevelCtrl on a 320-pixel-wide rect, so segments fall every 20 pixels, and drives it
 * with direct calls to OnLButtonUp, SetRangeValue and SetLevelValue. It then checks the geometry,
 * the notices and updates the dialog records, and the pixels Render produces. The registry test
 * makes each display control by name in both factory scopes and checks the state each one starts
 * with.
 */
#include <gtest/gtest.h>

#include <climits>

#include "orv/Area.h"
#include "orv/MLevelCtrl.h"
#include "orv/MText.h"
#include "orv/controls/DisplayTestSupport.h"
#include "orv/core/ControlTestSupport.h"
#include "orv/core/RenderTestSupport.h"

namespace Orv {
namespace {

using namespace ControlTest;
using DisplayTest::Render;

TEST(LevelTest, SixteenLevelsOnThreeHundredTwentyPixels) {
    DisplayTest::Dialog dialog;
    MLevelCtrl level(&dialog, 1, CRect(0, 0, 320, 40));
    // Each segment is 15 pixels wide with a 5-pixel gap and 12 rows high; for example, level 1
    // spans x 20 to 35.
    for (int l = 0; l <= 15; ++l) EXPECT_EQ(level.GetSegmentRect(l), CRect(l * 20, 0, l * 20 + 15, 12)) << l;
    // Indices outside 0..15 give an empty rect rather than one past the strip.
    EXPECT_TRUE(level.GetSegmentRect(16).IsRectEmpty());
    EXPECT_TRUE(level.GetSegmentRect(-1).IsRectEmpty());
}

// Clicks run in order on one control, so whether a click is reported depends on the level the
// click before it left.
TEST(LevelTest, AReleaseOnASegmentSelectsAndReportsItsLevel) {
    struct Click {
        const char* name;
        CPoint at;
        int level;
        bool reported;
    };
    // Hits are decided by the half-open segment rects: y 12 and x 17 miss, and x 314 lies in the
    // last segment, 300 to 315. A repeat on the current level changes nothing and is not reported.
    const Click clicks[] = {
        {"second segment", {25, 5}, 1, true},       {"the same again", {30, 11}, 1, false},
        {"below the segments", {25, 12}, 1, false}, {"in a gap", {17, 5}, 1, false},
        {"last segment", {314, 0}, 15, true},       {"right of the last segment", {319, 0}, 15, false},
        {"first segment", {0, 0}, 0, true},
    };
    DisplayTest::Dialog dialog;
    MLevelCtrl level(&dialog, 9, CRect(0, 0, 320, 40));
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.name);
        dialog.notices.clear();
        // The count is taken before each click, so exactly one repaint request is expected per
        // reported change and none otherwise.
        const std::size_t updates = dialog.updates.size();
        EXPECT_EQ(level.OnLButtonUp(0, c.at), 1);
        EXPECT_EQ(level.GetLevelValue(), c.level);
        if (c.reported) {
            ASSERT_EQ(dialog.notices.size(), 1u);
            EXPECT_EQ(dialog.notices[0], (Notice{9, NOTIFY_CLICK, WParam(c.level), 0}));
            EXPECT_EQ(dialog.updates.size(), updates + 1);
        } else {
            EXPECT_TRUE(dialog.notices.empty());
            EXPECT_EQ(dialog.updates.size(), updates);
        }
    }
    // The last click left level 0; a disabled control ignores the release that would have chosen
    // level 1.
    level.SetEnabled(0);
    level.OnLButtonUp(0, CPoint(25, 5));
    EXPECT_EQ(level.GetLevelValue(), 0);
}

TEST(LevelTest, SetLevelValueClampsToTheRangeAndReportsNothing) {
    DisplayTest::Dialog dialog;
    MLevelCtrl level(&dialog, 1, CRect(0, 0, 320, 40));
    level.SetRangeValue(2, 6);
    struct Step {
        int value;
        int expected;
    };
    // Values are clamped to the range set just before, so INT_MIN ends at the minimum 2, and a
    // programmatic set never notifies.
    for (const Step& s : {Step{4, 4}, Step{99, 6}, Step{-3, 2}, Step{INT_MIN, 2}}) {
        level.SetLevelValue(s.value);
        EXPECT_EQ(level.GetLevelValue(), s.expected);
    }
    EXPECT_TRUE(dialog.notices.empty());
    // The text prints the level itself, not shifted by the minimum.
    level.SetLevelValue(5);
    EXPECT_EQ(level.GetLevelText(), L"5");
    level.SetTitle(L"Light ");
    level.SetRangeValue(0, 100);
    // With the title "Light " and the range 0..100, the text is the title, then the level, then a
    // percent sign.
    EXPECT_EQ(level.GetLevelText(), L"Light 5%");
}

// The rect is 10 rows high, less than the 12-row segments, so this also checks that drawing is
// clipped to the control.
TEST(LevelTest, FilledSegmentsFollowTheLevelAndEverythingStaysInside) {
    DisplayTest::Dialog dialog;
    const CRect rect(10, 10, 330, 20);  // too low for the text below the segments
    MLevelCtrl level(&dialog, 1, rect);
    level.SetTitle(L"Level ");
    level.SetLevelValue(3);
    const Bitmap b = Render(level, 340, 40);
    for (int l = 0; l <= 15; ++l) {
        const CRect s = level.GetSegmentRect(l);
        // Every segment's corner shows the unfilled colour; only segments 0 to 3 carry the fill at
        // their centre for level 3.
        EXPECT_LE(DisplayTest::ColourDistance(b.Pixel(s.left, s.top), 0xFEA0A0A0u), 1) << l;
        // The level colour lies over the segment colour, inset by a pixel; both nearly opaque.
        EXPECT_LE(
            DisplayTest::ColourDistance(b.Pixel(s.left + 7, s.top + 5), l <= 3 ? 0xFFFFE100u : 0xFEA0A0A0u),
            1)
            << l;
    }
    // The title text and the segments must leave every pixel outside the control's rect untouched.
    EXPECT_TRUE(orvtest::NothingOutside(b, rect));
}

TEST(LevelTest, RangesWithoutRoomDrawNoSegmentsAndTakeNoClicks) {
    struct Case {
        const char* name;
        int minimum;
        int maximum;
    };
    // Each range leaves less than a pixel per level or none at all, so the control draws nothing
    // and ignores clicks.
    const Case cases[] = {
        {"maximum below minimum", 10, 2},
        {"more levels than pixels", 0, 1000},
        {"the whole int range", INT_MIN, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayTest::Dialog dialog;
        const CRect rect(0, 0, 320, 12);
        MLevelCtrl level(&dialog, 1, rect);
        level.EnableShowText(0);
        level.SetRangeValue(c.minimum, c.maximum);
        // Whatever level the degenerate range left is kept, and no click may move it.
        const int before = level.GetLevelValue();
        const Bitmap b = Render(level, 330, 20);
        EXPECT_EQ(orvtest::CountPainted(b, CRect(0, 0, 330, 20)), 0);
        level.OnLButtonUp(0, CPoint(5, 5));
        level.OnLButtonUp(0, CPoint(300, 5));
        EXPECT_TRUE(dialog.notices.empty());
        EXPECT_EQ(level.GetLevelValue(), before);
        // SetLevelValue must also cope with each of these ranges.
        level.SetLevelValue(7);
    }
}

TEST(RegistryTest, EveryDisplayControlIsMadeByNameInDialogsAndPanels) {
    const wchar_t* names[] = {L"CArea",          L"CRoundArea",  L"MText",     L"MPicture",  L"CPhotoFrame",
                              L"CSliderPicture", L"CGifPicture", L"MProgress", L"MLevelCtrl"};
    DisplayTest::Dialog dialog;
    for (unsigned scope : {FactoryScope::Dialog, FactoryScope::Panel}) {
        for (const wchar_t* name : names) {
            SCOPED_TRACE(ToUtf8(name) + (scope == FactoryScope::Dialog ? " dialog" : " panel"));
            // The arguments pass 0 for both flags, so a control comes out enabled only where its
            // own class sets that.
            const ControlArgs args{&dialog, 77, CRect(1, 2, 30, 40), L"Caption", 0, 0};
            MadeControl made = ControlRegistry::Make(scope, name, args);
            ASSERT_NE(made.control, nullptr);
            MControl& c = *made.control;
            EXPECT_EQ(CString(c.GetClassNameW()), name);
            EXPECT_EQ(c.GetControlID(), 77u);
            EXPECT_EQ(c.GetRect(), CRect(1, 2, 30, 40));
            EXPECT_EQ(c.GetParantObject(), &dialog);
            EXPECT_FALSE(c.IsVisible());
            // Areas only paint and are always enabled; a label is always disabled.
            const bool area = CString(name) == L"CArea" || CString(name) == L"CRoundArea";
            EXPECT_EQ(c.IsEnabled(), area ? 1 : 0);
            if (auto* font = dynamic_cast<MControlFont*>(&c)) {
                const bool titled = CString(name) == L"MText" || CString(name) == L"MProgress" ||
                                    CString(name) == L"MLevelCtrl";
                EXPECT_EQ(font->GetTitle(), titled ? L"Caption" : L"");
            }
        }
    }
    // Lookup by name is case-sensitive.
    EXPECT_FALSE(ControlRegistry::IsRegistered(FactoryScope::Dialog, L"mtext"));
    // Even with both flags set and no caption, MText stays disabled with an empty title.
    const ControlArgs enabled{&dialog, 1, CRect(0, 0, 10, 10), nullptr, 1, 1};
    MadeControl text = ControlRegistry::Make(FactoryScope::Dialog, L"MText", enabled);
    ASSERT_NE(text.control, nullptr);
    EXPECT_FALSE(text.control->IsEnabled());
    EXPECT_EQ(static_cast<MText*>(text.control)->GetTitle(), L"");
    MadeControl round = ControlRegistry::Make(FactoryScope::Panel, L"CRoundArea", enabled);
    // A round area made with no colour given starts with this default.
    EXPECT_EQ(static_cast<CRoundArea*>(round.control)->GetColor(), 0xC82B2B2Bu);
}

}  // namespace
}  // namespace Orv
