/*
 * Implements a horizontal slider whose position is kept as an offset above the minimum; subclasses
 * supply the track and thumb boxes through CalcTrack and CalcThumb. Place recomputes both whenever
 * the rect, range, position or thumb image changes, and every visible change ends in
 * UpdateControl. A press starts a drag that follows the pointer, and the release ends it and sends
 * NOTIFY_CLICK. m_state picks the thumb frame: 0 idle, 1 pointer over the thumb, 2 pressed.
 */
#include "orv/DeviceSlider.h"

#include <algorithm>
#include <climits>

#include "device_controls/SliderTrack.h"
#include "orv/Bitmap.h"
#include "orv/Canvas.h"
#include "orv/Manager.h"
#include "orv/Notify.h"

namespace Orv {

namespace {

constexpr Argb kDisabledMarker = 0xFF4A4E58;
constexpr std::uint8_t kDisabledThumbAlpha = 110;

}  // namespace

DeviceSlider::DeviceSlider(MObject* parent, unsigned id, CRect rect, int visible, int enabled, int minimum,
                           int maximum, int position, CPoint thumbSize)
    : MControlFont(parent, id, rect, visible, enabled),
      m_minimum(minimum),
      m_maximum(maximum),
      m_position(position),
      m_defaultThumb(thumbSize) {}

void DeviceSlider::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    Place();
}

// Disabling drops any drag and hover state, so a later enable does not resume a drag the pointer
// has left.
void DeviceSlider::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    if (!enabled) {
        m_dragging = false;
        m_state = 0;
    }
    UpdateControl(1, 0);
}

int DeviceSlider::OnControlTimer() {
    return 0;
}

bool DeviceSlider::TakeThumb(const Bitmap* image, int frames) {
    // Frames sit side by side across the image, so a 60 x 20 image with 3 frames gives a 20 x 20
    // thumb.
    frames = std::max(frames, 1);
    // A 0 x 0 image, or one narrower than its frames, would give a thumb of no size to divide by.
    if (!image || image->IsNull() || image->Height() <= 0 || image->Width() < frames) {
        m_thumbImage = nullptr;
        m_thumbFrames = 1;
    } else {
        m_thumbImage = image;
        m_thumbFrames = frames;
    }
    Place();
    UpdateControl(1, 0);
    return m_thumbImage != nullptr;
}

CPoint DeviceSlider::ThumbSize() const {
    // With no image the thumb takes the size passed to the constructor.
    if (!m_thumbImage) return m_defaultThumb;
    return CPoint(m_thumbImage->Width() / m_thumbFrames, m_thumbImage->Height());
}

int DeviceSlider::ThumbCentre() const {
    return m_track.left + track::OffsetOf(m_position, m_track.Width(), Span());
}

void DeviceSlider::Place() {
    // The track comes first: ThumbCentre reads its left edge and width.
    m_track = CalcTrack();
    // A rect narrower than the inset would give a negative width; this pins it to zero.
    if (m_track.right < m_track.left) m_track.right = m_track.left;
    m_thumb = CalcThumb(ThumbCentre(), ThumbSize());
}

void DeviceSlider::SetRange(int minimum, int maximum) {
    m_minimum = minimum;
    // Caps maximum to [minimum, minimum + INT_MAX] so their difference fits an int; e.g. minimum
    // INT_MIN with maximum INT_MAX gives maximum -1, and a maximum below the minimum is raised to
    // it.
    m_maximum = int(std::clamp<long long>(maximum, minimum, (long long)minimum + INT_MAX));
    // The position is an offset above the minimum, so it is pulled back into [0, Span()] rather
    // than compared with the new bounds.
    m_position = int(std::clamp<long long>(m_position, 0, Span()));
    Place();
    UpdateControl(1, 0);
}

int DeviceSlider::SetProgress(int value) {
    // Worked in long long so value minus minimum cannot overflow; with minimum 0, value 7 gives
    // offset 7.
    const long long position = (long long)value - m_minimum;
    // A value under the minimum is ignored rather than clamped, and the old position is returned.
    if (position < 0) return m_position;
    const int next = int(std::min(position, Span()));
    if (next != m_position) {
        m_position = next;
        Place();
        UpdateControl(1, 0);
    }
    return m_position;
}

int DeviceSlider::MoveThumbPos(CPoint point) {
    const int next =
        int(track::PositionAt((long long)point.x - m_track.left, m_track.Width(), Span(), m_position));
    // Only a real change repaints and notifies, so a drag that stays on one step sends nothing.
    if (next == m_position) return m_position;
    m_position = next;
    Place();
    UpdateControl(1, 0);
    // The page receives the absolute value, the offset plus the minimum.
    SendMessageW(NOTIFY_POSITION, WParam(m_position + m_minimum));
    return m_position;
}

void DeviceSlider::SetState(int state) {
    if (state == m_state) return;
    m_state = state;
    UpdateControl(1, 0);
}

int DeviceSlider::OnControlMouseMove(unsigned, CPoint point) {
    if (!IsVisible() || !IsEnabled()) return 0;
    // While dragging, every move steers the thumb and is claimed, even outside the rect.
    if (m_dragging) {
        MoveThumbPos(point);
        return 1;
    }
    // Hover state 1 lights the thumb only when the pointer is over the thumb box.
    SetState(m_thumb.PtInRect(point) ? 1 : 0);
    return GetRect().PtInRect(point) ? 1 : 0;
}

int DeviceSlider::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsVisible() || !IsEnabled() || !GetRect().PtInRect(point)) return 0;
    DispatchScope scope;
    // A press off the thumb jumps it to the pointer's x, where the pointer then holds it: the drag starts
    // from any press, as desktop sliders do.
    m_dragging = true;
    SetState(2);
    MoveThumbPos(point);
    return 1;
}

int DeviceSlider::OnControlLButtonUp(unsigned, CPoint point) {
    // The drag flag is read before it is cleared, so a release outside the rect still finishes a
    // drag.
    const bool dragged = m_dragging;
    m_dragging = false;
    if (!IsVisible() || !IsEnabled() || (!dragged && !GetRect().PtInRect(point))) return 0;
    DispatchScope scope;
    SetState(m_thumb.PtInRect(point) ? 1 : 0);
    SendMessageW(NOTIFY_CLICK);
    return 1;
}

void DeviceSlider::DrawThumb(Canvas& canvas) const {
    const bool enabled = IsEnabled() != 0;
    if (m_thumbImage) {
        const CPoint size = ThumbSize();
        // Clamped so that state 2 on a one- or two-frame image falls back to its last frame.
        const int frame = std::clamp(m_state, 0, m_thumbFrames - 1);
        canvas.DrawBitmap(*m_thumbImage, CRect(frame * size.x, 0, (frame + 1) * size.x, size.y),
                          RectF(m_thumb), enabled ? 255 : kDisabledThumbAlpha);
        return;
    }
    // Without an image the thumb is an upward triangle: apex at the top centre, base along the
    // bottom.
    const RectF box(m_thumb);
    const PointF marker[] = {
        {box.x + box.width / 2, box.y}, {box.x + box.width, box.y + box.height}, {box.x, box.y + box.height}};
    canvas.FillPolygon(marker, enabled ? Manager::GetSelectColor() : kDisabledMarker);
}

}  // namespace Orv
