/*
 * Draws onto a Bitmap through a cairo context held in CanvasState; a canvas over a null bitmap has
 * no state and every call does nothing. Construction marks the surface dirty so cairo sees pixels
 * written through Bitmap::Row, and destruction flushes so Row sees what was drawn. Clips and saved
 * states nest through a depth counter that Restore never takes below zero. Shapes build cairo
 * paths and fill or stroke them in straight-alpha colours, images go through a scaled blit from a
 * sub-surface, and text through Pango.
 */
#include "orv/Canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "orv/Text.h"
#include "platform/CairoTypes.h"
#include "platform/TextInternal.h"

namespace Orv {

struct CanvasState {
    CairoContextPtr cr;
    int depth = 0;  // PushClip and Save levels, so an unbalanced PopClip cannot unwind cairo's base state
};

namespace {

constexpr double kPi = 3.14159265358979323846;

cairo_surface_t* NativeOf(const Bitmap& b) {
    return b.Surface() ? b.Surface()->surface.get() : nullptr;
}

// Colours are passed unpremultiplied; cairo premultiplies when it draws.
void SetColor(cairo_t* cr, Argb c) {
    cairo_set_source_rgba(cr, RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0, AlphaOf(c) / 255.0);
}

void RoundRectPath(cairo_t* cr, const RectF& r, double radius) {
    // The radius is capped at half the shorter side: a 10x6 rectangle with radius 5 gets 3, and
    // radius 0 gives a plain rectangle.
    radius = std::clamp(radius, 0.0, std::min(r.width, r.height) / 2);
    if (radius <= 0) {
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        return;
    }
    const double x = r.x, y = r.y, w = r.width, h = r.height;
    cairo_new_sub_path(cr);
    // Four quarter arcs, clockwise in y-down space from the top-right corner, joined by cairo's
    // implicit lines.
    cairo_arc(cr, x + w - radius, y + radius, radius, -kPi / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, kPi / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, kPi / 2, kPi);
    cairo_arc(cr, x + radius, y + radius, radius, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, const RectF& box) {
    if (box.width <= 0 || box.height <= 0) return;
    // The scale applies only while the unit circle is built; the path keeps its device coordinates
    // after restore, so the later stroke width is not scaled.
    cairo_save(cr);
    cairo_translate(cr, box.x + box.width / 2, box.y + box.height / 2);
    cairo_scale(cr, box.width / 2, box.height / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

// Strokes of odd width are centred on pixel centres so that a 1-pixel line covers exactly one pixel row.
RectF StrokeBox(const RectF& r, double width) {
    // Shrinks by the stroke width: a 1-wide stroke of (0,0,10,10) runs along (0.5,0.5,9,9) and
    // covers pixels 0 and 9 exactly.
    const double h = width / 2;
    return {r.x + h, r.y + h, r.width - width, r.height - width};
}

// Draws source (in bitmap pixels) scaled onto dest. Sampling stays inside the source rectangle (a
// sub-surface with padded edges) so that stretched nine-grid edges never bleed in neighbouring frames.
void Blit(cairo_t* cr, cairo_surface_t* surface, const CRect& source, const RectF& dest, double alpha) {
    if (source.IsRectEmpty() || dest.width <= 0 || dest.height <= 0) return;
    CairoSurfacePtr sub(cairo_surface_create_for_rectangle(surface, source.left, source.top, source.Width(),
                                                           source.Height()));
    CairoPatternPtr pattern(cairo_pattern_create_for_surface(sub.get()));
    // Pattern point = (user point - dest origin) * scale: a 4x4 source drawn to 8x8 at (10,10)
    // samples (2,2) for user (14,14).
    const double sx = source.Width() / dest.width, sy = source.Height() / dest.height;
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, sx, sy);
    cairo_matrix_translate(&m, -dest.x, -dest.y);
    cairo_pattern_set_matrix(pattern.get(), &m);
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    // Nearest sampling only for a 1:1 copy at whole-pixel offsets, so plain copies stay sharp; any
    // scaling is filtered.
    const bool unscaled = sx == 1 && sy == 1 && dest.x == std::floor(dest.x) && dest.y == std::floor(dest.y);
    cairo_pattern_set_filter(pattern.get(), unscaled ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_save(cr);
    cairo_set_source(cr, pattern.get());
    cairo_rectangle(cr, dest.x, dest.y, dest.width, dest.height);
    // The clip keeps the padded pattern from painting beyond dest.
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

CRect BoundsOf(const Bitmap& b) {
    return {0, 0, b.Width(), b.Height()};
}

}  // namespace

Canvas::Canvas(Bitmap& target) {
    cairo_surface_t* surface = NativeOf(target);
    if (!surface) return;
    // Pixels may have been written directly through Bitmap::Row since cairo last drew.
    cairo_surface_mark_dirty(surface);
    state_ = std::make_unique<CanvasState>();
    state_->cr.reset(cairo_create(surface));
}

Canvas::~Canvas() {
    if (!state_) return;
    // Pending drawing is written out before anyone reads the pixels directly.
    cairo_surface_flush(cairo_get_target(state_->cr.get()));
}

bool Canvas::IsNull() const {
    return !state_;
}

void Canvas::PushClip(const CRect& rect) {
    if (!state_) return;
    cairo_save(state_->cr.get());
    ++state_->depth;
    // Negative sizes become 0, which clips everything until the matching PopClip.
    cairo_rectangle(state_->cr.get(), rect.left, rect.top, std::max(0, rect.Width()),
                    std::max(0, rect.Height()));
    cairo_clip(state_->cr.get());
}

void Canvas::PopClip() {
    Restore();
}

void Canvas::Save() {
    if (!state_) return;
    cairo_save(state_->cr.get());
    ++state_->depth;
}

void Canvas::Restore() {
    // Refuses to restore past the states this canvas saved.
    if (!state_ || state_->depth == 0) return;
    cairo_restore(state_->cr.get());
    --state_->depth;
}

void Canvas::Translate(double dx, double dy) {
    if (state_) cairo_translate(state_->cr.get(), dx, dy);
}

void Canvas::FillRect(const RectF& r, Argb color) {
    // A fully transparent colour blended OVER changes nothing, so no path is built.
    if (!state_ || AlphaOf(color) == 0) return;
    cairo_t* cr = state_->cr.get();
    SetColor(cr, color);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_fill(cr);
}

void Canvas::ClearRect(const CRect& r, Argb color) {
    if (!state_) return;
    cairo_t* cr = state_->cr.get();
    cairo_save(cr);
    // SOURCE replaces pixels, alpha included, so colour 0 clears to transparent; save and restore
    // keep the operator from leaking into later drawing.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    SetColor(cr, color);
    cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
    cairo_fill(cr);
    cairo_restore(cr);
}

void Canvas::StrokeRect(const RectF& r, Argb color, double width) {
    if (!state_ || AlphaOf(color) == 0 || width <= 0) return;
    cairo_t* cr = state_->cr.get();
    const RectF b = StrokeBox(r, width);
    SetColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_rectangle(cr, b.x, b.y, b.width, b.height);
    cairo_stroke(cr);
}

void Canvas::FillRoundRect(const RectF& r, double radius, Argb color) {
    if (!state_ || AlphaOf(color) == 0) return;
    cairo_t* cr = state_->cr.get();
    SetColor(cr, color);
    RoundRectPath(cr, r, radius);
    cairo_fill(cr);
}

void Canvas::StrokeRoundRect(const RectF& r, double radius, Argb color, double width) {
    if (!state_ || AlphaOf(color) == 0 || width <= 0) return;
    cairo_t* cr = state_->cr.get();
    SetColor(cr, color);
    cairo_set_line_width(cr, width);
    // The radius shrinks with the box, so the stroke's outer edge follows the rounded outline of
    // r.
    RoundRectPath(cr, StrokeBox(r, width), radius - width / 2);
    cairo_stroke(cr);
}

void Canvas::FillEllipse(const RectF& box, Argb color) {
    if (!state_ || AlphaOf(color) == 0) return;
    cairo_t* cr = state_->cr.get();
    SetColor(cr, color);
    EllipsePath(cr, box);
    cairo_fill(cr);
}

void Canvas::StrokeEllipse(const RectF& box, Argb color, double width) {
    if (!state_ || AlphaOf(color) == 0 || width <= 0) return;
    cairo_t* cr = state_->cr.get();
    SetColor(cr, color);
    cairo_set_line_width(cr, width);
    EllipsePath(cr, StrokeBox(box, width));
    cairo_stroke(cr);
}

void Canvas::DrawLine(PointF from, PointF to, Argb color, double width) {
    const PointF points[] = {from, to};
    // A line is a two-point polyline and gets its checks.
    StrokePolyline(points, color, width);
}

void Canvas::FillPolygon(std::span<const PointF> points, Argb color) {
    // Fewer than three points cannot enclose an area and draw nothing.
    if (!state_ || AlphaOf(color) == 0 || points.size() < 3) return;
    cairo_t* cr = state_->cr.get();
    SetColor(cr, color);
    cairo_move_to(cr, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void Canvas::StrokePolyline(std::span<const PointF> points, Argb color, double width, bool closed) {
    if (!state_ || AlphaOf(color) == 0 || points.size() < 2 || width <= 0) return;
    cairo_t* cr = state_->cr.get();
    SetColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    if (closed) cairo_close_path(cr);
    cairo_stroke(cr);
}

void Canvas::StrokeArc(PointF c, double radius, double startDeg, double sweepDeg, Argb color, double width) {
    if (!state_ || AlphaOf(color) == 0 || radius <= 0 || width <= 0) return;
    cairo_t* cr = state_->cr.get();
    SetColor(cr, color);
    cairo_set_line_width(cr, width);
    // Degrees become radians; positive sweeps go clockwise in y-down space, e.g. start 0, sweep
    // -90 ends at -π/2 through cairo_arc_negative.
    const double a0 = startDeg * kPi / 180, a1 = (startDeg + sweepDeg) * kPi / 180;
    cairo_new_sub_path(cr);
    if (sweepDeg >= 0)
        cairo_arc(cr, c.x, c.y, radius, a0, a1);
    else
        cairo_arc_negative(cr, c.x, c.y, radius, a0, a1);
    cairo_stroke(cr);
}

void Canvas::FillLinearGradient(const RectF& r, Argb from, Argb to, bool vertical) {
    if (!state_ || r.width <= 0 || r.height <= 0) return;
    if (AlphaOf(from) == 0 && AlphaOf(to) == 0) return;
    cairo_t* cr = state_->cr.get();
    // Gradient end points are in user space, so the colour runs from edge to edge of r whatever
    // its position.
    CairoPatternPtr pattern(vertical ? cairo_pattern_create_linear(0, r.y, 0, r.y + r.height)
                                     : cairo_pattern_create_linear(r.x, 0, r.x + r.width, 0));
    // Two stops only: from at the start edge, to at the far edge.
    for (auto [offset, c] : {std::pair{0.0, from}, std::pair{1.0, to}})
        cairo_pattern_add_color_stop_rgba(pattern.get(), offset, RedOf(c) / 255.0, GreenOf(c) / 255.0,
                                          BlueOf(c) / 255.0, AlphaOf(c) / 255.0);
    cairo_set_source(cr, pattern.get());
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_fill(cr);
}

void Canvas::DrawBitmap(const Bitmap& bitmap, const CRect& source, const RectF& dest, std::uint8_t alpha) {
    cairo_surface_t* surface = NativeOf(bitmap);
    if (!state_ || !surface || alpha == 0) return;
    const CRect clipped = CRect::Intersect(source, BoundsOf(bitmap));
    if (clipped != source) return;  // a source outside the bitmap is a caller's mistake: draw nothing
    Blit(state_->cr.get(), surface, source, dest, alpha / 255.0);
}

void Canvas::DrawBitmap(const Bitmap& bitmap, int x, int y, std::uint8_t alpha) {
    // Whole bitmap at natural size, which Blit draws with nearest sampling when x and y are whole.
    DrawBitmap(bitmap, BoundsOf(bitmap), RectF(x, y, bitmap.Width(), bitmap.Height()), alpha);
}

void Canvas::CopyBitmap(const Bitmap& bitmap, const CRect& source, CPoint dest) {
    cairo_surface_t* surface = NativeOf(bitmap);
    if (!state_ || !surface) return;
    // A source partly outside the bitmap is trimmed, unlike DrawBitmap which refuses it.
    const CRect s = CRect::Intersect(source, BoundsOf(bitmap));
    if (s.IsRectEmpty()) return;
    cairo_t* cr = state_->cr.get();
    cairo_save(cr);
    // Copies pixels, alpha included, without blending.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The destination moves by what was trimmed: source (-5,-5,10,10) to (100,100) trims to
    // (0,0,10,10) drawn at (105,105).
    const int dx = dest.x + (s.left - source.left), dy = dest.y + (s.top - source.top);
    cairo_set_source_surface(cr, surface, dx - s.left, dy - s.top);
    cairo_rectangle(cr, dx, dy, s.Width(), s.Height());
    cairo_fill(cr);
    cairo_restore(cr);
}

void Canvas::TileBitmap(const Bitmap& bitmap, const CRect& source, const CRect& dest, std::uint8_t alpha) {
    cairo_surface_t* surface = NativeOf(bitmap);
    if (!state_ || !surface || alpha == 0 || source.IsRectEmpty() || dest.IsRectEmpty()) return;
    if (CRect::Intersect(source, BoundsOf(bitmap)) != source) return;
    // A repeating pattern of just the source: a blit per tile would be hundreds of thousands of them for a
    // one-pixel tile over a window.
    CairoSurfacePtr tile(cairo_surface_create_for_rectangle(surface, source.left, source.top, source.Width(),
                                                            source.Height()));
    CairoPatternPtr pattern(cairo_pattern_create_for_surface(tile.get()));
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, -dest.left, -dest.top);
    cairo_pattern_set_matrix(pattern.get(), &m);
    // REPEAT tiles the sub-surface across dest, with the pattern origin at dest's top-left corner.
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
    cairo_t* cr = state_->cr.get();
    cairo_save(cr);
    cairo_set_source(cr, pattern.get());
    cairo_rectangle(cr, dest.left, dest.top, dest.Width(), dest.Height());
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha / 255.0);
    cairo_restore(cr);
}

void Canvas::DrawNineGrid(const Bitmap& bitmap, const CRect& source, const CRect& dest, const Borders& b,
                          std::uint8_t alpha) {
    cairo_surface_t* surface = NativeOf(bitmap);
    if (!state_ || !surface || alpha == 0 || dest.IsRectEmpty()) return;
    if (CRect::Intersect(source, BoundsOf(bitmap)) != source) return;
    const int sx = source.left, sy = source.top, sw = source.Width(), sh = source.Height();
    const int L = dest.left, T = dest.top, R = dest.right, B = dest.bottom;
    // Stretched sizes of the middle bands: source 30x30, borders 10, dest 100x50 give dest middles
    // 80x30 and source middles 10x10.
    const int midW = R - L - b.left - b.right, midH = B - T - b.top - b.bottom;
    const int srcMidW = sw - b.left - b.right, srcMidH = sh - b.top - b.bottom;
    struct Part {
        CRect src;
        RectF dst;
    };
    // Corners keep their size, edge bands stretch along one axis and the centre along both.
    const Part parts[] = {
        {{sx, sy, sx + b.left, sy + b.top}, {double(L), double(T), double(b.left), double(b.top)}},
        {{sx, sy + b.top, sx + b.left, sy + b.top + srcMidH},
         {double(L), double(T + b.top), double(b.left), double(midH)}},
        {{sx, sy + sh - b.bottom, sx + b.left, sy + sh},
         {double(L), double(B - b.bottom), double(b.left), double(b.bottom)}},
        {{sx + b.left, sy, sx + b.left + srcMidW, sy + b.top},
         {double(L + b.left), double(T), double(midW), double(b.top)}},
        {{sx + sw - b.right, sy, sx + sw, sy + b.top},
         {double(R - b.right), double(T), double(b.right), double(b.top)}},
        {{sx + sw - b.right, sy + b.top, sx + sw, sy + b.top + srcMidH},
         {double(R - b.right), double(T + b.top), double(b.right), double(midH)}},
        {{sx + sw - b.right, sy + sh - b.bottom, sx + sw, sy + sh},
         {double(R - b.right), double(B - b.bottom), double(b.right), double(b.bottom)}},
        {{sx + b.left, sy + sh - b.bottom, sx + b.left + srcMidW, sy + sh},
         {double(L + b.left), double(B - b.bottom), double(midW), double(b.bottom)}},
        {{sx + b.left, sy + b.top, sx + b.left + srcMidW, sy + b.top + srcMidH},
         {double(L + b.left), double(T + b.top), double(midW), double(midH)}},
    };
    cairo_t* cr = state_->cr.get();
    cairo_save(cr);
    // Corners larger than the box overlap each other; they must still never reach outside it.
    cairo_rectangle(cr, L, T, dest.Width(), dest.Height());
    cairo_clip(cr);
    for (const Part& p : parts) {
        // Parts with no pixels, such as bands when the borders fill the box, are skipped.
        if (p.src.IsRectEmpty() || p.dst.width <= 0 || p.dst.height <= 0) continue;
        // Parts reaching outside the source rectangle, as when the borders exceed it, are skipped
        // rather than drawn from neighbouring pixels.
        if (CRect::Intersect(p.src, source) != p.src) continue;
        Blit(cr, surface, p.src, p.dst, alpha / 255.0);
    }
    cairo_restore(cr);
}

void Canvas::DrawText(TextLayout& layout, double x, double y, Argb color) {
    if (!state_ || AlphaOf(color) == 0) return;
    PangoLayout* pango = PreparedLayout(layout);
    if (!pango) return;
    cairo_t* cr = state_->cr.get();
    SetColor(cr, color);
    // The alignment shift moves the layout horizontally before Pango draws it.
    cairo_move_to(cr, x + AlignmentShift(layout), y);
    pango_cairo_show_layout(cr, pango);
    // Clears the current point left by move_to so later paths start fresh.
    cairo_new_path(cr);
}

}  // namespace Orv
