/*
 * Draws onto a Canvas and loads images for it. It reads images from files, memory and embedded
 * resources, and draws nine-grid frames, rounded rectangles, gradients and aligned text. It also
 * runs row, column or diagonal alpha fades through AlphaRange and Interpolate, and writes a bitmap
 * out as a 24-bit BMP file. Each drawing call returns early on empty rectangles, empty images or
 * fully transparent colours, so it never reaches the canvas with a degenerate area.
 */
#include "orv/Render.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/EmbeddedResources.h"

namespace Orv {

namespace {

// The source rectangle clipped to the image, so a frame index past the strip draws nothing instead of
// sampling outside the pixels.
CRect SourceWithin(const Image& image, int sx, int sy, int sw, int sh) {
    return CRect::Intersect(CRect(sx, sy, sx + sw, sy + sh), CRect(0, 0, image.Width(), image.Height()));
}

void NineGrid(Canvas& canvas, const Image& image, const CRect& dest, int sx, int sy, int sw, int sh,
              const Borders& borders) {
    if (image.IsEmpty() || dest.IsRectEmpty()) return;
    const CRect source = SourceWithin(image, sx, sy, sw, sh);
    if (source.IsRectEmpty()) return;
    // Negative borders are treated as zero.
    Borders b{std::max(borders.left, 0), std::max(borders.top, 0), std::max(borders.right, 0),
              std::max(borders.bottom, 0)};
    // Borders wider than the source would read outside it; they shrink to what the source holds.
    if (b.left + b.right > source.Width()) b.left = b.right = source.Width() / 2;
    if (b.top + b.bottom > source.Height()) b.top = b.bottom = source.Height() / 2;
    canvas.DrawNineGrid(image.GetBitmap(), source, dest, b);
}

struct TransitionAlpha {
    int first;
    int last;
};

// Alpha fades linearly from 255 - low% to (100 - high)%, reversed when from > to.
TransitionAlpha AlphaRange(int from, int to) {
    const int lo = std::clamp(std::min(from, to), 0, 100), hi = std::clamp(std::max(from, to), 0, 100);
    // Example: from 20 and to 60 give first = 255 - 51 = 204 and last = 40 * 255 / 100 = 102.
    TransitionAlpha range{255 - lo * 255 / 100, (100 - hi) * 255 / 100};
    if (from > to) std::swap(range.first, range.last);
    return range;
}

int Interpolate(const TransitionAlpha& range, int step, int steps) {
    // A single step, or none, uses the end value.
    if (steps <= 1) return range.last;
    // Integer steps: range 204 to 102 over 5 steps gives 204, 179, 153, 128, 102.
    return range.first + (range.last - range.first) * step / (steps - 1);
}

}  // namespace

Image MRender::LoadImageFromFile(const CString& path) {
    // Reading a folder as a file throws inside the stream library, and a skin name may well be a folder.
    std::error_code error;
    const std::string bytes = PathToBytes(path);
    // Uses the error_code overload so a missing path or a folder returns an empty image instead of
    // throwing.
    if (path.empty() || !std::filesystem::is_regular_file(bytes, error)) return {};
    return Image::FromFile(bytes);
}

Bitmap MRender::LoadIconFromFile(const CString& path) {
    Image icon = LoadImageFromFile(path);
    constexpr std::wstring_view kIco = L".ico";
    // An .ico path that fails to load is retried with .png, matching the extension
    // case-insensitively: "a.ICO" tries "a.png".
    if (icon.IsEmpty() && path.size() > kIco.size()) {
        CString extension = path.substr(path.size() - kIco.size());
        for (wchar_t& c : extension) c = wchar_t(std::towlower(c));
        if (extension == kIco) icon = LoadImageFromFile(path.substr(0, path.size() - kIco.size()) + L".png");
    }
    // Returns a clone of the loaded image's bitmap, or a null bitmap when neither file loaded.
    return icon.IsEmpty() ? Bitmap() : icon.GetBitmap().Clone();
}

Image MRender::LoadImageFromFileEx(const CString& path, int width, int height) {
    Image loaded = LoadImageFromFile(path);
    if (loaded.IsEmpty()) return loaded;
    // Both sizes zero keep the image's own size; otherwise the whole image is stretched to width
    // by height.
    if (width == 0 && height == 0) {
        width = loaded.Width();
        height = loaded.Height();
    }
    Bitmap scaled(width, height);
    // Returns an empty image if the target bitmap could not be made.
    if (scaled.IsNull()) return {};
    {
        Canvas canvas(scaled);
        const Bitmap& src = loaded.GetBitmap();
        canvas.DrawBitmap(src, CRect(0, 0, src.Width(), src.Height()), RectF(0, 0, width, height));
    }
    return Image::FromBitmap(std::move(scaled));
}

Image MRender::LoadImageFromMemory(std::span<const std::uint8_t> bytes) {
    return Image::FromMemory(bytes);
}

Image MRender::LoadImageFromIDResource(unsigned id) {
    return Image::FromMemory(FindEmbeddedResource(id));
}

Bitmap MRender::CreateARGB32Bitmap(int width, int height) {
    return Bitmap(width, height);
}

void MRender::BitBlt(Canvas& dst, int x, int y, int width, int height, const Bitmap& src, int srcX,
                     int srcY) {
    // A non-positive width or height copies nothing.
    if (width <= 0 || height <= 0) return;
    dst.CopyBitmap(src, CRect(srcX, srcY, srcX + width, srcY + height), CPoint(x, y));
}

void MRender::FillSolidRect(Canvas& canvas, const CRect& rect, ColorRef color) {
    if (rect.IsRectEmpty()) return;
    canvas.FillRect(RectF(rect), ArgbFromColorRef(color));
}

void MRender::FillSolidRect(Canvas& canvas, int x, int y, int width, int height, ColorRef color) {
    FillSolidRect(canvas, CRect(x, y, x + width, y + height), color);
}

void MRender::DrawColor(Canvas& canvas, const CRect& rect, Argb color) {
    // A colour with zero alpha draws nothing.
    if (AlphaOf(color) == 0 || rect.IsRectEmpty()) return;
    canvas.FillRect(RectF(rect), color);
}

void MRender::CheckAlphaColor(Argb& color) {
    // A colour whose colour bits are all zero gets its lowest bit raised, keeping its alpha:
    // 0x80000000 becomes 0x80000001.
    if ((color & 0x00FFFFFF) == 0) color += 1;
}

void MRender::DrawImageFrame(Canvas& canvas, const Image& image, const CRect& dest, int sx, int sy, int sw,
                             int sh, int corner) {
    NineGrid(canvas, image, dest, sx, sy, sw, sh, Borders{corner, corner, corner, corner});
}

void MRender::DrawImageFrameMID(Canvas& canvas, const Image& image, const CRect& dest, int sx, int sy, int sw,
                                int sh, int left, int top, int right, int bottom) {
    NineGrid(canvas, image, dest, sx, sy, sw, sh, Borders{left, top, right, bottom});
}

void MRender::DrawRoundRectange(Canvas& canvas, float x, float y, float w, float h, float radius, Argb fill) {
    if (w <= 0 || h <= 0) return;
    // The radius is clamped to half the shorter side: w 40, h 20 and radius 15 draw with radius
    // 10.
    canvas.FillRoundRect(RectF(x, y, w, h), std::clamp(radius, 0.f, std::min(w, h) / 2), fill);
}

void MRender::DrawRoundRectange(Canvas& canvas, float x, float y, float w, float h, float radius, Argb fill,
                                float penWidth, Argb outline) {
    if (w <= 0 || h <= 0) return;
    const float r = std::clamp(radius, 0.f, std::min(w, h) / 2);
    canvas.FillRoundRect(RectF(x, y, w, h), r, fill);
    // The outline is stroked only for a positive pen width, over the same rounded rectangle as the
    // fill.
    if (penWidth > 0) canvas.StrokeRoundRect(RectF(x, y, w, h), r, outline, penWidth);
}

TextSize MRender::GetTextBounds(const Font& font, const CString& text) {
    TextLayout layout;
    layout.SetFont(font);
    layout.SetText(text);
    const CPoint size = layout.Size();
    return {size.x, size.y};
}

CPoint MRender::GetOriginPoint(int boxW, int boxH, int contentW, int contentH, unsigned hAlign,
                               unsigned vAlign) {
    // Example: box 100 and content 40 give 30 when centred, 60 right-aligned and 0 otherwise;
    // content larger than the box gives a negative offset.
    const int x = hAlign == DT_CENTER ? (boxW - contentW) / 2 : hAlign == DT_RIGHT ? boxW - contentW : 0;
    const int y = vAlign == DT_VCENTER ? (boxH - contentH) / 2 : vAlign == DT_BOTTOM ? boxH - contentH : 0;
    return {x, y};
}

CPoint MRender::GetOriginPoint(const CRect& box, int contentW, int contentH, unsigned hAlign,
                               unsigned vAlign) {
    const CPoint offset = GetOriginPoint(box.Width(), box.Height(), contentW, contentH, hAlign, vAlign);
    // Unlike the size-only form, this one also moves the point two pixels down.
    return {box.left + offset.x, box.top + offset.y + 2};
}

int MRender::DrawTextW(Canvas& canvas, const CRect& rect, const wchar_t* text, ColorRef color,
                       const Font& font, unsigned format) {
    if (!text || rect.IsRectEmpty()) return 0;
    TextLayout layout;
    layout.SetFont(font);
    layout.SetText(text);
    layout.SetWidth(rect.Width());
    // Centre takes precedence over right. Word wrap takes precedence over ellipsis, and the
    // default is one unwrapped line.
    layout.SetAlign(format & DT_CENTER  ? TextAlign::Center
                    : format & DT_RIGHT ? TextAlign::Right
                                        : TextAlign::Left);
    layout.SetWrap(format & DT_WORDBREAK      ? TextWrap::WordWrap
                   : format & DT_END_ELLIPSIS ? TextWrap::SingleLineEllipsis
                                              : TextWrap::SingleLine);
    const CPoint size = layout.Size();
    int y = rect.top;
    // Vertical centring and bottom alignment apply only with DT_SINGLELINE; otherwise text starts
    // at the top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) y = rect.top + (rect.Height() - size.y) / 2;
        if (format & DT_BOTTOM) y = rect.bottom - size.y;
    }
    // Clipped to the rectangle so overflowing text does not draw outside it.
    canvas.PushClip(rect);
    canvas.DrawText(layout, rect.left, y, ArgbFromColorRef(color));
    canvas.PopClip();
    // Returns the laid-out text height, not the number of lines.
    return size.y;
}

