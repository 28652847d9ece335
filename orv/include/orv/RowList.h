#pragma once

#include "orv/MPanel.h"
#include "orv/RowGeometry.h"
#include "orv/Text.h"

namespace Orv {

// What the lists share: rows of one height scrolled by the panel's vertical bar (shown only while the
// rows do not fit, its range the rows' height in pixels), the hot row under the pointer, the wheel, the
// keyboard's row moves and the drawing of one row's text. Only the rows that show are laid out and
// drawn, so a list of any length costs the same per frame.
//
// Rows are hit-tested from the geometry, never from rectangles remembered while drawing, so a list that
// was never drawn (or is empty) answers -1 and reads nothing.
//
// Threads: every call belongs to the user-interface thread (the entries have no lock); code elsewhere
// posts to that thread before it changes a list.
class ORV_API RowList : public MPanel {
public:
    RowList(MObject* parent, unsigned id, CRect rect, int visible, int enabled, int rowHeight,
            int wheelSteps);

    void SetControlRect(CRect rect) override;
    int OnControlScroll(int delta, unsigned direction, CPoint point) override;
    int OnCheckMouseResponse(unsigned flags, CPoint point) override;
    int SetControlFocus(int focus) override;

    // Refused (0) for heights of 0 or less.
    int SetItemHeight(int height);
    int GetItemHeight() const { return m_rowHeight; }
    int GetHotItem() const { return m_hot; }
    RowSpan GetVisibleRows() const;
    // The row's rectangle in window coordinates (it may stick out of the list); empty for no such row.
    CRect GetRowRect(int row) const;
    // The row under the point, -1 outside the rows.
    int RowAtPoint(CPoint point) const;
    // Scrolls the least that brings the row wholly into view.
    void EnsureVisible(int row);
    // The list without the bar's strip while the bar shows.
    CRect GetRowsRect() const;

protected:
    virtual int RowCount() const = 0;
    // Re-evaluates the bar after rows were added or removed; keeps the hot row inside the list.
    void RowsChanged();
    // The hot row follows the pointer; returns whether it changed (and repaints then).
    bool TrackHot(CPoint point);
    void SetHot(int row);
    // The row `key` leads to from `from` (Up, Down, Home, End, Page Up, Page Down); -1 for other keys or an
    // empty list.
    int RowForKey(unsigned vk, int from) const;
    // Whether the focus came from the keyboard, so a ring shows.
    bool ShowsFocusRing() const;
    // One line of text in box, cut with "..." when too long, aligned and vertically centred.
    void DrawRowText(Canvas& canvas, const CRect& box, const CString& text, Argb colour, TextAlign align);

private:
    int m_rowHeight;
    int m_wheelSteps;
    int m_hot = -1;
    TextLayout m_rowLayout;
};

}  // namespace Orv
