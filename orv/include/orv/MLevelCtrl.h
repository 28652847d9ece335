#pragma once

#include "orv/MControlFont.h"

namespace Orv {

// A row of segments, one per level from the minimum to the maximum, filled up to the current level, with
// the level written below. A click on a segment selects its level and reports it (NOTIFY_CLICK, wParam =
// the level). A range whose maximum lies below its minimum has no segments.
class ORV_API MLevelCtrl : public MControlFont {
public:
    MLevelCtrl(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;

    // Clamped to the range; repaints on a change and reports nothing.
    void SetLevelValue(int value);
    int GetLevelValue() const { return m_level; }
    void SetRangeValue(int minimum, int maximum);
    void GetRangeValue(int& minimum, int& maximum) const {
        minimum = m_minimum;
        maximum = m_maximum;
    }
    void EnableShowText(int show);
    // The text below the segments: the title, the level and "%" when the maximum is 100.
    CString GetLevelText();
    // The segment of one level in window coordinates; empty for a level outside the range or a control
    // too narrow to give it a width.
    CRect GetSegmentRect(int level) const;
    // The level whose segment holds the point; false when none does.
    bool LevelAt(CPoint point, int& level) const;

private:
    TextLayout m_textLayout;
    long long SegmentCount() const;

    int m_level = 0;
    int m_minimum = 0;
    int m_maximum = 15;
    int m_segmentHeight = 12;
    int m_showText = 1;
};

}  // namespace Orv