int MRender::DrawVerticalTransition(Canvas& dst, const Bitmap& src, const CRect& dstRect,
                                    const CRect& srcRect, int from, int to) {
    const TransitionAlpha range = AlphaRange(from, to);
    // Only the overlap of the two rectangles is faded, one one-pixel row per step.
    const int rows = std::min(dstRect.Height(), srcRect.Height());
    const int width = std::min(dstRect.Width(), srcRect.Width());
    int alpha = range.last;
    for (int row = 0; row < rows && width > 0; ++row) {
        alpha = Interpolate(range, row, rows);
        dst.DrawBitmap(src,
                       CRect(srcRect.left, srcRect.top + row, srcRect.left + width, srcRect.top + row + 1),
                       RectF(dstRect.left, dstRect.top + row, width, 1), std::uint8_t(alpha));
    }
    // Returns the alpha of the last row drawn, or the range's end value when nothing was drawn.
    return alpha;
}

int MRender::DrawHorizontalTransition(Canvas& dst, const Bitmap& src, const CRect& dstRect,
                                      const CRect& srcRect, int from, int to) {
    const TransitionAlpha range = AlphaRange(from, to);
    const int columns = std::min(dstRect.Width(), srcRect.Width());
    const int height = std::min(dstRect.Height(), srcRect.Height());
    int alpha = range.last;
    // Like the vertical fade, but one one-pixel column per step from left to right.
    for (int col = 0; col < columns && height > 0; ++col) {
        alpha = Interpolate(range, col, columns);
        dst.DrawBitmap(src,
                       CRect(srcRect.left + col, srcRect.top, srcRect.left + col + 1, srcRect.top + height),
                       RectF(dstRect.left + col, dstRect.top, 1, height), std::uint8_t(alpha));
    }
    return alpha;
}

