#pragma once

#include "orv/MControlFont.h"

namespace Orv {

class Bitmap;

// What the device sliders share (DPISlider, LightSlider): a range minimum ... maximum, a position
// 0 ... maximum - minimum, a thumb that marks it on a track and follows a press and a drag, and the two
// notifications. The subclasses say where the track and the thumb lie and what is drawn.
//
// Pointer: a press inside the control moves the thumb under the pointer and drags it until the release;
// every position the pointer reaches raises NOTIFY_POSITION (8) with position + minimum, after the position
// is stored; each release raises NOTIFY_CLICK (2). A range of 0 or a track of no width keeps the position:
// nothing is divided by zero and nothing is raised. The moves of a drag reach the slider through the mouse
// capture, so it needs no timer of its own.
//
// Threads: every call belongs to the user-interface thread; the worker and the notification handler post
// their updates to it.
class ORV_API DeviceSlider : public MControlFont {
public:
    void SetControlRect(CRect rect) override;
    void SetControlEnabled(int enabled) override;
    int OnControlTimer() override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;

    // position = value - minimum, capped at maximum - minimum; a value below the minimum is ignored. Moves
    // the thumb and repaints on a change; raises nothing. Returns the position now held.
    int SetProgress(int value);
    // The position under the point (clamped to the track's ends); on a change moves the thumb, repaints and
    // raises NOTIFY_POSITION. Returns the position now held.
    int MoveThumbPos(CPoint point);
    // A maximum below the minimum becomes the minimum (a range of 0); the span is kept within an int. The
    // position is capped into the new span.
    void SetRange(int minimum, int maximum);
    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }
    int GetPosition() const { return m_position; }
    // Both in window coordinates.
    CRect GetTrackRect() const { return m_track; }
    CRect GetThumbRect() const { return m_thumb; }
    // 0 idle, 1 the pointer over the thumb, 2 dragging.
    int GetState() const { return m_state; }
    bool HasThumbImage() const { return m_thumbImage != nullptr; }

protected:
    DeviceSlider(MObject* parent, unsigned id, CRect rect, int visible, int enabled, int minimum, int maximum,
                 int position, CPoint thumbSize);

    // The track for the current rectangle and thumb size, in window coordinates.
    virtual CRect CalcTrack() const = 0;
    // The thumb's box when its centre stands at x, in window coordinates.
    virtual CRect CalcThumb(int centreX, CPoint thumbSize) const = 0;

    // Takes a thumb strip from the window's image cache: false, with no thumb image, for a missing or empty
    // image or one narrower than its frames.
    bool TakeThumb(const Bitmap* image, int frames);
    CPoint ThumbSize() const;
    int ThumbCentre() const;
    long long Span() const { return (long long)m_maximum - m_minimum; }
    // Re-lays the track and the thumb out.
    void Place();
    // The thumb image's frame of the current state (frame 0 for a single frame), or without an image a small
    // marker pointing up at the track in the selection colour.
    void DrawThumb(Canvas& canvas) const;

private:
    void SetState(int state);

    int m_minimum;
    int m_maximum;
    int m_position;
    CPoint m_defaultThumb;
    const Bitmap* m_thumbImage = nullptr;  // owned by the window's image cache
    int m_thumbFrames = 1;
    CRect m_track;
    CRect m_thumb;
    int m_state = 0;
    bool m_dragging = false;
};

}  // namespace Orv
