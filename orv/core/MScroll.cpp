/*
 * Implements a scroll bar control that keeps a range, page, line step and position, and draws a
 * thumb over a track, using a four-frame image strip when one is loaded. SetRange recomputes the
 * page, whether the bar is needed, the position and the thumb's offset, length and rectangle, and
 * the range, position and size setters end by calling it. Dragging, track clicks and the wheel
 * move the thumb through MoveRange or ScrollRow, and Report then notifies the parent with
 * NOTIFY_POSITION while m_changing is set. CScrollVertical and CScrollHorizontal supply the axis:
 * thumb placement, frame cutting, stretch caps and track drawing.
 */
#include "orv/MScroll.h"

#include <algorithm>
#include <cstdint>

#include "orv/Bitmap.h"
#include "orv/Canvas.h"
#include "orv/ControlHost.h"
#include "orv/Manager.h"
#include "orv/Notify.h"

namespace Orv {

namespace {

constexpr Argb kTrackColour = 0xFF141414;
constexpr Argb kLineColour = 0xC8141414;
constexpr int kFrames = 4;
constexpr int kDisabledFrame = 3;

}  // namespace

MScroll::MScroll(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, visible, enabled) {}

const wchar_t* MScroll::GetClassNameW() {
    return L"MScroll";
}

// A nonzero image id from the manager loads a PNG resource; otherwise the strip comes from the
// skin file. With no manager the strip stays as it was.
void MScroll::InitControl(ControlHost* manager) {
    MControlFont::InitControl(manager);
    if (!manager) return;
    const unsigned id = manager->GetScrollImageId(IsVertical());
    m_strip = id ? manager->LoadResourceImage(id, L"PNG") : manager->LoadSkinImage(SkinFile());
}

void MScroll::DrawControl(Canvas& canvas, CRect) {
    if (!IsNeeded()) return;
    DrawTrack(canvas);
    // Frames 0–2 follow the thumb state (0 away, 1 hovered, 2 dragged), and frame 3 is the
    // disabled look. Without an image the thumb is a plain fill.
    const int frame = IsEnabled() ? std::clamp(m_thumbState, 0, 2) : kDisabledFrame;
    if (!m_strip || m_strip->IsNull()) {
        canvas.FillRect(m_thumb, IsEnabled() ? Manager::GetSelectColor() : kLineColour);
        return;
    }
    const CRect source = FrameOf(*m_strip, frame);
    canvas.DrawNineGrid(*m_strip, source, m_thumb, ThumbCaps(source));
}

void MScroll::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    SetRange();
}

void MScroll::SetRange() {
    // ComputeScrollThumb may supply the page itself; m_automatic records this so that
    // SetScrollMaxRange knows to recompute it.
    const ScrollThumb thumb = ComputeScrollThumb(TrackLength(), m_range, m_page, m_pos);
    m_page = thumb.page;
    if (thumb.automatic) m_automatic = 1;
    m_needed = thumb.needed ? 1 : 0;
    m_pos = thumb.position;
    m_offset = thumb.offset;
    m_length = thumb.length;
    m_thumb = ThumbAt(m_offset, m_length);
}

int MScroll::SetScrollMaxRange(int range) {
    m_range = std::max(range, 0);
    // A page computed from the old range would be wrong for the new one.
    if (m_automatic) {
        m_page = 0;
        m_automatic = 0;
    }
    SetRange();
    return 1;
}

int MScroll::SetScrollCurrentPos(int pos) {
    m_pos = pos;
    SetRange();
    return 1;
}

// Converts a pixel offset of hidden content into a position: with range 1000 and a 200-pixel
// track, hidden is 800, and offset 400 gives position 400 * 1000 / 800 = 500. Offsets are clamped
// to 0..hidden, and when hidden is 0 or less the position is 0.
int MScroll::SetScrollCurrentPosEx(int offset) {
    const std::int64_t hidden = std::int64_t(m_range) - TrackLength();
    m_pos = hidden > 0 ? int(std::clamp<std::int64_t>(offset, 0, hidden) * m_range / hidden) : 0;
    SetRange();
    return 1;
}

// Zero or negative values leave the page or line unchanged; an explicit page stops the page from
// being automatic.
int MScroll::SetScrollSize(int page, int line) {
    if (page > 0) {
        m_page = page;
        m_automatic = 0;
    }
    if (line > 0) m_line = line;
    SetRange();
    return 1;
}

int MScroll::SetScrollInfo(int range, int pos, int page, int line) {
    m_range = std::max(range, 0);
    m_pos = pos;
    return SetScrollSize(page, line);
}

int MScroll::ScrollRow(int rows) {
    const std::int64_t next = std::clamp<std::int64_t>(m_pos + std::int64_t(rows) * m_line, 0, m_range);
    if (next == m_pos) return 0;
    m_pos = int(next);
    SetRange();
    return 1;
}

// Jumps to the end; a bar that is not needed goes to 0.
int MScroll::SetScrollFinalPos() {
    m_pos = m_needed ? m_range : 0;
    SetRange();
    return 1;
}

void MScroll::Report() {
    UpdateControl(1, 0);
    // Removal during a dispatch is deferred, so clearing the flag after the handler stays safe.
    m_changing = 1;
    SendMessageW(NOTIFY_POSITION, WParam(m_pos));
    m_changing = 0;
}