int MRender::DrawRightBottomTransition(Canvas& dst, const Bitmap& src, const CRect& dstRect,
                                       const CRect& srcRect, int from, int to) {
    // Each pixel's step is its diagonal distance from the top-left corner; drawn as one run per row and
    // diagonal band would cost the same, so rows of single pixels keep it simple.
    const TransitionAlpha range = AlphaRange(from, to);
    const int width = std::min(dstRect.Width(), srcRect.Width());
    const int height = std::min(dstRect.Height(), srcRect.Height());
    // Example: 3 by 2 pixels give 4 steps; the top-left pixel is step 0 (first) and the
    // bottom-right is step 3 (last).
    const int steps = width + height - 1;
    int alpha = range.last;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            alpha = Interpolate(range, x + y, steps);
            dst.DrawBitmap(
                src, CRect(srcRect.left + x, srcRect.top + y, srcRect.left + x + 1, srcRect.top + y + 1),
                RectF(dstRect.left + x, dstRect.top + y, 1, 1), std::uint8_t(alpha));
        }
    return alpha;
}

void MRender::DrawGradient(Canvas& canvas, const CRect& rect, Argb from, Argb to, bool vertical) {
    // Skipped when the integer mean of the two alphas is zero; alphas 0 and 1 also count as
    // transparent.
    if ((AlphaOf(from) + AlphaOf(to)) / 2 == 0 || rect.IsRectEmpty()) return;
    canvas.FillLinearGradient(RectF(rect), from, to, vertical);
}

