/*
 * The drop-down list of a combo box. Its entries (text, icon, colour, data) live in m_entries and
 * are drawn as rows through the RowList base, which supplies hot-row tracking, scrolling and row
 * geometry. m_chosen marks the current entry in the theme colour. A row is chosen by pressing and
 * releasing on it, or by Return on the hot row, and Choose then sends NOTIFY_CLICK carrying the
 * row and kChoiceTag. Other keys only move the hot row through RowForKey, starting from the chosen
 * row when none is hot. Each change to the entries calls RowsChanged so the base can recount its
 * rows.
 */
#include "orv/ComboBoxList.h"

#include "orv/Canvas.h"
#include "orv/Manager.h"
#include "orv/Messages.h"
#include "orv/Notify.h"

namespace Orv {

namespace {

constexpr Argb kRowColour = 0xFF2A2B31;
// The row under the pointer is lifted, not coloured: the theme colour marks the current entry alone, so
// the two never look alike.
constexpr Argb kHotRowColour = 0xFF3C3E48;
constexpr Argb kMarkedTextColour = 0xFFFFFFFF;

// Maps the alignment code: 1 centres, 2 right-aligns, and any other value, 0 included,
// left-aligns.
TextAlign AlignOf(int horizontal) {
    return horizontal == 1 ? TextAlign::Center : horizontal == 2 ? TextAlign::Right : TextAlign::Left;
}

}  // namespace

CComboBoxList::CComboBoxList(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : RowList(parent, id, rect, visible, enabled, kRowHeight, 6) {
    SetTabStop(0);
}

const wchar_t* CComboBoxList::GetClassNameW() {
    return L"CComboBoxList";
}

int CComboBoxList::AddItem(const wchar_t* text, long data, const wchar_t* icon, Argb colour) {
    // A null text or icon is stored as an empty string, so no entry ever holds a null.
    m_entries.push_back(ComboEntry{text ? text : L"", icon ? icon : L"", colour, data});
    RowsChanged();
    return GetItemCount() - 1;
}

int CComboBoxList::DelAllItems() {
    m_entries.clear();
    // m_chosen and m_pressedRow are reset because they index entries that no longer exist.
    m_chosen = -1;
    m_pressedRow = -1;
    RowsChanged();
    return 1;
}

void CComboBoxList::SetTextColor(Argb colour) {
    RowList::SetTextColor(colour);
    UpdateControl(1, 0);
}

void CComboBoxList::SetAlignment(int horizontal, int) {
    m_align = horizontal;
    UpdateControl(1, 0);
}

void CComboBoxList::DrawControl(Canvas& canvas, CRect) {
    const CRect list = GetRowsRect();
    canvas.PushClip(list);
    const RowSpan rows = GetVisibleRows();
    const Argb accent = Manager::GetSelectColor();
    for (int row = rows.first; row <= rows.last; ++row) {
        const CRect box = GetRowRect(row);
        const bool chosen = row == m_chosen;
        const bool hot = row == GetHotItem();
        // Chosen wins over hot: a row that is both chosen and under the pointer is filled with the
        // accent.
        canvas.FillRect(box, chosen ? accent : hot ? kHotRowColour : kRowColour);
        const CString& text = m_entries[std::size_t(row)].text;
        DrawRowText(canvas, CRect(box.left + 10, box.top, box.right - 10, box.bottom), text,
                    chosen || hot ? kMarkedTextColour : GetTextColor(), AlignOf(m_align));
    }
    canvas.PopClip();
}

int CComboBoxList::OnControlMouseMove(unsigned, CPoint point) {
    TrackHot(point);
    return GetRect().PtInRect(point) ? 1 : 0;
}

int CComboBoxList::OnControlLButtonDown(unsigned, CPoint point) {
    TrackHot(point);
    // The press already makes the row current, so the accent follows the press before release; a
    // negative hot item (no row under the pointer) leaves m_chosen as it was.
    m_pressedRow = GetHotItem();
    if (m_pressedRow >= 0) {
        m_chosen = m_pressedRow;
        UpdateControl(1, 0);
    }
    return 1;
}

int CComboBoxList::OnControlLButtonUp(unsigned, CPoint point) {
    const int pressed = m_pressedRow;
    m_pressedRow = -1;
    // A press that began on a row and ends on the same row chooses it; dragging off cancels.
    if (pressed < 0 || RowAtPoint(point) != pressed) return 1;
    Choose(pressed);
    return 1;
}

void CComboBoxList::MarkCurrent(int row) {
    if (row < 0 || row >= GetItemCount()) return;
    m_chosen = row;
    EnsureVisible(row);
    UpdateControl(1, 0);
}

int CComboBoxList::OnListKey(unsigned vk) {
    if (vk == Vk::Return) {
        // Return with no hot row is reported unhandled and left to the caller.
        if (GetHotItem() < 0) return 0;
        Choose(GetHotItem());
        return 1;
    }
    // For example, with no hot row and m_chosen 3, the key steps from row 3; a negative result
    // means the key moves nothing and is reported unhandled.
    const int row = RowForKey(vk, GetHotItem() >= 0 ? GetHotItem() : m_chosen);
    if (row < 0) return 0;
    EnsureVisible(row);
    SetHot(row);
    return 1;
}

void CComboBoxList::Choose(int row) {
    m_chosen = row;
    // Told last: the popup closes from this notification.
    SendMessageW(NOTIFY_CLICK, WParam(row), LParam(kChoiceTag));
}

}  // namespace Orv
