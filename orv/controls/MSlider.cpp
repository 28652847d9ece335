/*
 * Implements a horizontal slider holding an integer value within [m_minimum, m_maximum], drawn as
 * a rail with an optional thumb image. Place() recomputes the track and thumb rectangles from the
 * control rectangle, the thumb image width and the value. Each path that changes any of these
 * calls Place() before redrawing. Mouse presses and drags map pointer x to a value through
 * MoveThumbPos, and keys step or jump it. Both go through Change, which sends NOTIFY_POSITION only
 * when the value actually moves, while SetProgress sets the value silently. DrawControl draws the
 * rail, a fill up to the thumb, a hover halo and the thumb.
 */
#include "orv/MSlider.h"

#include <algorithm>
#include <cstdint>

#include "controls/PictureDrawing.h"
#include "orv/Canvas.h"
#include "orv/Manager.h"
#include "orv/Messages.h"
#include "orv/Notify.h"
#include "orv/Render.h"
#include "orv/ResourceCache.h"

namespace Orv {

namespace {

constexpr Argb kRailColour = 0xFF333333;
constexpr Argb kDisabledFill = 0xFF4A4E58;
// The thumb's drawing alpha while disabled, out of 255.
constexpr std::uint8_t kDisabledThumbAlpha = 110;
// The rail image's rounded ends keep their shape however long the rail is.
constexpr int kRailCap = 6;
// The filled part over a rail image, as thick as the rail the image draws.
constexpr double kFillThickness = 3;

Image LoadSkin(const wchar_t* file) {
    // A null or empty name gives an empty Image. A name starting with '/' is used as given; any
    // other name is looked up under the skin folder.
    if (!file || !*file) return Image();
    const CString name(file);
    return MRender::LoadImageFromFile(name.front() == L'/' ? name : GetSkinFolder() + name);
}

}  // namespace

MSlider::MSlider(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, visible, enabled) {
    SetTextColor(0xFF050505);
    // Computes track and thumb once so that they are valid before the first draw.
    Place();
}

const wchar_t* MSlider::GetClassNameW() {
    return L"MSlider";
}

void MSlider::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    Place();
}

int MSlider::SetThumbImage(const wchar_t* file) {
    m_thumbImage = LoadSkin(file);
    // Place is rerun because the thumb image width sets the track's margins; returns 1 only if the
    // image loaded.
    Place();
    UpdateControl(1, 0);
    return m_thumbImage.IsEmpty() ? 0 : 1;
}

int MSlider::SetImage(const wchar_t* file, int frames) {
    m_railImage = LoadSkin(file);
    // A frame count below 1 is treated as 1.
    m_railFrames = std::max(frames, 1);
    // A strip narrower than its frames has no frame to cut.
    if (m_railImage.Width() < m_railFrames) m_railImage = Image();
    UpdateControl(1, 0);
    return m_railImage.IsEmpty() ? 0 : 1;
}

void MSlider::Place() {
    const CRect rect = GetRect();
    // The thumb's centre travels the track, so half a thumb stays free at each end.
    const int half = (m_thumbImage.IsEmpty() ? kThumbSize : m_thumbImage.Width()) / 2;
    // The right edge is never left of the left edge, so a control narrower than a thumb gets an
    // empty track rather than a negative width.
    m_track = CRect(rect.left + half, rect.top, std::max(rect.left + half, rect.right - half), rect.bottom);
    // 64-bit arithmetic keeps maximum minus minimum from overflowing, e.g. for a range of INT_MIN
    // to INT_MAX.
    const std::int64_t span = std::int64_t(m_maximum) - m_minimum;
    const int width = m_track.Width();
    // Example: range 0..100, track width 200 and value 25 give x = 25·200/100 = 50; an empty range
    // or track puts the thumb at the track's left.
    const int x = span > 0 && width > 0 ? int((std::int64_t(m_value) - m_minimum) * width / span) : 0;
    const int bottom = rect.bottom - 2;
    // The thumb box is kThumbSize square, centred on x with its bottom 2 pixels above the
    // control's, whatever the image size.
    m_thumb = CRect(m_track.left + x - kThumbSize / 2, bottom - kThumbSize, m_track.left + x + kThumbSize / 2,
                    bottom);
}