void MRender::DrawRectangle(Canvas&, const CRect&, int, int, int) {}

bool MRender::SaveBitmapToFile(const Bitmap& bitmap, const CString& file) {
    if (bitmap.IsNull()) return false;
    const int w = bitmap.Width(), h = bitmap.Height();
    // BMP rows are padded to four bytes: a width of 5 needs 15 bytes, padded to 16.
    const int rowBytes = (w * 3 + 3) & ~3;
    const std::uint32_t imageSize = std::uint32_t(rowBytes) * std::uint32_t(h);
    // 54 bytes are the 14-byte file header plus the 40-byte info header; pixels follow directly.
    std::vector<std::uint8_t> out(54 + imageSize, 0);
    // Writes little-endian, as the BMP headers require.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = std::uint8_t(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, std::uint32_t(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, std::uint32_t(w));
    put32(22, std::uint32_t(h));  // positive: rows bottom-up
    // One plane and 24 bits per pixel, stored uncompressed since the compression field stays zero.
    out[26] = 1;
    out[28] = 24;
    put32(34, imageSize);
    for (int y = 0; y < h; ++y) {
        // The top image row goes last in the file, matching the positive height.
        std::uint8_t* row = out.data() + 54 + std::size_t(h - 1 - y) * rowBytes;
        for (int x = 0; x < w; ++x) {
            const Argb c = bitmap.Pixel(x, y);
            // Stored blue, green, red; the alpha channel is dropped.
            row[x * 3] = BlueOf(c);
            row[x * 3 + 1] = GreenOf(c);
            row[x * 3 + 2] = RedOf(c);
        }
    }
    // The deleter closes the file on every return path.
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(PathToBytes(file).c_str(), "wb"), &std::fclose);
    if (!f) return false;
    // Succeeds only when every byte was written and the flush succeeded.
    return std::fwrite(out.data(), 1, out.size(), f.get()) == out.size() && std::fflush(f.get()) == 0;
}

}  // namespace Orv
