#pragma once

#include "orv/MControlFont.h"
#include "orv/ScrollGeometry.h"

namespace Orv {

// A scroll bar without arrow buttons: a thumb on a track that turns pointer moves into a position in
// 0 ... range. Panels and lists show it only while it is needed (the page is smaller than the range).
// Every user move writes the position first and then reports it (NOTIFY_POSITION, wParam = position),
// so a handler may delete the bar. The two bars differ only in the axis they measure along.
// The thumb is drawn from a strip of four states (normal, hover, dragging, disabled): the host's embedded
// image when it names one, else the skin file; without either it is a plain bar in the theme colour.
// Every panel owns two of these, which is why they live in the core.
class ORV_API MScroll : public MControlFont {
public:
    static constexpr int kDefaultRange = 1000;
    static constexpr int kDefaultLine = 10;

    MScroll(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

    const wchar_t* GetClassNameW() override;
    void InitControl(ControlHost* manager) override;
    void DrawControl(Canvas& canvas, CRect clip) override;
    void SetControlRect(CRect rect) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlScroll(int delta, unsigned direction, CPoint point) override;

    int SetScrollMaxRange(int range);
    int SetScrollCurrentPos(int pos);
    // The position given as a pixel offset into content as long as the range, of which the bar shows its
    // own length.
    int SetScrollCurrentPosEx(int offset);
    int SetScrollSize(int page, int line);
    int SetScrollInfo(int range, int pos, int page, int line);
    // Moves by rows line steps; returns whether the position changed.
    int ScrollRow(int rows);
    int SetScrollFinalPos();
    int IsChangeing() const { return m_changing; }

    // Moves the thumb by delta pixels, kept on the track; reports the new position and returns the delta
    // applied.
    virtual int MoveRange(int delta);
    // Recomputes the thumb from range, page and position.
    virtual void SetRange();

    int GetScrollRange() const { return m_range; }
    int GetScrollPos() const { return m_pos; }
    int GetScrollPage() const { return m_page; }
    int GetScrollLine() const { return m_line; }
    int IsNeeded() const { return m_needed; }
    int GetThumbState() const { return m_thumbState; }
    CRect GetThumbRect() const { return m_thumb; }

protected:
    // The axis the bar measures along: a point's coordinate, the track's start and its length.
    virtual int Along(CPoint point) const = 0;
    virtual int TrackStart() const = 0;
    virtual int TrackLength() const = 0;
    virtual CRect ThumbAt(int offset, int length) const = 0;
    // The drawing of one axis: the thumb strip's file and state frame, its caps, and the track under it.
    virtual int IsVertical() const = 0;
    virtual const wchar_t* SkinFile() const = 0;
    virtual CRect FrameOf(const Bitmap& strip, int frame) const = 0;
    virtual Borders ThumbCaps(const CRect& frame) const = 0;
    virtual void DrawTrack(Canvas& canvas) const = 0;

private:
    void Report();

    const Bitmap* m_strip = nullptr;

    int m_trackState = 0;
    int m_thumbState = 0;
    int m_needed = 0;
    int m_range = kDefaultRange;
    int m_pos = 0;
    int m_page = 0;
    int m_line = kDefaultLine;
    int m_offset = 0;
    int m_length = 0;
    CRect m_thumb;
    int m_automatic = 0;
    int m_changing = 0;
    int m_anchor = -1;
};

class ORV_API CScrollVertical : public MScroll {
public:
    CScrollVertical(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    const wchar_t* GetClassNameW() override;

protected:
    int Along(CPoint point) const override { return point.y; }
    int TrackStart() const override { return GetRect().top; }
    int TrackLength() const override { return GetRect().Height(); }
    CRect ThumbAt(int offset, int length) const override;
    int IsVertical() const override { return 1; }
    const wchar_t* SkinFile() const override { return L"img_scroll_v.png"; }
    CRect FrameOf(const Bitmap& strip, int frame) const override;
    Borders ThumbCaps(const CRect& frame) const override;
    void DrawTrack(Canvas& canvas) const override;
};

class ORV_API CScrollHorizontal : public MScroll {
public:
    CScrollHorizontal(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    const wchar_t* GetClassNameW() override;

protected:
    int Along(CPoint point) const override { return point.x; }
    int TrackStart() const override { return GetRect().left; }
    int TrackLength() const override { return GetRect().Width(); }
    CRect ThumbAt(int offset, int length) const override;
    int IsVertical() const override { return 0; }
    const wchar_t* SkinFile() const override { return L"img_scroll_h.png"; }
    CRect FrameOf(const Bitmap& strip, int frame) const override;
    Borders ThumbCaps(const CRect& frame) const override;
    void DrawTrack(Canvas& canvas) const override;
};

}  // namespace Orv
