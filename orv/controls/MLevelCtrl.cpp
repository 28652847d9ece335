/*
 * A row of equal segments, one for each integer from m_minimum to m_maximum. Segments up to
 * m_level are filled with the level colour, and an optional text line below shows the level. A
 * click on a segment sets the level and sends NOTIFY_CLICK with it. An empty range, where the
 * maximum is below the minimum, gives a count of zero, and each method checks this before clamping
 * or drawing.
 */
#include "orv/MLevelCtrl.h"

#include <algorithm>

#include "orv/Canvas.h"
#include "orv/Format.h"

namespace Orv {

namespace {

constexpr int kGap = 5;
constexpr Argb kSegmentColour = 0xFEA0A0A0;
constexpr Argb kLevelColour = 0xFEFFE100;

}  // namespace

MLevelCtrl::MLevelCtrl(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, visible, enabled) {}

const wchar_t* MLevelCtrl::GetClassNameW() {
    return L"MLevelCtrl";
}

long long MLevelCtrl::SegmentCount() const {
    // In 64 bits: the span of two extreme ints does not fit in an int.
    return std::max(0LL, static_cast<long long>(m_maximum) - m_minimum + 1);
}

void MLevelCtrl::SetLevelValue(int value) {
    // With no segments the clamp below would have no valid range.
    if (SegmentCount() == 0) return;
    value = std::clamp(value, m_minimum, m_maximum);
    if (value == m_level) return;
    m_level = value;
    UpdateControl(1, 0);
}

void MLevelCtrl::SetRangeValue(int minimum, int maximum) {
    if (minimum == m_minimum && maximum == m_maximum) return;
    m_minimum = minimum;
    m_maximum = maximum;
    // std::clamp needs the minimum not above the maximum, so an empty range leaves m_level
    // untouched.
    if (SegmentCount() > 0) m_level = std::clamp(m_level, m_minimum, m_maximum);
    UpdateControl(1, 0);
}

void MLevelCtrl::EnableShowText(int show) {
    // Comparing negations treats any non-zero values as equal, so 2 after 1 triggers no redraw.
    if (!show == !m_showText) return;
    m_showText = show ? 1 : 0;
    UpdateControl(1, 0);
}

CString MLevelCtrl::GetLevelText() {
    // The percent sign is added only when the maximum is exactly 100.
    return Format(L"%s%d%s", GetTitle(), m_level, m_maximum == 100 ? L"%" : L"");
}

CRect MLevelCtrl::GetSegmentRect(int level) const {
    const long long count = SegmentCount();
    if (count == 0 || level < m_minimum || level > m_maximum) return {};
    const CRect rect = GetRect();
    // For example, a 100-pixel control with 5 segments gives (100 - 25) / 5 = 15-pixel segments on
    // a 20-pixel pitch. The third segment then spans 40 to 55.
    const long long width = (rect.Width() - kGap * count) / count;
    if (width <= 0) return {};
    const long long left = rect.left + (static_cast<long long>(level) - m_minimum) * (width + kGap);
    return CRect(int(left), rect.top, int(left + width), rect.top + m_segmentHeight);
}

bool MLevelCtrl::LevelAt(CPoint point, int& level) const {
    const CRect rect = GetRect();
    const long long count = SegmentCount();
    if (count == 0 || point.y < rect.top || point.y >= rect.top + m_segmentHeight) return false;
    const long long width = (rect.Width() - kGap * count) / count;
    if (width <= 0 || point.x < rect.left) return false;
    // Segments are evenly spaced, so the one under the point follows by division instead of a scan.
    const long long offset = point.x - rect.left;
    const long long index = offset / (width + kGap);
    // With the same 15-pixel segments, offset 47 gives index 2 and remainder 7, which is a hit.
    // Offset 57 leaves remainder 17, which falls in the gap.
    if (index >= count || offset % (width + kGap) >= width) return false;
    level = int(m_minimum + index);
    return true;
}

int MLevelCtrl::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
    int level = 0;
    // A click off any segment, or on the current level, is still consumed but sends nothing.
    if (!LevelAt(point, level) || level == m_level) return 1;
    m_level = level;
    UpdateControl(1, 0);
    SendMessageW(NOTIFY_CLICK, WParam(level));
    return 1;
}

void MLevelCtrl::DrawControl(Canvas& canvas, CRect) {
    DrawCached(canvas, [this](Canvas& cache) {
        const CRect rect = GetRect();
        cache.PushClip(rect);
        // If the first segment is empty, all are too narrow to draw.
        if (SegmentCount() > 0 && !GetSegmentRect(m_minimum).IsRectEmpty()) {
            // The counter is 64-bit so the step past an m_maximum of INT_MAX cannot overflow.
            for (long long level = m_minimum; level <= m_maximum; ++level) {
                CRect segment = GetSegmentRect(int(level));
                cache.FillRect(segment, kSegmentColour);
                if (level <= m_level) {
                    // The level colour is inset by one pixel, so a grey outline stays around
                    // filled segments.
                    segment.InflateRect(-1, -1);
                    if (!segment.IsRectEmpty()) cache.FillRect(segment, kLevelColour);
                }
            }
        }
        if (m_showText) {
            const CRect area(rect.left, rect.top + m_segmentHeight, rect.right, rect.bottom);
            // Kept between renders: laying text out costs far more than drawing it.
            TextLayout& layout = m_textLayout;
            layout.SetFont(GetFont());
            layout.SetText(GetLevelText());
            layout.SetWidth(area.Width());
            layout.SetAlign(TextAlign::Center);
            cache.DrawText(layout, area.left, area.top + (area.Height() - layout.Size().y) / 2,
                           GetTextColor());
        }
        cache.PopClip();
    });
}

}  // namespace Orv