// Returns the pixels actually moved, which can be less than delta at either end: with a 200 track,
// a 50 thumb and offset 140, a delta of 30 moves only 10. The position is derived from the new
// offset.
int MScroll::MoveRange(int delta) {
    if (delta == 0 || !m_needed) return 0;
    const int free = std::max(TrackLength() - m_length, 0);
    const int offset = std::clamp(m_offset + delta, 0, free);
    const int applied = offset - m_offset;
    if (applied == 0) return 0;
    m_offset = offset;
    m_pos = ScrollPositionFromOffset(offset, TrackLength(), m_length, m_range);
    m_thumb = ThumbAt(m_offset, m_length);
    Report();
    return applied;
}

int MScroll::OnControlMouseMove(unsigned, CPoint point) {
    if (!m_needed || !IsEnabled()) return 0;
    // An m_anchor of 0 or more means a drag is under way. It advances only by the amount the thumb
    // moved, so once the thumb hits an end it resumes only when the pointer comes back to where
    // the thumb stopped.
    if (m_anchor >= 0) {
        m_anchor += MoveRange(Along(point) - m_anchor);
        return 1;
    }
    // Redraws only when the hover over the track or thumb has changed, and returns whether the
    // point is on the track.
    const int track = GetRect().PtInRect(point) ? 1 : 0;
    const int thumb = m_thumb.PtInRect(point) ? 1 : 0;
    if (track == m_trackState && thumb == m_thumbState) return track;
    m_trackState = track;
    m_thumbState = thumb;
    UpdateControl(1, 0);
    return track;
}

int MScroll::OnControlLButtonDown(unsigned, CPoint point) {
    if (!m_needed || !IsEnabled() || !GetRect().PtInRect(point)) return 0;
    if (m_thumb.PtInRect(point)) {
        m_anchor = Along(point);
        m_thumbState = 2;
        UpdateControl(1, 0);
        return 1;
    }
    // m_needed guarantees a range of at least 1.
    const int page = int(std::int64_t(TrackLength()) * m_page / m_range);
    // A track click moves the thumb one page in pixels toward the click: a 200 track, page 250 and
    // range 1000 give 50 pixels.
    MoveRange(Along(point) < TrackStart() + m_offset ? -page : page);
    return 1;
}

// Ends any drag; a release outside the bar with no drag in progress is not taken.
int MScroll::OnControlLButtonUp(unsigned, CPoint point) {
    if (m_anchor < 0 && !GetRect().PtInRect(point)) return 0;
    m_anchor = -1;
    m_thumbState = m_thumb.PtInRect(point) ? 1 : 0;
    UpdateControl(1, 0);
    return 1;
}

// Returns 1 whenever the bar is needed and enabled, even at an end, so the wheel is not passed on;
// only a real move is reported.
int MScroll::OnControlScroll(int, unsigned direction, CPoint) {
    if (!m_needed || !IsEnabled()) return 0;
    if (ScrollRow(direction == 1 ? 1 : -1)) Report();
    return 1;
}

// The axis is known only here, so the thumb is first placed here rather than in the base.
CScrollVertical::CScrollVertical(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MScroll(parent, id, rect, visible, enabled) {
    SetRange();
}

const wchar_t* CScrollVertical::GetClassNameW() {
    return L"CScrollVertical";
}

CRect CScrollVertical::ThumbAt(int offset, int length) const {
    const CRect rect = GetRect();
    return CRect(rect.left, rect.top + offset, rect.right, rect.top + offset + length);
}

// Frames lie side by side; the thumb stretches along y between caps as high as the frame is wide / 2.
CRect CScrollVertical::FrameOf(const Bitmap& strip, int frame) const {
    const int width = strip.Width() / kFrames;
    return CRect(frame * width, 0, (frame + 1) * width, strip.Height());
}

Borders CScrollVertical::ThumbCaps(const CRect& frame) const {
    // The cap is half the smaller side of the frame, so a 12x40 frame keeps 6-pixel caps at the
    // top and bottom.
    const int cap = std::min(frame.Width() / 2, frame.Height() / 2);
    return {0, cap, 0, cap};
}

void CScrollVertical::DrawTrack(Canvas& canvas) const {
    canvas.FillRect(GetRect(), kTrackColour);
}

CScrollHorizontal::CScrollHorizontal(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MScroll(parent, id, rect, visible, enabled) {
    SetRange();
}

const wchar_t* CScrollHorizontal::GetClassNameW() {
    return L"CScrollHorizontal";
}

CRect CScrollHorizontal::ThumbAt(int offset, int length) const {
    const CRect rect = GetRect();
    return CRect(rect.left + offset, rect.top, rect.left + offset + length, rect.bottom);
}

// Frames lie one above the other; the thumb stretches along x.
CRect CScrollHorizontal::FrameOf(const Bitmap& strip, int frame) const {
    const int height = strip.Height() / kFrames;
    return CRect(0, frame * height, strip.Width(), (frame + 1) * height);
}

Borders CScrollHorizontal::ThumbCaps(const CRect& frame) const {
    const int cap = std::min(frame.Height() / 2, frame.Width() / 2);
    return {cap, 0, cap, 0};
}

void CScrollHorizontal::DrawTrack(Canvas& canvas) const {
    const CRect rect = GetRect();
    // The horizontal track is a single line through the middle of the bar, unlike the filled
    // vertical track.
    const double middle = rect.top + rect.Height() / 2.0;
    canvas.DrawLine({double(rect.left), middle}, {double(rect.right), middle}, kLineColour);
}

}  // namespace Orv
