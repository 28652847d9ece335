/*
 * Tests for MPicture, CPhotoFrame and CSliderPicture, each built on a DisplayTest::Dialog that
 * records updates and notices and drawn with DisplayTest::Render into a bitmap whose pixels are
 * probed. The MPicture tests cover every show mode, nine-grids in boxes smaller than their
 * corners, which SetShowMode calls count as changes, pictures that fail to load, frame counts and
 * the cost of tiling a one-pixel picture. CPhotoFrame is checked as a border drawn over a picture
 * and as a push button. CSliderPicture is checked as an animation driven by OnTimer against a
 * FakeHost. Image files are written into the skin folder by the SkinFolderTest fixture before use.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "orv/MPicture.h"
#include "orv/PhotoFrame.h"
#include "orv/SliderPicture.h"
#include "orv/controls/DisplayTestSupport.h"
#include "orv/core/ControlTestSupport.h"
#include "orv/core/RenderTestSupport.h"
#include "support/ThreadClock.h"

namespace Orv {
namespace {

using namespace ControlTest;
using DisplayTest::Render;

constexpr Argb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// 10 x 10: a 2-pixel green left edge, a 3-pixel blue right edge, red between.
Bitmap Bands() {
    Bitmap b(10, 10);
    Canvas c(b);
    // Red fills the whole image first and the edge bands then overwrite it, so x 2 ... 6 stays
    // red.
    c.FillRect(CRect(0, 0, 10, 10), kRed);
    c.FillRect(CRect(0, 0, 2, 10), kGreen);
    c.FillRect(CRect(7, 0, 10, 10), kBlue);
    return b;
}

// 9 x 9: a 3-pixel green ring around a red centre.
Bitmap Ring() {
    Bitmap b(9, 9);
    Canvas c(b);
    c.FillRect(CRect(0, 0, 9, 9), kGreen);
    // A corner size of 3 therefore covers exactly the green ring, and everything stretched from
    // the middle is red.
    c.FillRect(CRect(3, 3, 6, 6), kRed);
    return b;
}

class PictureTest : public DisplayTest::SkinFolderTest {};

// The show mode table, each mode probed at pixels whose colour only that mode gives.
TEST_F(PictureTest, EachShowModeLaysThePictureIntoTheControl) {
    const wchar_t* redBlue = WritePng(L"red_blue.png", orvtest::Strip(15, 10, {kRed, kBlue}));
    const wchar_t* solid = WritePng(L"solid.png", orvtest::Strip(30, 10, {kRed}));
    const wchar_t* ring = WritePng(L"ring.png", Ring());
    const wchar_t* bands = WritePng(L"bands.png", Bands());

    struct Probe {
        CPoint at;
        Argb colour;
    };
    struct Case {
        const char* name;
        const wchar_t* file;
        int frames;
        CRect rect;
        std::function<void(MPicture&)> setUp;
        std::vector<Probe> probes;
    };
    // For mode 0 the offsets are integer halves of the leftover space. A 30 x 10 picture in 101 x
    // 40 starts at x (101 - 30) / 2 = 35 and y (40 - 10) / 2 = 15, so red spans x 35 ... 64. Right
    // and bottom alignment start it at x 71 and y 30. With two frames the 30-pixel strip yields a
    // 15 x 10 frame, so only the red half shows.
    const Case cases[] = {
        {"0: centred at the integer half",
         solid,
         1,
         {0, 0, 101, 40},
         [](MPicture& p) { p.SetAlignment(DT_CENTER, DT_VCENTER); },
         {{{34, 20}, 0}, {{35, 20}, kRed}, {{64, 20}, kRed}, {{65, 20}, 0}, {{50, 14}, 0}, {{50, 15}, kRed}}},
        {"0: right and bottom",
         solid,
         1,
         {0, 0, 101, 40},
         [](MPicture& p) { p.SetAlignment(DT_RIGHT, DT_BOTTOM); },
         {{{70, 35}, 0}, {{71, 35}, kRed}, {{100, 39}, kRed}, {{80, 29}, 0}}},
        {"0: first frame only",
         redBlue,
         2,
         {0, 0, 40, 20},
         [](MPicture& p) { p.SetVAlignment(DT_TOP); },
         {{{0, 0}, kRed}, {{14, 9}, kRed}, {{15, 5}, 0}, {{5, 10}, 0}}},
        {"1: tiled, cut at the edges",
         redBlue,
         2,
         {0, 0, 40, 25},
         [](MPicture& p) { p.SetShowMode(SHOW_MODE_TILE); },
         {{{0, 0}, kRed}, {{16, 11}, kRed}, {{39, 24}, kRed}, {{32, 22}, kRed}}},
        {"2: first frame stretched",
         redBlue,
         2,
         {0, 0, 40, 25},
         [](MPicture& p) { p.SetShowMode(SHOW_MODE_STRETCH); },
         {{{1, 1}, kRed}, {{38, 23}, kRed}}},
        {"3: nine-grid with the corner size",
         ring,
         1,
         {0, 0, 30, 30},
         [](MPicture& p) { p.SetShowMode(SHOW_MODE_FRAME, 3); },
         {{{1, 1}, kGreen},
          {{15, 1}, kGreen},
          {{28, 15}, kGreen},
          {{3, 3}, kRed},
          {{15, 15}, kRed},
          {{26, 26}, kRed}}},
        {"4: nine-grid with four borders",
         bands,
         1,
         {0, 0, 40, 10},
         [](MPicture& p) { p.SetShowModeMID(2, 0, 3, 0); },
         {{{1, 5}, kGreen}, {{2, 5}, kRed}, {{36, 5}, kRed}, {{37, 5}, kBlue}, {{39, 9}, kBlue}}},
        {"5: custom source stretched",
         redBlue,
         1,
         {0, 0, 40, 25},
         [](MPicture& p) {
             // Source x 16 ... 29 lies inside the blue right half of the 30-pixel red-blue strip,
             // which is loaded as one frame, so the stretched result is blue throughout.
             p.SetShowMode(SHOW_MODE_CUSTOM);
             p.SetCustomRect(CRect(16, 1, 29, 9));
         },
         {{{1, 1}, kBlue}, {{38, 23}, kBlue}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayTest::Dialog dialog;
        MPicture picture(&dialog, 1, c.rect);
        ASSERT_EQ(picture.SetImage(c.file, c.frames), 1);
        // In the corner-size case the 9 x 9 ring keeps 3-pixel green edges, so in the 30 x 30 box
        // they cover 0 ... 2 and 27 ... 29, and (3, 3) is already red from the stretched centre.
        // In the four-border case 2 green columns stay on the left and 3 blue columns on the right
        // of the 40-pixel box, with red at 2 ... 36 between.
        c.setUp(picture);
        const Bitmap b = Render(picture, 120, 60);
        for (const Probe& p : c.probes)
            EXPECT_EQ(b.Pixel(p.at.x, p.at.y), p.colour) << p.at.x << "," << p.at.y;
        // No mode may paint outside the control's own rectangle, whatever the picture's size.
        EXPECT_TRUE(orvtest::NothingOutside(b, c.rect));
    }
}

TEST_F(PictureTest, NineGridsIntoBoxesSmallerThanTwoCornersStayInside) {
    const wchar_t* ring = WritePng(L"ring.png", Ring());
    // Each box is smaller than two 3-pixel corners in at least one direction: 5 x 5, 1 x 30 and 30
    // x 2.
    for (const CRect rect : {CRect(10, 10, 15, 15), CRect(10, 10, 11, 40), CRect(10, 10, 40, 12)}) {
        DisplayTest::Dialog dialog;
        MPicture picture(&dialog, 1, rect);
        picture.SetImage(ring, 1);
        // The corner sizes are 3, one larger than the picture, one larger than the box, and a
        // negative one. Each must paint something and stay inside.
        for (int corner : {3, 8, 40, -5}) {
            SCOPED_TRACE(corner);
            picture.SetShowMode(SHOW_MODE_FRAME, corner);
            const Bitmap b = Render(picture, 50, 50);
            EXPECT_TRUE(orvtest::NothingOutside(b, rect));
            EXPECT_GT(orvtest::CountPainted(b, rect), 0);
        }
    }
}

TEST_F(PictureTest, SetShowModeReportsOnlyRealChanges) {
    DisplayTest::Dialog dialog;
    MPicture picture(&dialog, 1, CRect(0, 0, 10, 10));
    struct Step {
        enumShowMode mode;
        int param;
        int expected;
    };
    // SetShowMode returns 1 and queues one update only when the mode changes or, for the
    // nine-grid, the corner size changes. FRAME 8 after NORMAL counts, FRAME 8 again does not,
    // FRAME 6 does, and STRETCH 1 after STRETCH 6 does not.
    const Step steps[] = {
        {SHOW_MODE_NORMAL, 4, 0},  {SHOW_MODE_NORMAL, 9, 0},  // the parameter matters for the nine-grid only
        {SHOW_MODE_FRAME, 8, 1},   {SHOW_MODE_FRAME, 8, 0},   {SHOW_MODE_FRAME, 6, 1},
        {SHOW_MODE_STRETCH, 6, 1}, {SHOW_MODE_STRETCH, 1, 0},
    };
    int changes = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(int(s.mode) * 100 + s.param);
        EXPECT_EQ(picture.SetShowMode(s.mode, s.param), s.expected);
        changes += s.expected;
        EXPECT_EQ(int(dialog.updates.size()), changes);
    }
    EXPECT_EQ(picture.GetShowMode(), SHOW_MODE_STRETCH);
    picture.SetShowModeMID(1, 1, 1, 1);
    EXPECT_EQ(picture.GetShowMode(), SHOW_MODE_FRAME_MID);
}

TEST_F(PictureTest, MissingOrDamagedPicturesLeaveOnlyTheBackground) {
    const wchar_t* good = WritePng(L"good.png", orvtest::Strip(100, 8, {kRed}));
    const wchar_t* damaged = Write(L"damaged.png", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I'});
    const wchar_t* folder = L"";
    // A directory named folder.png stands where a picture file is expected.
    std::filesystem::create_directories(skins + "folder.png");

    DisplayTest::Dialog dialog;
    const CRect rect(0, 0, 20, 20);
    MPicture picture(&dialog, 1, rect);
    picture.SetShowMode(SHOW_MODE_STRETCH);
    // Each bad source follows a good picture, so the test can see the old one removed. SetImage
    // returns 0, queues one update, reports a size of 0 x 0, and leaves none of the 400 pixels of
    // the stretched 20 x 20 control painted.
    for (const wchar_t* bad :
         {L"missing.png", damaged, L"folder.png", folder, static_cast<const wchar_t*>(nullptr)}) {
        SCOPED_TRACE(bad ? ToUtf8(bad) : "null");
        ASSERT_EQ(picture.SetImage(good, 1), 1);
        EXPECT_EQ(orvtest::CountPainted(Render(picture, 20, 20), rect), 400);
        const std::size_t before = dialog.updates.size();
        EXPECT_EQ(picture.SetImage(bad, 1), 0);
        EXPECT_EQ(dialog.updates.size(), before + 1);  // the old picture must go from the screen too
        EXPECT_EQ(picture.GetImageSize(), CPoint(0, 0));
        EXPECT_EQ(orvtest::CountPainted(Render(picture, 20, 20), rect), 0);
    }
    // The overload taking an identifier and a type loads an embedded image; an unknown identifier
    // must fail the same way.
    EXPECT_EQ(picture.SetImage(999999u, L"PNG", 1), 0);  // no such embedded image
}

TEST_F(PictureTest, FrameCountsBelowOneMeanTheWholeImage) {
    const wchar_t* file = WritePng(L"wide.png", orvtest::Strip(100, 8, {kRed}));
    DisplayTest::Dialog dialog;
    MPicture picture(&dialog, 1, CRect(0, 0, 10, 10));
    struct Case {
        int frames;
        CPoint size;
    };
    // GetImageSize gives the size of one frame: 100 / 3 = 33 pixels wide with 3 frames, while 0,
    // -4 and 1 all give the whole 100 x 8 strip.
    for (const Case& c : {Case{3, {33, 8}}, Case{0, {100, 8}}, Case{-4, {100, 8}}, Case{1, {100, 8}}}) {
        SCOPED_TRACE(c.frames);
        ASSERT_EQ(picture.SetImage(file, c.frames), 1);
        EXPECT_EQ(picture.GetImageSize(), c.size);
        Render(picture, 10, 10);
    }
    // More frames than pixels leaves frames of no width, which draw nothing rather than fail.
    ASSERT_EQ(picture.SetImage(file, 1000), 1);
    // SetImage still returns 1 for 1000 frames, and tiling then paints none of the control's 100
    // pixels.
    picture.SetShowMode(SHOW_MODE_TILE);
    EXPECT_EQ(orvtest::CountPainted(Render(picture, 10, 10), CRect(0, 0, 10, 10)), 0);
}

// Tile mode over a window-sized control with a one-pixel picture: one fill, not a blit for each of its
// 480 000 tiles on every repaint.
TEST_F(PictureTest, ATinyPictureTiledOverAWindowDrawsAtOnce) {
    const wchar_t* dot = WritePng(L"dot.png", orvtest::Strip(1, 1, {kGreen}));
    DisplayTest::Dialog dialog;
    MPicture picture(&dialog, 1, CRect(0, 0, 800, 600));
    ASSERT_EQ(picture.SetImage(dot, 1), 1);
    picture.SetShowMode(SHOW_MODE_TILE);
    const auto start = vantrel::test::ThreadCpuTime();
    const Bitmap b = Render(picture, 800, 600);
    EXPECT_LT(vantrel::test::ThreadCpuTime() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(b.Pixel(0, 0), kGreen);
    EXPECT_EQ(b.Pixel(799, 599), kGreen);
}

// 30 x 30 frames: frame 0 solid green, frame 1 a 4-pixel blue ring with a clear middle.
Bitmap BorderStrip() {
    Bitmap b(60, 30);
    Canvas c(b);
    c.FillRect(CRect(0, 0, 30, 30), kGreen);
    c.FillRect(CRect(30, 0, 60, 30), kBlue);
    // ClearRect leaves x 34 ... 55 and y 4 ... 25 clear, so frame 1's blue border is 4 pixels wide
    // on each side.
    c.ClearRect(CRect(34, 4, 56, 26));
    return b;
}

TEST_F(PictureTest, PhotoFrameDrawsBorderFrameOneOverThePicture) {
    DisplayTest::Dialog dialog;
    const CRect rect(5, 5, 65, 65);
    CPhotoFrame frame(&dialog, 1, rect);
    // SetPhotoFrame loads the 8 x 8 red picture and SetImage loads the two-frame border, yet
    // GetImageSize reports the picture's 8 x 8.
    ASSERT_EQ(frame.SetPhotoFrame(WritePng(L"photo.png", orvtest::Strip(8, 8, {kRed})), 1), 1);
    frame.SetShowMode(SHOW_MODE_STRETCH);
    ASSERT_EQ(frame.SetImage(WritePng(L"border.png", BorderStrip()), 2), 1);
    EXPECT_EQ(frame.GetImageSize(), CPoint(8, 8));

    // Frame 1 of the border lies over the stretched picture: (6, 6) and (35, 6) fall on the blue
    // ring, and (35, 35) in its clear middle shows red. The green frame 0 must not show anywhere.
    const Bitmap b = Render(frame, 70, 70);
    EXPECT_EQ(b.Pixel(6, 6), kBlue);
    EXPECT_EQ(b.Pixel(35, 6), kBlue);
    EXPECT_EQ(b.Pixel(35, 35), kRed);
    EXPECT_TRUE(orvtest::NothingOutside(b, rect));
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) ASSERT_NE(b.Pixel(x, y), kGreen);

    // Without the border image the picture alone remains.
    EXPECT_EQ(frame.SetImage(L"missing.png", 2), 0);
    EXPECT_EQ(Render(frame, 70, 70).Pixel(6, 6), kRed);
}

TEST_F(PictureTest, PhotoFrameBehavesLikeAPlainButton) {
    struct Step {
        const char* name;
        enum { Move, Down, Up } kind;
        CPoint at;
        int state;
        std::vector<unsigned> notices;
    };
    const CPoint in(20, 20), out(80, 80);
    // State 1 follows a hover, 2 a press inside, and 0 anything else. A press stays at 2 when
    // dragged out. A release inside sends NOTIFY_CLICK and returns to 1, a release outside sends
    // nothing and drops to 0, and a press outside is ignored.
    const Step steps[] = {
        {"hover", Step::Move, in, 1, {}},
        {"leave", Step::Move, out, 0, {}},
        {"press", Step::Down, in, 2, {NOTIFY_BUTTONDOWN}},
        {"drag out keeps pressed", Step::Move, out, 2, {}},
        {"release inside clicks", Step::Up, in, 1, {NOTIFY_CLICK}},
        {"release without press", Step::Up, in, 1, {}},
        {"press again", Step::Down, in, 2, {NOTIFY_BUTTONDOWN}},
        {"release outside cancels", Step::Up, out, 0, {}},
        {"press outside", Step::Down, out, 0, {}},
    };
    DisplayTest::Dialog dialog;
    CPhotoFrame frame(&dialog, 42, CRect(0, 0, 50, 50));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        dialog.notices.clear();
        if (s.kind == Step::Move) frame.OnMouseMove(0, s.at);
        if (s.kind == Step::Down) frame.OnLButtonDown(0, s.at);
        if (s.kind == Step::Up) frame.OnLButtonUp(0, s.at);
        EXPECT_EQ(frame.GetState(), s.state);
        ASSERT_EQ(dialog.notices.size(), s.notices.size());
        for (std::size_t i = 0; i < s.notices.size(); ++i)
            EXPECT_EQ(dialog.notices[i], (Notice{42, s.notices[i], 0, 0}));
    }

    // Once disabled, the frame ignores hover, press and release: it sends no notices and stays in
    // state 0.
    frame.SetEnabled(0);
    dialog.notices.clear();
    frame.OnMouseMove(0, in);
    frame.OnLButtonDown(0, in);
    frame.OnLButtonUp(0, in);
    EXPECT_TRUE(dialog.notices.empty());
    EXPECT_EQ(frame.GetState(), 0);
}

class SliderTest : public DisplayTest::SkinFolderTest {
protected:
    // Attaches the fixture's host, loads a 10 x 10 red picture stretched over the control and
    // starts the run in the given mode.
    void Start(CSliderPicture& slider, SLIDER_MODE mode) {
        slider.SetManager(&host);
        ASSERT_EQ(slider.SetImage(WritePng(L"slide.png", orvtest::Strip(10, 10, {kRed})), 1), 1);
        slider.SetShowMode(SHOW_MODE_STRETCH);
        slider.SetRun(1, mode);
    }
    FakeHost host;
    DisplayTest::Dialog dialog;
};

TEST_F(SliderTest, EachModeRevealsAHundredthPerTickAndStopsAtTheFarEdge) {
    struct Case {
        SLIDER_MODE mode;
        CRect rect;
        int ticks;
        CRect revealedAfterOne;
    };
    // Each tick reveals a hundredth of the moving side: 200 / 100 = 2 pixels across and 300 / 100
    // = 3 down, so 100 ticks finish. At 40 pixels a hundredth is less than one, so one pixel per
    // tick is expected instead and 40 ticks finish. HORIZONTAL_RIGHT grows from the right edge.
    const Case cases[] = {
        {SLIDER_MODE_HORIZONTAL, {0, 0, 200, 50}, 100, {0, 0, 2, 50}},
        {SLIDER_MODE_VERTICAL, {0, 0, 50, 300}, 100, {0, 0, 50, 3}},
        {SLIDER_MODE_HORIZONTAL_RIGHT, {0, 0, 200, 50}, 100, {198, 0, 200, 50}},
        // Smaller than a hundred pixels: a pixel per tick, so it still arrives.
        {SLIDER_MODE_HORIZONTAL, {0, 0, 40, 10}, 40, {0, 0, 1, 10}},
        {SLIDER_MODE_HORIZONTAL_RIGHT, {0, 0, 40, 10}, 40, {39, 0, 40, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode) * 1000 + c.rect.Width());
        CSliderPicture slider(&dialog, 1, c.rect);
        // IsRunTimer is already true before SetRun.
        EXPECT_TRUE(slider.IsRunTimer());
        Start(slider, c.mode);
        EXPECT_EQ(host.animated.back(), &slider);
        EXPECT_TRUE(slider.IsTimerActive());
        EXPECT_EQ(slider.OnTimer(), 1);
        EXPECT_EQ(slider.GetRevealedRect(), c.revealedAfterOne);
        for (int i = 1; i < c.ticks; ++i) slider.OnTimer();
        EXPECT_EQ(slider.GetRevealedRect(), c.rect);
        EXPECT_FALSE(slider.IsRun());
        EXPECT_FALSE(slider.IsTimerActive());
        EXPECT_EQ(slider.OnTimer(), 0);
    }
}

TEST_F(SliderTest, DrawsTheRevealedBandOverALightFillAndHidesWhenDone) {
    const CRect rect(10, 10, 210, 40);
    CSliderPicture slider(&dialog, 1, rect);
    Start(slider, SLIDER_MODE_HORIZONTAL);
    // At 2 pixels a tick, 25 ticks reveal x 10 ... 59 of the 200-pixel control that starts at x
    // 10.
    for (int i = 0; i < 25; ++i) slider.OnTimer();  // a quarter: 50 pixels
    // Ticks move the band only: the picture in the cache stays valid.
    EXPECT_EQ(dialog.updates.back(), (Update{rect, 0, &slider}));

    Bitmap b = Render(slider, 220, 50);
    EXPECT_EQ(b.Pixel(10, 20), kRed);
    EXPECT_EQ(b.Pixel(59, 39), kRed);
    // Past the band, the part not yet revealed is filled with a light colour rather than left
    // empty.
    EXPECT_EQ(b.Pixel(60, 20), 0xFFF2F2F2u);
    EXPECT_EQ(b.Pixel(209, 10), 0xFFF2F2F2u);
    EXPECT_TRUE(orvtest::NothingOutside(b, rect));
    EXPECT_TRUE(slider.IsVisible());

    for (int i = 0; i < 75; ++i) slider.OnTimer();
    b = Render(slider, 220, 50);
    EXPECT_EQ(b.Pixel(209, 39), kRed);
    EXPECT_FALSE(slider.IsVisible());  // hidden once shown complete
    // The last update carries 1 where the tick updates carry 0.
    EXPECT_EQ(dialog.updates.back(), (Update{rect, 1, &slider}));

    // Shown and started again, it joins the host's ticks again.
    host.animated.clear();
    // Showing the slider again and calling SetRun puts it back into the host's animated list,
    // which was cleared just before.
    slider.SetVisible(1);
    slider.SetRun(1, SLIDER_MODE_VERTICAL);
    EXPECT_EQ(host.animated, std::vector<MControl*>{&slider});
}

TEST_F(SliderTest, DisabledOrUnknownModesDoNotStart) {
    CSliderPicture slider(&dialog, 1, CRect(0, 0, 100, 10));
    slider.SetManager(&host);
    // Mode value 7 matches none of the modes and leaves the slider stopped, and so does a disabled
    // slider; neither registers with the host.
    slider.SetRun(1, SLIDER_MODE(7));
    EXPECT_FALSE(slider.IsRun());
    slider.SetEnabled(0);
    slider.SetRun(1, SLIDER_MODE_HORIZONTAL);
    EXPECT_FALSE(slider.IsRun());
    EXPECT_TRUE(host.animated.empty());
}

}  // namespace
}  // namespace Orv
