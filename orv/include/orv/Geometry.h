/*
 * Point and rectangle value types for window client pixels, all constexpr so they work in constant
 * expressions. CRect treats right and bottom as exclusive, so its width is right - left, and any
 * rectangle with right <= left or bottom <= top counts as empty; Intersect and Union both rely on
 * that test.
 */
#pragma once

#include <algorithm>

namespace Orv {

struct CPoint {
    int x = 0;
    int y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(int px, int py) : x(px), y(py) {}
    constexpr bool operator==(const CPoint&) const = default;
};

// Window client pixels; right and bottom are exclusive.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    constexpr bool operator==(const CRect&) const = default;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    // A zero or negative extent counts as empty: (5, 5, 5, 10) has width 0.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool PtInRect(CPoint p) const {
        // With exclusive edges, (0, 0, 10, 10) holds (9, 9) but not (10, 0).
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr CPoint TopLeft() const { return {left, top}; }
    // Integer division truncates: (0, 0, 5, 5) gives (2, 2).
    constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }

    constexpr void OffsetRect(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Negative dx or dy shrinks the rectangle and may leave it empty.
    constexpr void InflateRect(int dx, int dy) {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    // The overlap of a and b; an empty rectangle at (0,0) when they do not overlap.
    static constexpr CRect Intersect(const CRect& a, const CRect& b) {
        CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom));
        return r.IsRectEmpty() ? CRect() : r;
    }
    // The smallest rectangle holding both; an empty rectangle does not count.
    static constexpr CRect Union(const CRect& a, const CRect& b) {
        if (a.IsRectEmpty()) return b;
        if (b.IsRectEmpty()) return a;
        return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
    }
};

}  // namespace Orv
