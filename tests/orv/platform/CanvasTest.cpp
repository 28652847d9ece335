#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "orv/Bitmap.h"
#include "orv/Canvas.h"
#include "orv/Text.h"

namespace Orv {
namespace {

constexpr Argb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kBlack = 0xFF000000;

bool Near(Argb a, Argb b, int tolerance = 2) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// True when every pixel outside `inside` is still fully transparent.
bool NothingOutside(const Bitmap& b, const CRect& inside) {
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (!inside.PtInRect({x, y}) && b.PixelPremultiplied(x, y) != 0) return false;
    return true;
}

struct Probe {
    int x, y;
    Argb expected;
};

void ExpectPixels(const Bitmap& b, std::initializer_list<Probe> probes, const char* what) {
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(b.Pixel(p.x, p.y), p.expected))
            << what << " at (" << p.x << "," << p.y << "): " << std::hex << b.Pixel(p.x, p.y) << " expected "
            << p.expected;
}

TEST(Bitmap, NullSizesAndCloneAndClear) {
    EXPECT_TRUE(Bitmap().IsNull());
    EXPECT_TRUE(Bitmap(0, 5).IsNull());
    EXPECT_TRUE(Bitmap(-1, 5).IsNull());
    Bitmap b(3, 2);
    ASSERT_FALSE(b.IsNull());
    EXPECT_GE(b.Stride(), 12);
    EXPECT_EQ(b.PixelPremultiplied(0, 0), 0u);
    b.Clear(0x80FF0000);
    EXPECT_EQ(b.PixelPremultiplied(2, 1), 0x80800000u);  // stored premultiplied
    EXPECT_TRUE(Near(b.Pixel(2, 1), 0x80FF0000));
    EXPECT_EQ(b.Pixel(3, 0), 0u);  // outside
    Bitmap copy = b.Clone();
    b.Clear(0);
    EXPECT_EQ(copy.PixelPremultiplied(0, 0), 0x80800000u);
    Bitmap null;
    Canvas nothing(null);  // a canvas on a null bitmap draws nothing and does not crash
    EXPECT_TRUE(nothing.IsNull());
    nothing.FillRect(CRect(0, 0, 5, 5), kRed);
}

TEST(Canvas, RectanglesClipsAndBlending) {
    Bitmap b(20, 20);
    {
        Canvas c(b);
        c.FillRect(CRect(2, 2, 6, 6), kRed);
        c.PushClip({10, 0, 15, 20});
        c.FillRect(CRect(0, 10, 20, 12), kGreen);
        c.PopClip();
        c.FillRect(CRect(0, 14, 20, 20), kBlack);
        c.FillRect(CRect(0, 14, 10, 20), 0x80FFFFFF);
        c.StrokeRect(CRect(16, 0, 20, 4), kBlue);
        c.ClearRect({3, 3, 4, 4});
    }
    ExpectPixels(b,
                 {{2, 2, kRed},
                  {5, 5, kRed},
                  {6, 6, 0},
                  {1, 1, 0},
                  {3, 3, 0},  // exact edges, cleared hole
                  {10, 10, kGreen},
                  {14, 11, kGreen},
                  {9, 10, 0},
                  {15, 10, 0},  // clip
                  {5, 15, 0xFF808080},
                  {15, 15, kBlack},  // half white over black
                  {16, 0, kBlue},
                  {19, 3, kBlue},
                  {17, 1, 0}},  // one-pixel outline
                 "rectangles");
}

TEST(Canvas, ShapesStayInsideTheirBoxes) {
    Bitmap b(40, 40);
    {
        Canvas c(b);
        c.FillRoundRect(CRect(0, 0, 20, 20), 6, kRed);
        c.FillEllipse(CRect(20, 0, 40, 20), kGreen);
        c.FillLinearGradient(CRect(0, 20, 20, 40), kBlack, 0xFFFFFFFF, true);
        const PointF triangle[] = {{20, 20}, {40, 20}, {20, 40}};
        c.FillPolygon(triangle, kBlue);
    }
    ExpectPixels(b,
                 {{0, 0, 0},
                  {10, 10, kRed},
                  {10, 0, kRed},
                  {19, 19 - 0, 0},  // rounded corners are empty
                  {20, 0, 0},
                  {30, 10, kGreen},  // ellipse corner and centre
                  {22, 22, kBlue},
                  {38, 38, 0}},  // triangle
                 "shapes");
    EXPECT_LT(RedOf(b.Pixel(10, 21)), 30);   // gradient: dark at the top ...
    EXPECT_GT(RedOf(b.Pixel(10, 38)), 220);  // ... light at the bottom
}

// A 12 x 12 source with 4-pixel borders: red corners, green edges, blue centre.
Bitmap NineGridSource() {
    Bitmap s(12, 12);
    Canvas c(s);
    c.FillRect(CRect(0, 0, 12, 12), kGreen);
    for (CRect corner : {CRect(0, 0, 4, 4), CRect(8, 0, 12, 4), CRect(0, 8, 4, 12), CRect(8, 8, 12, 12)})
        c.FillRect(corner, kRed);
    c.FillRect(CRect(4, 4, 8, 8), kBlue);
    return s;
}

TEST(Canvas, NineGridStretchesEdgesAndCentreOnly) {
    const Bitmap source = NineGridSource();
    Bitmap b(50, 50);
    {
        Canvas c(b);
        c.DrawNineGrid(source, {0, 0, 12, 12}, {5, 5, 45, 45}, {4, 4, 4, 4});
    }
    ExpectPixels(b,
                 {{5, 5, kRed},
                  {8, 8, kRed},
                  {44, 44, kRed},
                  {41, 5, kRed},  // corners keep their size
                  {9, 5, kGreen},
                  {25, 6, kGreen},
                  {5, 25, kGreen},
                  {44, 25, kGreen},  // stretched edges
                  {25, 25, kBlue},
                  {9, 9, kBlue},
                  {40, 40, kBlue}},  // centre
                 "nine-grid");
    EXPECT_TRUE(NothingOutside(b, {5, 5, 45, 45}));
}

TEST(Canvas, NineGridIntoABoxSmallerThanTwoCornersDrawsNothingOutsideIt) {
    const Bitmap source = NineGridSource();
    for (CRect box : {CRect(10, 10, 18, 18), CRect(10, 10, 16, 13), CRect(10, 10, 11, 30)}) {
        Bitmap b(40, 40);
        {
            Canvas c(b);
            c.DrawNineGrid(source, {0, 0, 12, 12}, box, {4, 4, 4, 4});
            c.DrawNineGrid(source, {0, 0, 12, 12}, {30, 30, 30, 40}, {4, 4, 4, 4});  // empty box
            c.DrawNineGrid(source, {0, 0, 24, 12}, {0, 0, 40, 40}, {4, 4, 4, 4});  // source beyond the image
        }
        EXPECT_TRUE(NothingOutside(b, box)) << box.Width() << "x" << box.Height();
        EXPECT_TRUE(Near(b.Pixel(box.left, box.top), kRed));
    }
}

TEST(Canvas, BitmapsScaleBlendAndCopy) {
    Bitmap white(4, 4);
    white.Clear(0xFFFFFFFF);
    Bitmap halfRed(2, 2);
    halfRed.Clear(0x80FF0000);
    Bitmap b(20, 10);
    {
        Canvas c(b);
        c.FillRect(CRect(0, 0, 20, 10), kBlack);
        c.DrawBitmap(white, {0, 0, 4, 4}, RectF(0, 0, 8, 8), 128);  // scaled to 8 x 8, half transparent
        c.CopyBitmap(halfRed, {0, 0, 2, 2}, {10, 0});               // replaces, alpha and all
        c.DrawBitmap(halfRed, 12, 0);                               // blends
    }
    ExpectPixels(b,
                 {{0, 0, 0xFF808080},
                  {7, 7, 0xFF808080},
                  {8, 8, kBlack},
                  {10, 0, 0x80FF0000},
                  {12, 0, 0xFF800000},
                  {14, 0, kBlack}},
                 "bitmaps");
}

// A tile repeats from the destination's top-left corner at its own size, cut at the destination's edges,
// and nothing of the bitmap beside the source shows.
TEST(Canvas, TilesRepeatTheSourceFromTheCornerAndStopAtTheEdges) {
    Bitmap strip(4, 2);  // frame 0: red and green over blue and black; frame 1: white
    {
        Canvas c(strip);
        c.FillRect(CRect(0, 0, 1, 1), kRed);
        c.FillRect(CRect(1, 0, 2, 1), kGreen);
        c.FillRect(CRect(0, 1, 1, 2), kBlue);
        c.FillRect(CRect(1, 1, 2, 2), kBlack);
        c.FillRect(CRect(2, 0, 4, 2), 0xFFFFFFFF);
    }
    const CRect dest(3, 2, 8, 7);
    Bitmap b(12, 10);
    {
        Canvas c(b);
        c.TileBitmap(strip, CRect(0, 0, 2, 2), dest);
        c.TileBitmap(strip, CRect(3, 0, 5, 2), CRect(0, 8, 12, 10));  // a source outside the bitmap
    }
    ExpectPixels(b,
                 {{3, 2, kRed},
                  {4, 2, kGreen},
                  {3, 3, kBlue},
                  {4, 3, kBlack},
                  {5, 4, kRed},
                  {6, 5, kBlack},
                  {7, 6, kRed}},
                 "tiles");
    EXPECT_TRUE(NothingOutside(b, dest));
}

TEST(Canvas, TextDrawsInsideItsLayoutAndMeasures) {
    TextLayout layout;
    layout.SetFont({L"Open Sans", 16, 400});
    layout.SetText(L"Profile 1");
    const CPoint size = layout.Size();
    EXPECT_GT(size.x, 30);
    EXPECT_GT(size.y, 10);
    EXPECT_LT(size.y, 40);

    Bitmap b(200, 60);
    {
        Canvas c(b);
        c.DrawText(layout, 10, 10, 0xFFFFFFFF);
    }
    bool inked = false;
    for (int y = 10; y < 10 + size.y; ++y)
        for (int x = 10; x < 10 + size.x; ++x) inked = inked || AlphaOf(b.Pixel(x, y)) > 128;
    EXPECT_TRUE(inked);
    EXPECT_TRUE(NothingOutside(b, {8, 8, 12 + size.x, 12 + size.y}));

    // Longer text is wider; wrapping in a narrow width makes lines; an ellipsis keeps to the width.
    layout.SetText(L"Profile 1 with a much longer name");
    EXPECT_GT(layout.Size().x, size.x);
    layout.SetWrap(TextWrap::WordWrap);
    layout.SetWidth(80);
    EXPECT_GT(layout.LineCount(), 1);
    layout.SetWrap(TextWrap::SingleLineEllipsis);
    EXPECT_EQ(layout.LineCount(), 1);
    EXPECT_LE(layout.Size().x, 80);
}

// Pango measures in ints of 1/1024 pixel: a box over two million pixels wide, or a text of hundreds of
// thousands of characters, must still lay out as it reads, never wrap short text or come back empty.
TEST(Canvas, VeryWideBoxesAndVeryLongTextsStillLayOut) {
    TextLayout unbounded;
    unbounded.SetText(L"Profile 1 with a longer name");
    const int oneLine = unbounded.Size().x;
    for (const TextWrap wrap : {TextWrap::WordWrap, TextWrap::SingleLineEllipsis}) {
        TextLayout wide;
        wide.SetText(unbounded.Text());
        wide.SetWrap(wrap);
        wide.SetWidth(3000000);
        EXPECT_EQ(wide.LineCount(), 1) << int(wrap);
        EXPECT_EQ(wide.Size().x, oneLine) << int(wrap);
    }

    CString words;
    while (words.size() < 400000) words += L"word ";
    TextLayout line;
    line.SetText(words);
    EXPECT_GT(line.Size().x, 100000);
    TextLayout wrapped;
    wrapped.SetText(words);
    wrapped.SetWrap(TextWrap::WordWrap);
    wrapped.SetWidth(400);
    EXPECT_GT(wrapped.LineCount(), 1000);
    EXPECT_GT(wrapped.Size().x, 300);
    EXPECT_LE(wrapped.Size().x, 400);
}

TEST(Fonts, RegisteringAFontFileKeepsTextWorking) {
    EXPECT_FALSE(RegisterFontFile("/nonexistent/font.ttf"));
    const char* file = "/usr/share/fonts/truetype/open-sans/OpenSans-Semibold.ttf";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "fonts-open-sans is not installed";
    TextLayout before;
    before.SetText(L"Before");
    EXPECT_GT(before.Size().x, 0);
    ASSERT_TRUE(RegisterFontFile(file));
    // Layouts made before the registration are rebuilt on the new font map when next used.
    TextLayout after;
    after.SetFont({L"Open Sans", 14, 600});
    after.SetText(L"After");
    EXPECT_GT(after.Size().x, 0);
    EXPECT_GT(before.Size().x, 0);
    Bitmap b(100, 30);
    Canvas c(b);
    c.DrawText(before, 0, 0, 0xFFFFFFFF);
}

TEST(Canvas, CentredSingleLineTextSitsInTheMiddle) {
    TextLayout layout;
    layout.SetText(L"OK");
    layout.SetWidth(100);
    layout.SetAlign(TextAlign::Center);
    Bitmap b(100, 30);
    {
        Canvas c(b);
        c.DrawText(layout, 0, 0, 0xFFFFFFFF);
    }
    int minX = 100, maxX = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
            if (AlphaOf(b.Pixel(x, y)) > 64) minX = std::min(minX, x), maxX = std::max(maxX, x);
    ASSERT_GE(maxX, minX);
    EXPECT_NEAR((minX + maxX) / 2.0, 50, 4);
}

}  // namespace
}  // namespace Orv
