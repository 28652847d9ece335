#pragma once

#include <cstdint>
#include <span>

#include "orv/Bitmap.h"
#include "orv/Canvas.h"
#include "orv/Color.h"
#include "orv/Export.h"
#include "orv/Geometry.h"
#include "orv/Image.h"
#include "orv/String.h"
#include "orv/Text.h"

namespace Orv {

// Text placement flags, with the values the window descriptions and skins use.
enum : unsigned {
    DT_LEFT = 0x0,
    DT_TOP = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_END_ELLIPSIS = 0x8000,
};

struct TextSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const TextSize&) const = default;
};

// Stateless drawing helpers every control draws with. Images are never null objects: a missing or
// damaged image is empty and the helpers draw nothing for it.
class ORV_API MRender {
public:
    static Image LoadImageFromFile(const CString& path);
    // Scaled to width x height; both 0 keeps the image's own size.
    static Image LoadImageFromFileEx(const CString& path, int width, int height);
    // A window or tray icon: the picture in the file (PNG or ICO), or, for a missing ".ico", the PNG of the
    // same name beside it. A null bitmap when neither can be read.
    static Bitmap LoadIconFromFile(const CString& path);
    static Image LoadImageFromMemory(std::span<const std::uint8_t> bytes);
    // One of the library's embedded images; empty when there is none with that identifier.
    static Image LoadImageFromIDResource(unsigned id);

    static Bitmap CreateARGB32Bitmap(int width, int height);
    static void BitBlt(Canvas& dst, int x, int y, int width, int height, const Bitmap& src, int srcX,
                       int srcY);

    static void FillSolidRect(Canvas& canvas, const CRect& rect, ColorRef color);
    static void FillSolidRect(Canvas& canvas, int x, int y, int width, int height, ColorRef color);
    // Nothing for a fully transparent colour.
    static void DrawColor(Canvas& canvas, const CRect& rect, Argb color);
    // Pure black (low 24 bits zero) is the transparent key of layered windows, so it is nudged off.
    static void CheckAlphaColor(Argb& color);

    static void DrawImageFrame(Canvas& canvas, const Image& image, const CRect& dest, int sx, int sy, int sw,
                               int sh, int corner);
    static void DrawImageFrameMID(Canvas& canvas, const Image& image, const CRect& dest, int sx, int sy,
                                  int sw, int sh, int left, int top, int right, int bottom);

    static void DrawRoundRectange(Canvas& canvas, float x, float y, float w, float h, float radius,
                                  Argb fill);
    static void DrawRoundRectange(Canvas& canvas, float x, float y, float w, float h, float radius, Argb fill,
                                  float penWidth, Argb outline);

    static TextSize GetTextBounds(const Font& font, const CString& text);
    static CPoint GetOriginPoint(int boxW, int boxH, int contentW, int contentH, unsigned hAlign,
                                 unsigned vAlign);
    static CPoint GetOriginPoint(const CRect& box, int contentW, int contentH, unsigned hAlign,
                                 unsigned vAlign);
    // Draws the text in the rectangle by the DT_ flags; returns the text height, 0 for a null text.
    static int DrawTextW(Canvas& canvas, const CRect& rect, const wchar_t* text, ColorRef color,
                         const Font& font, unsigned format);

    // Copies src row by row (columns, or diagonally) with a constant alpha per row that fades between the
    // two percentages; returns the last alpha used.
    static int DrawVerticalTransition(Canvas& dst, const Bitmap& src, const CRect& dstRect,
                                      const CRect& srcRect, int from, int to);
    static int DrawHorizontalTransition(Canvas& dst, const Bitmap& src, const CRect& dstRect,
                                        const CRect& srcRect, int from, int to);
    static int DrawRightBottomTransition(Canvas& dst, const Bitmap& src, const CRect& dstRect,
                                         const CRect& srcRect, int from, int to);
    // Nothing when the mean alpha of the two colours is 0.
    static void DrawGradient(Canvas& canvas, const CRect& rect, Argb from, Argb to, bool vertical);
    static void DrawRectangle(Canvas& canvas, const CRect& rect, int, int, int);
    // An uncompressed 24-bit BMP file; false when it cannot be written.
    static bool SaveBitmapToFile(const Bitmap& bitmap, const CString& file);
};

}  // namespace Orv
