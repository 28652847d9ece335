#pragma once

#include "orv/Image.h"
#include "orv/MControlFont.h"

namespace Orv {

// A horizontal slider over a settable range of whole values (the pointer speed takes 0 ... 19). The
// thumb follows a press or a drag on the track and the arrow keys while focused; every change the user
// makes is written first and then reported (NOTIFY_POSITION, wParam = the value), and each left release
// reports NOTIFY_CLICK. A track of no width keeps the thumb at its left end and the value unchanged by
// the pointer.
//
// Look: a rail with the part up to the thumb in the theme colour, and the thumb image scaled into the
// thumb box. Without a thumb image only the plain rail is drawn; the slider still works.
class ORV_API MSlider : public MControlFont {
public:
    static constexpr int kThumbSize = 10;

    MSlider(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;
    void SetControlRect(CRect rect) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) override;
    int SetControlFocus(int focus) override;

    // The thumb, from the skin folder (owned by the slider); its width also keeps half a thumb free at
    // each end of the track. Returns 0, and leaves no thumb drawn, when the file cannot be read.
    int SetThumbImage(const wchar_t* file);
    // The rail, from the skin folder: frame 0 of `frames` is stretched along the track instead of the
    // plain line. Returns 0, and leaves the plain line, when the file cannot be read.
    using MControlFont::SetImage;
    int SetImage(const wchar_t* file, int frames) override;
    bool HasThumbImage() const { return !m_thumbImage.IsEmpty(); }

    // A maximum below the minimum leaves the single value minimum; the value is clamped into the range.
    void SetRange(int minimum, int maximum);
    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }
    // Clamped into the range; repaints and reports nothing. Returns the value now held.
    int SetProgress(int value);
    int GetProgress() const { return m_value; }
    // Moves the thumb to the value under point and reports a change; returns the value.
    int MoveThumbPos(CPoint point);

    CRect GetTrackRect() const { return m_track; }
    CRect GetThumbRect() const { return m_thumb; }
    int GetThumbState() const { return m_thumbState; }

private:
    void Place();
    void Change(int value);
    void DrawRail(Canvas& canvas, double centreY, double thumbX) const;

    int m_minimum = 0;
    int m_maximum = 10;
    int m_value = 0;
    int m_thumbState = 0;
    bool m_dragging = false;
    CRect m_track;
    CRect m_thumb;
    Image m_thumbImage;
    Image m_railImage;
    int m_railFrames = 1;
};

}  // namespace Orv
