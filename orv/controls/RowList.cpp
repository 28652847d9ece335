/*
 * RowList is a panel that draws equal-height rows and scrolls them with its vertical bar. It feeds
 * the bar's position and range to RowsHeight, VisibleRows and RowAt. RowsChanged must run after
 * the row count or row height changes. It resizes the bar's range, shows the bar only when the
 * rows overflow, and drops a hot row that no longer exists. The list also tracks one hot row under
 * the pointer and maps navigation keys to rows.
 */
#include "orv/RowList.h"

#include <algorithm>

#include "orv/Canvas.h"
#include "orv/ControlHost.h"
#include "orv/MScroll.h"
#include "orv/Messages.h"

namespace Orv {

RowList::RowList(MObject* parent, unsigned id, CRect rect, int visible, int enabled, int rowHeight,
                 int wheelSteps)
    : MPanel(parent, id, rect, visible, enabled),
      m_rowHeight(std::max(rowHeight, 1)),
      m_wheelSteps(wheelSteps) {
    SetTabStop(1);
    m_rowLayout.SetWrap(TextWrap::SingleLineEllipsis);
}

void RowList::SetControlRect(CRect rect) {
    // Rows, not children, make the content: the panel's own sizing from its children does not apply.
    MControl::SetControlRect(rect);
    PlaceScrollBars(rect);
    RowsChanged();
}

void RowList::RowsChanged() {
    const int content = RowsHeight(RowCount(), m_rowHeight);
    CScrollVertical* bar = GetScrollVertical();
    // The bar is shown only when the rows are taller than the control, and its range is the full
    // content height.
    bar->SetControlVisible(content > GetRect().Height() ? 1 : 0);
    bar->SetScrollMaxRange(content);
    if (m_hot >= RowCount()) m_hot = -1;
    UpdateControl(1, 0);
}

RowSpan RowList::GetVisibleRows() const {
    const CScrollVertical* bar = GetScrollVertical();
    return VisibleRows(RowCount(), m_rowHeight, GetRect().Height(), bar->GetScrollPos(),
                       bar->GetScrollRange());
}

CRect RowList::GetRowsRect() const {
    CRect rows = GetRect();
    if (GetScrollVertical()->IsVisible()) rows.right -= kScrollThickness;
    return rows;
}

CRect RowList::GetRowRect(int row) const {
    if (row < 0 || row >= RowCount()) return CRect();
    const RowSpan rows = GetVisibleRows();
    const CRect list = GetRowsRect();
    const std::int64_t top = std::int64_t(list.top) + std::int64_t(row) * m_rowHeight - rows.offset;
    // A row scrolled entirely out of view gives an empty rect.
    if (top > list.bottom || top + m_rowHeight < list.top) return CRect();
    return CRect(list.left, int(top), list.right, int(top) + m_rowHeight);
}

int RowList::RowAtPoint(CPoint point) const {
    const CRect list = GetRowsRect();
    if (!IsVisible() || !list.PtInRect(point)) return -1;
    return RowAt(GetVisibleRows(), m_rowHeight, list.Height(), point.y - list.top);
}

void RowList::EnsureVisible(int row) {
    if (row < 0 || row >= RowCount()) return;
    CScrollVertical* bar = GetScrollVertical();
    const int height = GetRect().Height();
    const std::int64_t hidden = std::int64_t(RowsHeight(RowCount(), m_rowHeight)) - height;
    const int range = bar->GetScrollRange();
    if (hidden <= 0 || range <= 0) return;
    const std::int64_t top = std::int64_t(row) * m_rowHeight;
    const int offset = GetVisibleRows().offset;
    std::int64_t wanted = offset;
    if (top < offset) wanted = top;
    // This scrolls by the least amount needed. A row above the view moves to the top edge; a row
    // below moves until its bottom meets the bottom edge.
    if (top + m_rowHeight > offset + height) wanted = top + m_rowHeight - height;
    if (wanted == offset) return;
    // The smallest position whose offset reaches the wanted one (offsets round down).
    const std::int64_t position = (wanted * range + hidden - 1) / hidden;
    // Example: with 150 hidden pixels and range 100, a wanted offset of 76 gives position (7600 +
    // 149) / 150 = 51. Its offset, 150 * 51 / 100 = 76, reaches the target, while position 50
    // would give only 75.
    bar->SetScrollCurrentPos(int(std::clamp<std::int64_t>(position, 0, range)));
    UpdateControl(1, 0);
}

int RowList::SetItemHeight(int height) {
    if (height <= 0) return 0;
    m_rowHeight = height;
    RowsChanged();
    return 1;
}

int RowList::OnControlScroll(int, unsigned direction, CPoint) {
    // Returns 0 when all rows fit, leaving the scroll unhandled; otherwise the scroll is taken
    // even if the bar did not move.
    if (RowsHeight(RowCount(), m_rowHeight) <= GetRect().Height()) return 0;
    CScrollVertical* bar = GetScrollVertical();
    if (bar->ScrollRow(direction == 1 ? m_wheelSteps : -m_wheelSteps)) UpdateControl(1, 0);
    return 1;
}

int RowList::OnCheckMouseResponse(unsigned, CPoint) {
    return 1;
}

int RowList::SetControlFocus(int focus) {
    SetFocusedFlag(focus ? 1 : 0);
    UpdateControl(1, 0);
    return MPanel::SetControlFocus(focus);
}

bool RowList::ShowsFocusRing() const {
    return IsFocused() && IsEnabled() && GetManager() && GetManager()->IsFocusVisible();
}

bool RowList::TrackHot(CPoint point) {
    int row = RowAtPoint(point);
    // Kept while the pointer stays in the same row, so a hover never flickers between rows.
    if (row == m_hot) return false;
    SetHot(row);
    return true;
}

void RowList::SetHot(int row) {
    // Values below -1 or past the last row are ignored, and -1 clears the hot row.
    if (row < -1 || row >= RowCount() || row == m_hot) return;
    m_hot = row;
    UpdateControl(1, 0);
}

int RowList::RowForKey(unsigned vk, int from) const {
    const int count = RowCount();
    if (count == 0) return -1;
    // A page is one row fewer than fit in the control, and at least 1. A 100-high control with
    // 20-high rows gives 4.
    const int page = std::max(GetRect().Height() / m_rowHeight - 1, 1);
    int row = from;
    switch (vk) {
        case Vk::Up:
            // With no current row (from is -1), Up starts at the last row, Down at row 0 and Next
            // at the row numbered page.
            row = from < 0 ? count - 1 : from - 1;
            break;
        case Vk::Down:
            row = from + 1;
            break;
        case Vk::Home:
            row = 0;
            break;
        case Vk::End:
            row = count - 1;
            break;
        case Vk::Prior:
            row = from - page;
            break;
        case Vk::Next:
            row = from < 0 ? page : from + page;
            break;
        default:
            return -1;
    }
    // The result is always clamped to an existing row, so Prior near the top lands on row 0.
    return std::clamp(row, 0, count - 1);
}

void RowList::DrawRowText(Canvas& canvas, const CRect& box, const CString& text, Argb colour,
                          TextAlign align) {
    if (text.empty() || box.Width() <= 0) return;
    // All rows share one layout, so font, width, alignment and text are set again for each row.
    m_rowLayout.SetFont(GetFont());
    m_rowLayout.SetWidth(box.Width());
    m_rowLayout.SetAlign(align);
    m_rowLayout.SetText(text);
    const CPoint size = m_rowLayout.Size();
    canvas.DrawText(m_rowLayout, box.left, box.top + (box.Height() - size.y) / 2, colour);
}

}  // namespace Orv