void MSlider::SetRange(int minimum, int maximum) {
    m_minimum = minimum;
    // A maximum below the minimum is raised to it, and the value is clamped into the new range.
    m_maximum = std::max(minimum, maximum);
    m_value = std::clamp(m_value, m_minimum, m_maximum);
    Place();
    UpdateControl(1, 0);
}

int MSlider::SetProgress(int value) {
    // Clamps and redraws without sending any notification; returns the value actually held.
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
    // An unchanged value returns early, so no NOTIFY_POSITION is sent.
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
    // While dragging, every move sets the value, even outside the control; otherwise only the
    // hover state is tracked.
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
    // State 2 marks the press; DrawControl draws a stronger halo for it. A press anywhere on the
    // control jumps the value there.
    m_thumbState = 2;
    MoveThumbPos(point);
    return 1;
}

int MSlider::OnControlLButtonUp(unsigned, CPoint point) {
    // A release outside the control still ends a drag that was under way; every handled release
    // sends NOTIFY_CLICK.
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
    // Only keys without modifiers move the value; the rest go to the base class.
    if (!IsEnabled() || !IsFocused() || modifiers != 0)
        return MControlFont::OnControlKeyDown(vk, repeat, modifiers);
    switch (vk) {
        case Vk::Left:
        case Vk::Down:
            // At a limit the same value reaches Change, which returns without notifying.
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

void MSlider::DrawRail(Canvas& canvas, double centreY, double thumbX) const {
    const CRect rect = GetRect();
    const Argb fill = IsEnabled() ? Manager::GetSelectColor() : kDisabledFill;
    if (m_railImage.IsEmpty()) {
        // Without a rail image, the rail is a 2-pixel line inset 5 pixels, filled up to the thumb
        // only when HasThumbImage() is true.
        canvas.DrawLine({double(rect.left + 5), centreY}, {double(rect.right - 5), centreY}, kRailColour, 2);
        if (HasThumbImage()) canvas.DrawLine({double(rect.left + 5), centreY}, {thumbX, centreY}, fill, 2);
        return;
    }
    // Only the first frame of the rail strip is used.
    const int width = m_railImage.Width() / m_railFrames;
    const int height = m_railImage.Height();
    const int top = int(centreY) - height / 2;
    detail::DrawFrameGrid(canvas, m_railImage.GetBitmap(), CRect(0, 0, width, height),
                          CRect(rect.left + 1, top, rect.right - 1, top + height),
                          Borders{kRailCap, 0, kRailCap, 0});
    if (!HasThumbImage()) return;
    const double left = rect.left + 1.5;
    // Nothing is filled while the thumb's centre sits at or left of the rail's left edge.
    if (thumbX > left)
        canvas.FillRoundRect(RectF(left, centreY - kFillThickness / 2, thumbX - left, kFillThickness),
                             kFillThickness / 2, fill);
}

void MSlider::DrawControl(Canvas& canvas, CRect) {
    // The rail runs through the thumb's middle, so the thumb sits on it.
    const double centreY = (m_thumb.top + m_thumb.bottom) / 2.0;
    const double thumbX = (m_thumb.left + m_thumb.right) / 2.0;
    // Clipping keeps the halo and the thumb inside the control rectangle.
    canvas.PushClip(GetRect());
    DrawRail(canvas, centreY, thumbX);
    if (HasThumbImage()) {
        const bool enabled = IsEnabled();
        if (enabled && m_thumbState > 0) {
            // A soft halo under the pointer, stronger while dragging, so the thumb answers before it moves.
            // It reaches 2 pixels beyond the thumb box, which the box's 2-pixel margin above the bottom
            // holds.
            const double r = kThumbSize / 2.0 + 2;
            const Argb halo =
                (Manager::GetSelectColor() & 0x00FFFFFF) | (m_thumbState == 2 ? 0x70000000 : 0x40000000);
            canvas.FillEllipse(RectF(thumbX - r, centreY - r, 2 * r, 2 * r), halo);
        }
        // The image is scaled into the kThumbSize box m_thumb; when disabled it is drawn at
        // kDisabledThumbAlpha.
        canvas.DrawBitmap(m_thumbImage.GetBitmap(), CRect(0, 0, m_thumbImage.Width(), m_thumbImage.Height()),
                          RectF(m_thumb), enabled ? 255 : kDisabledThumbAlpha);
    }
    canvas.PopClip();
}

}  // namespace Orv
