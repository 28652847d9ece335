#pragma once

#include <memory>
#include <span>

#include "orv/Bitmap.h"
#include "orv/Color.h"
#include "orv/Export.h"
#include "orv/Geometry.h"

namespace Orv {

class TextLayout;

struct PointF {
    double x = 0;
    double y = 0;
};

struct RectF {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    RectF() = default;
    RectF(double px, double py, double w, double h) : x(px), y(py), width(w), height(h) {}
    RectF(const CRect& r) : x(r.left), y(r.top), width(r.Width()), height(r.Height()) {}
};

// Widths of the four borders of a nine-grid.
struct Borders {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct CanvasState;

// One drawing context on a Bitmap, the only way the library draws. Colours are ARGB (straight, not
// premultiplied) and blend over what is there. Coordinates are pixels; an integer rectangle fills exactly
// its pixels. The bitmap must outlive the canvas.
class ORV_API Canvas {
public:
    explicit Canvas(Bitmap& target);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool IsNull() const;

    // Clips further drawing to the rectangle, intersected with the current clip, until the matching PopClip.
    // Translate applies to the drawing that follows and is undone by the PopClip (or Restore) of its level.
    void PushClip(const CRect& rect);
    void PopClip();
    void Save();
    void Restore();
    void Translate(double dx, double dy);

    void FillRect(const RectF& rect, Argb color);
    // Replaces the pixels instead of blending: transparent clears.
    void ClearRect(const CRect& rect, Argb color = 0);
    void StrokeRect(const RectF& rect, Argb color, double width = 1);
    // The rounded rectangle as the library draws buttons: straight edges joined by quarter arcs of radius r.
    void FillRoundRect(const RectF& rect, double radius, Argb color);
    void StrokeRoundRect(const RectF& rect, double radius, Argb color, double width = 1);
    void FillEllipse(const RectF& box, Argb color);
    void StrokeEllipse(const RectF& box, Argb color, double width = 1);
    void DrawLine(PointF from, PointF to, Argb color, double width = 1);
    void FillPolygon(std::span<const PointF> points, Argb color);
    void StrokePolyline(std::span<const PointF> points, Argb color, double width = 1, bool closed = false);
    // An arc of the circle centred at c, angles in degrees clockwise from the positive x axis.
    void StrokeArc(PointF c, double radius, double startDeg, double sweepDeg, Argb color, double width = 1);
    // A two-colour gradient across the rectangle, top to bottom (vertical) or left to right.
    void FillLinearGradient(const RectF& rect, Argb from, Argb to, bool vertical);

    // Draws the source rectangle of the bitmap into the destination rectangle, scaled, with the bitmap's own
    // alpha times the constant alpha (0-255).
    void DrawBitmap(const Bitmap& bitmap, const CRect& source, const RectF& dest, std::uint8_t alpha = 255);
    void DrawBitmap(const Bitmap& bitmap, int x, int y, std::uint8_t alpha = 255);
    // Copies pixels as they are, alpha included, without blending (for caches).
    void CopyBitmap(const Bitmap& bitmap, const CRect& source, CPoint dest);
    // Repeats the source rectangle across dest from dest's top-left corner, cut at its right and bottom
    // edges, at the bitmap's own size; one fill however small the tile.
    void TileBitmap(const Bitmap& bitmap, const CRect& source, const CRect& dest, std::uint8_t alpha = 255);
    // Nine-grid: corners keep their size, edges stretch along one axis, the centre both. Parts of zero or
    // negative size are skipped and nothing is drawn outside dest, however small dest is.
    void DrawNineGrid(const Bitmap& bitmap, const CRect& source, const CRect& dest, const Borders& borders,
                      std::uint8_t alpha = 255);

    // Draws the layout with its top-left corner at (x, y).
    void DrawText(TextLayout& layout, double x, double y, Argb color);

    CanvasState* State() const { return state_.get(); }

private:
    std::unique_ptr<CanvasState> state_;
};

}  // namespace Orv
