/*
 * Draws with MRender into small, initially transparent Bitmaps and samples pixels to check where
 * colour lands. NothingOutside and CountPainted confirm that nothing is painted beyond a bounding
 * rectangle. Covers alignment arithmetic, the black-colour nudge, solid, rounded and gradient
 * fills, nine-grid frames including degenerate boxes and sources, text drawing and measuring, and
 * fades across rows and columns. It also covers PNG and BMP load and save round trips and BitBlt.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderTestSupport.h"
#include "orv/Render.h"
#include "support/TempDir.h"

namespace {

using namespace Orv;
using orvtest::CountPainted;
using orvtest::NothingOutside;
using orvtest::Strip;

// Fully opaque ARGB primaries used as recognisable sample colours.
constexpr Argb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// For content of 60x20 in a 100x40 box, centring gives ((100-60)/2, (40-20)/2) = (20, 10), right
// and bottom give (40, 20), and a vertical flag of 0 places the content at the top.
TEST(MRender, OriginPointPlacesContentByAlignment) {
    struct Case {
        int hAlign, vAlign;
        CPoint expected;
    } cases[] = {
        {DT_CENTER, DT_VCENTER, {20, 10}},
        {DT_RIGHT, DT_BOTTOM, {40, 20}},
        {DT_LEFT, 0, {0, 0}},
        {DT_CENTER | DT_RIGHT, DT_VCENTER | DT_BOTTOM, {0, 0}},  // combined flags match neither case
    };
    for (const Case& c : cases)
        EXPECT_EQ(MRender::GetOriginPoint(100, 40, 60, 20, c.hAlign, c.vAlign), c.expected)
            << c.hAlign << "," << c.vAlign;
    EXPECT_EQ(MRender::GetOriginPoint(CRect(10, 10, 110, 50), 60, 20, DT_CENTER, DT_VCENTER), CPoint(30, 22));
}

// Any colour whose RGB is zero gets blue 1, whatever its alpha (0xFF000000 and 0x00000000 both
// change); every other colour is left alone.
TEST(MRender, CheckAlphaColorNudgesOnlyPureBlack) {
    const std::pair<Argb, Argb> cases[] = {{0xFF000000, 0xFF000001},
                                           {0xFF000001, 0xFF000001},
                                           {0x00000000, 0x00000001},
                                           {0x80102030, 0x80102030}};
    for (auto [in, out] : cases) {
        Argb c = in;
        MRender::CheckAlphaColor(c);
        EXPECT_EQ(c, out) << std::hex << in;
    }
}

// Each fill is sampled inside, just outside, and (for shapes) at a rounded-off corner.
TEST(MRender, FillsLandOnTheirPixelsOnly) {
    // Each draw is a captureless lambda stored as a plain function pointer, so the table can be a
    // constant array.
    struct Case {
        const char* name;
        void (*draw)(Canvas&);
        CPoint inside;
        Argb expected;
        CRect bounds;  // nothing may be drawn outside
    } cases[] = {
        {"solid COLORREF",
         [](Canvas& c) { MRender::FillSolidRect(c, CRect(2, 2, 10, 10), MakeColorRef(1, 2, 3)); },
         {5, 5},
         0xFF010203,
         {2, 2, 10, 10}},
        {"solid x y w h",
         [](Canvas& c) { MRender::FillSolidRect(c, 4, 4, 3, 3, MakeColorRef(255, 0, 0)); },
         {6, 6},
         kRed,
         {4, 4, 7, 7}},
        {"argb colour",
         [](Canvas& c) { MRender::DrawColor(c, CRect(0, 0, 8, 8), kGreen); },
         {7, 7},
         kGreen,
         {0, 0, 8, 8}},
        {"round rect",
         [](Canvas& c) { MRender::DrawRoundRectange(c, 2, 2, 20, 12, 4, kBlue); },
         {12, 8},
         kBlue,
         {2, 2, 22, 14}},
        {"round rect with pen",
         [](Canvas& c) { MRender::DrawRoundRectange(c, 2, 2, 20, 12, 4, kBlue, 2, kRed); },
         {12, 8},
         kBlue,
         {1, 1, 23, 15}},
        {"one-colour gradient",
         [](Canvas& c) { MRender::DrawGradient(c, CRect(0, 0, 20, 4), kRed, kRed, false); },
         {0, 2},
         kRed,
         {0, 0, 20, 4}},
    };
    // Each case draws into a fresh 24x16 bitmap. The pen case's bounds are one pixel larger on
    // every side than the fill's (2..22 by 2..14 becoming 1..23 by 1..15), matching a 2-pixel pen
    // centred on the edge.
    for (const Case& c : cases) {
        Bitmap bitmap(24, 16);
        Canvas canvas(bitmap);
        c.draw(canvas);
        EXPECT_EQ(bitmap.Pixel(c.inside.x, c.inside.y), c.expected) << c.name;
        EXPECT_TRUE(NothingOutside(bitmap, c.bounds)) << c.name;
    }
}

// With radius 6, the corner pixel (0,0) stays fully clear while the middle of the right edge is
// filled. Then fully transparent colours, a zero-width rounded rectangle and this DrawRectangle
// call must leave a second bitmap untouched.
TEST(MRender, RoundedCornersStayClearAndTransparentColoursDrawNothing) {
    Bitmap bitmap(24, 16);
    Canvas canvas(bitmap);
    MRender::DrawRoundRectange(canvas, 0, 0, 24, 16, 6, kBlue);
    EXPECT_EQ(bitmap.PixelPremultiplied(0, 0), 0u);
    EXPECT_EQ(bitmap.Pixel(23, 8), kBlue);

    Bitmap clear(8, 8);
    Canvas c2(clear);
    MRender::DrawColor(c2, CRect(0, 0, 8, 8), 0x00FF0000);
    MRender::DrawGradient(c2, CRect(0, 0, 8, 8), 0x00FF0000, 0x0000FF00, true);
    MRender::DrawRoundRectange(c2, 0, 0, 0, 8, 4, kRed);
    MRender::DrawRectangle(c2, CRect(0, 0, 8, 8), 1, 2, 3);
    EXPECT_EQ(CountPainted(clear, {0, 0, 8, 8}), 0);
}

// A vertical gradient from red to blue: the top row is nearly pure red, the bottom row nearly pure
// blue, and the middle row holds plenty of both.
TEST(MRender, GradientRunsFromFirstToSecondColour) {
    Bitmap bitmap(4, 40);
    Canvas canvas(bitmap);
    MRender::DrawGradient(canvas, CRect(0, 0, 4, 40), kRed, kBlue, true);
    EXPECT_GT(RedOf(bitmap.Pixel(1, 0)), 240);
    EXPECT_GT(BlueOf(bitmap.Pixel(1, 39)), 240);
    const Argb mid = bitmap.Pixel(1, 20);
    EXPECT_GT(RedOf(mid), 90);
    EXPECT_GT(BlueOf(mid), 90);
}

// A 24 x 24 source with 8-pixel corners: corners red, edges green, centre blue.
Image NineGridSource() {
    Bitmap b(24, 24);
    Canvas c(b);
    c.FillRect(RectF(0, 0, 24, 24), kGreen);
    c.FillRect(RectF(8, 8, 8, 8), kBlue);
    // The corners are painted last, over the green fill.
    for (int x : {0, 16})
        for (int y : {0, 16}) c.FillRect(RectF(x, y, 8, 8), kRed);
    return Image::FromBitmap(std::move(b));
}

TEST(MRender, NineGridKeepsCornersStretchesEdgesAndCentre) {
    const Image source = NineGridSource();
    Bitmap bitmap(60, 60);
    Canvas canvas(bitmap);
    const CRect dest(5, 5, 55, 45);
    MRender::DrawImageFrame(canvas, source, dest, 0, 0, 24, 24, 8);
    const std::pair<CPoint, Argb> samples[] = {
        {{5, 5}, kRed},     {{12, 12}, kRed},  {{54, 44}, kRed},  {{47, 37}, kRed},
        {{5, 37}, kRed},    {{30, 5}, kGreen}, {{5, 25}, kGreen}, {{54, 25}, kGreen},
        {{30, 44}, kGreen}, {{13, 13}, kBlue}, {{30, 25}, kBlue}, {{46, 36}, kBlue},
    };
    for (auto [p, color] : samples) EXPECT_EQ(bitmap.Pixel(p.x, p.y), color) << p.x << "," << p.y;
    EXPECT_TRUE(NothingOutside(bitmap, dest));
}

TEST(MRender, NineGridIntoSmallBoxesOrBadSourcesDrawsNothingOutside) {
    const Image source = NineGridSource();
    struct Case {
        const char* name;
        CRect dest;
        CRect src;  // x, y, w, h packed as left, top, right=width, bottom=height
        Borders borders;
        bool drawsSomething;
    } cases[] = {
        {"two corners exactly", {0, 0, 16, 16}, {0, 0, 24, 24}, {8, 8, 8, 8}, true},
        {"smaller than two corners", {3, 3, 10, 9}, {0, 0, 24, 24}, {8, 8, 8, 8}, true},
        {"empty box", {5, 5, 5, 20}, {0, 0, 24, 24}, {8, 8, 8, 8}, false},
        {"inverted box", {20, 20, 5, 5}, {0, 0, 24, 24}, {8, 8, 8, 8}, false},
        {"corners wider than the source", {0, 0, 30, 30}, {0, 0, 24, 24}, {20, 20, 20, 20}, true},
        {"negative borders", {0, 0, 30, 30}, {0, 0, 24, 24}, {-4, -4, -4, -4}, true},
        {"frame past the strip", {0, 0, 30, 30}, {48, 0, 24, 24}, {8, 8, 8, 8}, false},
        {"zero-width frame", {0, 0, 30, 30}, {0, 0, 0, 24}, {8, 8, 8, 8}, false},
    };
    // Each case starts from a clear 40x40 bitmap and checks both that nothing lands outside the
    // destination and whether anything was painted at all.
    for (const Case& c : cases) {
        Bitmap bitmap(40, 40);
        Canvas canvas(bitmap);
        const Borders& b = c.borders;
        MRender::DrawImageFrameMID(canvas, source, c.dest, c.src.left, c.src.top, c.src.right, c.src.bottom,
                                   b.left, b.top, b.right, b.bottom);
        // An empty or inverted destination becomes an empty rectangle, so NothingOutside then
        // requires the whole bitmap to stay clear.
        const CRect inside = c.dest.IsRectEmpty() ? CRect() : c.dest;
        EXPECT_TRUE(NothingOutside(bitmap, inside)) << c.name;
        EXPECT_EQ(CountPainted(bitmap, {0, 0, 40, 40}) > 0, c.drawsSomething) << c.name;
    }
    // With corners filling the box exactly, only the corners show: no green edge, no blue centre.
    Bitmap bitmap(16, 16);
    Canvas canvas(bitmap);
    // A 16-pixel box is exactly two 8-pixel corners, leaving no room for edges or centre.
    MRender::DrawImageFrame(canvas, source, CRect(0, 0, 16, 16), 0, 0, 24, 24, 8);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(bitmap.Pixel(x, y), kRed) << x << "," << y;
}

// A default Image and a default Bitmap as sources must paint no pixel.
TEST(MRender, EmptyImagesDrawNothing) {
    Bitmap bitmap(20, 20);
    Canvas canvas(bitmap);
    MRender::DrawImageFrame(canvas, Image(), CRect(0, 0, 20, 20), 0, 0, 10, 10, 4);
    MRender::BitBlt(canvas, 0, 0, 20, 20, Bitmap(), 0, 0);
    EXPECT_EQ(CountPainted(bitmap, {0, 0, 20, 20}), 0);
}

// The string is far wider than the 110-pixel box, so the text must be clipped to the box while
// still painting inside it. A null string returns height 0. Measuring three copies of "DPI" with
// spaces must give more than twice the width of one, at the same single-line height.
TEST(MRender, TextDrawsInsideItsRectangleAndMeasuresLonger) {
    Bitmap bitmap(200, 40);
    Canvas canvas(bitmap);
    Font font;
    font.pixelSize = 14;
    const CRect box(10, 5, 120, 30);
    const int height = MRender::DrawTextW(canvas, box, L"Profile 1 wwwwwwwwwwwwwwwwwwwwwww",
                                          MakeColorRef(0, 0, 0), font, DT_SINGLELINE | DT_VCENTER);
    EXPECT_GT(height, 0);
    EXPECT_GT(CountPainted(bitmap, box), 20);
    EXPECT_TRUE(NothingOutside(bitmap, box));
    EXPECT_EQ(MRender::DrawTextW(canvas, box, nullptr, 0, font, 0), 0);

    const TextSize shortText = MRender::GetTextBounds(font, L"DPI");
    const TextSize longText = MRender::GetTextBounds(font, L"DPI DPI DPI");
    EXPECT_GT(shortText.cx, 0);
    EXPECT_GT(longText.cx, shortText.cx * 2);
    EXPECT_EQ(longText.cy, shortText.cy);
}

// Rows of the source copied with alpha that fades between the two percentages.
TEST(MRender, TransitionsFadeAcrossRowsAndColumns) {
    Bitmap source(10, 10);
    source.Clear(kRed);
    struct Case {
        const char* name;
        // All three transition functions share this signature, so one table drives them.
        int (*draw)(Canvas&, const Bitmap&, const CRect&, const CRect&, int, int);
        CPoint first, last;
    } cases[] = {
        {"vertical", &MRender::DrawVerticalTransition, {5, 0}, {5, 9}},
        {"horizontal", &MRender::DrawHorizontalTransition, {0, 5}, {9, 5}},
        {"right bottom", &MRender::DrawRightBottomTransition, {0, 0}, {9, 9}},
    };
    for (const Case& c : cases) {
        Bitmap bitmap(10, 10);
        Canvas canvas(bitmap);
        // The return value matches the alpha found at the far end: 0 when fading from 0 to 100,
        // and 255 when going from 100 to 0.
        const int last = c.draw(canvas, source, CRect(0, 0, 10, 10), CRect(0, 0, 10, 10), 0, 100);
        EXPECT_EQ(last, 0) << c.name;
        EXPECT_EQ(AlphaOf(bitmap.Pixel(c.first.x, c.first.y)), 255) << c.name;
        EXPECT_EQ(AlphaOf(bitmap.Pixel(c.last.x, c.last.y)), 0) << c.name;

        Bitmap reversed(10, 10);
        Canvas rc(reversed);
        EXPECT_EQ(c.draw(rc, source, CRect(0, 0, 10, 10), CRect(0, 0, 10, 10), 100, 0), 255) << c.name;
        EXPECT_EQ(AlphaOf(reversed.Pixel(c.last.x, c.last.y)), 255) << c.name;
        // An empty destination draws nothing and still answers.
        Bitmap none(10, 10);
        Canvas nc(none);
        // An empty destination rectangle must paint no pixel.
        c.draw(nc, source, CRect(), CRect(0, 0, 10, 10), 0, 100);
        EXPECT_EQ(CountPainted(none, {0, 0, 10, 10}), 0) << c.name;
    }
}

TEST(MRender, LoadsScalesAndSavesImages) {
    vantrel::test::TempDir dir;
    // Three 10x6 frames make a 30x6 image, so x 25 falls in the third, blue frame; after scaling
    // to 60x12, x 50 does too.
    const Bitmap strip = Strip(10, 6, {kRed, kGreen, kBlue});
    ASSERT_TRUE(strip.WritePng(dir / "strip.png"));
    vantrel::test::WriteFile(dir / "corrupt.png", "\x89PNG\r\n\x1a\n not really");

    const Image loaded = MRender::LoadImageFromFile(FromUtf8(dir / "strip.png"));
    EXPECT_EQ(loaded.Width(), 30);
    EXPECT_EQ(loaded.GetBitmap().Pixel(25, 3), kBlue);
    const Image scaled = MRender::LoadImageFromFileEx(FromUtf8(dir / "strip.png"), 60, 12);
    EXPECT_EQ(scaled.Width(), 60);
    EXPECT_EQ(scaled.Height(), 12);
    EXPECT_EQ(scaled.GetBitmap().Pixel(50, 6), kBlue);
    // A requested size of 0 by 0 keeps the file's own width.
    EXPECT_EQ(MRender::LoadImageFromFileEx(FromUtf8(dir / "strip.png"), 0, 0).Width(), 30);

    // Covers a missing file, one that starts with the PNG signature followed by junk, and an empty
    // name, which leaves the path as the folder itself.
    for (const char* bad : {"missing.png", "corrupt.png", ""}) {
        EXPECT_TRUE(MRender::LoadImageFromFile(FromUtf8(dir / bad)).IsEmpty()) << bad;
        EXPECT_TRUE(MRender::LoadImageFromFileEx(FromUtf8(dir / bad), 10, 10).IsEmpty()) << bad;
    }
    EXPECT_TRUE(MRender::LoadImageFromMemory({}).IsEmpty());

    // The strip saved as BMP and read back keeps its size and frame colours. Saving into a folder
    // that does not exist, or saving an empty bitmap, reports failure.
    ASSERT_TRUE(MRender::SaveBitmapToFile(strip, FromUtf8(dir / "strip.bmp")));
    const Image reread = MRender::LoadImageFromFile(FromUtf8(dir / "strip.bmp"));
    ASSERT_EQ(reread.Width(), 30);
    EXPECT_EQ(reread.GetBitmap().Pixel(5, 0), kRed);
    EXPECT_EQ(reread.GetBitmap().Pixel(15, 5), kGreen);
    EXPECT_FALSE(MRender::SaveBitmapToFile(strip, FromUtf8(dir / "no/such/folder.bmp")));
    EXPECT_FALSE(MRender::SaveBitmapToFile(Bitmap(), FromUtf8(dir / "null.bmp")));
}

// The 4x4 copy from (0,0) takes only the first, half-transparent frame. Destination (3,3) maps to
// source (1,1), which has the same premultiplied value as (0,0).
TEST(MRender, BitBltCopiesPixelsAsTheyAre) {
    const Bitmap strip = Strip(4, 4, {0x80FF0000, kGreen});
    Bitmap bitmap(8, 8);
    Canvas canvas(bitmap);
    MRender::BitBlt(canvas, 2, 2, 4, 4, strip, 0, 0);
    EXPECT_EQ(bitmap.PixelPremultiplied(3, 3), strip.PixelPremultiplied(0, 0));
    EXPECT_TRUE(NothingOutside(bitmap, {2, 2, 6, 6}));
}

}  // namespace
