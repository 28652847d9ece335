#include "orv/MSlider.h"

#include <algorithm>
#include <cstdint>

#include "orv/Canvas.h"
#include "orv/Manager.h"
#include "orv/Messages.h"
#include "orv/Notify.h"

namespace Orv {

namespace {

constexpr Argb kRailColour = 0xFF333333;

}  // namespace

MSlider::MSlider(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, visible, enabled) {
    SetTextColor(0xFF050505);
    Place();
}

const wchar_t* MSlider::GetClassNameW() {
    return L"MSlider";
}

void MSlider::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    Place();
}

void MSlider::Place() {
    const CRect rect = GetRect();
    // The thumb's centre travels the track, so half a thumb stays free at each end.
    m_track = CRect(rect.left + kThumbSize / 2, rect.top,
                    std::max(rect.left + kThumbSize / 2, rect.right - kThumbSize / 2), rect.bottom);
    const std::int64_t span = std::int64_t(m_maximum) - m_minimum;
    const int width = m_track.Width();
    const int x = span > 0 && width > 0 ? int((std::int64_t(m_value) - m_minimum) * width / span) : 0;
    const int bottom = rect.bottom - 2;
    m_thumb = CRect(m_track.left + x - kThumbSize / 2, bottom - kThumbSize, m_track.left + x + kThumbSize / 2,
                    bottom);
}

void MSlider::SetRange(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    m_value = std::clamp(m_value, m_minimum, m_maximum);
    Place();
    UpdateControl(1, 0);
}

int MSlider::SetProgress(int value) {
    value = std::clamp(value, m_minimum, m_maximum);
    if (value != m_value) {
        m_value = value;
        Place();
        UpdateControl(1, 0);
    }
    return m_value;
}

void MSlider::Change(int value) {
    value = std::clamp(value, m_minimum, m_maximum);
    if (value == m_value) return;
    m_value = value;
    Place();
    UpdateControl(1, 0);
    SendMessageW(NOTIFY_POSITION, WParam(m_value));
}

int MSlider::MoveThumbPos(CPoint point) {
    const std::int64_t span = std::int64_t(m_maximum) - m_minimum;
    const int width = m_track.Width();
    if (span <= 0 || width <= 0) return m_value;
    const std::int64_t along = std::clamp<std::int64_t>(point.x - m_track.left, 0, width);
    // Rounded to the nearest value so that each value owns the pixels around its own mark.
    Change(int(m_minimum + (along * span + width / 2) / width));
    return m_value;
}

int MSlider::OnControlMouseMove(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    if (m_dragging) {
        MoveThumbPos(point);
        return 1;
    }
    const int state = m_thumb.PtInRect(point) ? 1 : 0;
    if (state != m_thumbState) {
        m_thumbState = state;
        UpdateControl(1, 0);
    }
    return GetRect().PtInRect(point) ? 1 : 0;
}

int MSlider::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
    m_dragging = true;
    m_thumbState = 2;
    MoveThumbPos(point);
    return 1;
}

int MSlider::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled() || (!m_dragging && !GetRect().PtInRect(point))) return 0;
    m_dragging = false;
    m_thumbState = m_thumb.PtInRect(point) ? 1 : 0;
    UpdateControl(1, 0);
    SendMessageW(NOTIFY_CLICK, 0, 0);
    return 1;
}

int MSlider::SetControlFocus(int focus) {
    SetFocusedFlag(focus && IsVisible() && IsEnabled() ? 1 : 0);
    return MControlFont::SetControlFocus(focus);
}

int MSlider::OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) {
    if (!IsEnabled() || !IsFocused() || modifiers != 0)
        return MControlFont::OnControlKeyDown(vk, repeat, modifiers);
    switch (vk) {
        case Vk::Left:
        case Vk::Down:
            Change(m_value == m_minimum ? m_value : m_value - 1);
            return 1;
        case Vk::Right:
        case Vk::Up:
            Change(m_value == m_maximum ? m_value : m_value + 1);
            return 1;
        case Vk::Home:
            Change(m_minimum);
            return 1;
        case Vk::End:
            Change(m_maximum);
            return 1;
        default:
            return MControlFont::OnControlKeyDown(vk, repeat, modifiers);
    }
}

void MSlider::DrawControl(Canvas& canvas, CRect) {
    const CRect rect = GetRect();
    const double rail = rect.top + 1;
    canvas.DrawLine({double(rect.left + 5), rail}, {double(rect.right - 5), rail}, kRailColour, 2);
    const double centre = (m_thumb.left + m_thumb.right) / 2.0;
    canvas.DrawLine({double(rect.left + 5), rail}, {centre, rail}, Manager::GetSelectColor(), 2);
    canvas.FillRect(m_thumb, Manager::GetSelectColor());
}

}  // namespace Orv
