/*
 * Implements a scrolling list of mouse keys: each row shows a name in the left half and a
 * description right-aligned in the right half, and carries a key value for lookup. Row layout,
 * scrolling and hot tracking come from RowList; the selection is kept here in m_selected. Presses
 * and releases select the row under the pointer and notify the page.
 */
#include "orv/MouseKeyCtrl.h"

#include <algorithm>
#include <cmath>

#include "orv/Canvas.h"
#include "orv/Manager.h"
#include "orv/Notify.h"

namespace Orv {

namespace {

constexpr Argb kDescColour = 0xFF8A90A0;

}  // namespace

MouseKeyCtrl::MouseKeyCtrl(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : RowList(parent, id, rect, visible, enabled, kRowHeight, 3) {}

const wchar_t* MouseKeyCtrl::GetClassNameW() {
    return L"MouseKeyCtrl";
}

int MouseKeyCtrl::AddItem(CString name, CString desc, int keyValue) {
    m_items.push_back(Item{std::move(name), std::move(desc), keyValue});
    RowsChanged();
    return GetItemCount() - 1;
}

int MouseKeyCtrl::DeleteAllItems() {
    m_items.clear();
    m_selected = -1;
    RowsChanged();
    return 1;
}

void MouseKeyCtrl::SetSelectItem(int index) {
    if ((index != -1 && !Valid(index)) || index == m_selected) return;
    m_selected = index;
    EnsureVisible(index);
    UpdateControl(1, 0);
}

int MouseKeyCtrl::GetItemKeyValue(int index) const {
    return Valid(index) ? m_items[std::size_t(index)].keyValue : 0;
}

CString MouseKeyCtrl::GetItemKeyName(int index) const {
    return Valid(index) ? m_items[std::size_t(index)].name : CString();
}

int MouseKeyCtrl::SetItemKeyDesc(int keyValue, CString desc) {
    // Only the first item with the key is changed; a miss leaves the control untouched.
    for (Item& item : m_items) {
        if (item.keyValue != keyValue) continue;
        item.desc = std::move(desc);
        UpdateControl(1, 0);
        return 1;
    }
    return 0;
}

void MouseKeyCtrl::SetItemText(int index, CString desc) {
    if (!Valid(index)) return;
    m_items[std::size_t(index)].desc = std::move(desc);
    UpdateControl(1, 0);
}

void MouseKeyCtrl::SetScaleValue(float scale) {
    if (!(scale > 0.0f) || !std::isfinite(scale)) return;
    // Rounded row height, never below 1, so a tiny scale still gives a usable row.
    SetItemHeight(std::max(1, int(std::lround(kRowHeight * scale))));
}

int MouseKeyCtrl::OnControlMouseMove(unsigned, CPoint point) {
    TrackHot(point);
    return GetRect().PtInRect(point) ? 1 : 0;
}

int MouseKeyCtrl::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
    // A press below the last row sets the selection to -1 and reports it.
    m_selected = RowAtPoint(point);
    UpdateControl(1, 0);
    SendMessageW(NOTIFY_BUTTONDOWN, WParam(m_selected));
    return 1;
}

int MouseKeyCtrl::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
    const int row = RowAtPoint(point);
    m_selected = row;
    UpdateControl(1, 0);
    // Only a release on a row sends a click.
    if (row >= 0) SendMessageW(NOTIFY_CLICK, WParam(row));
    return 1;
}

void MouseKeyCtrl::DrawControl(Canvas& canvas, CRect) {
    const CRect list = GetRowsRect();
    canvas.PushClip(list);
    const RowSpan rows = GetVisibleRows();
    const Argb accent = Manager::GetSelectColor();
    for (int row = rows.first; row <= rows.last; ++row) {
        const CRect box = GetRowRect(row);
        const bool selected = row == m_selected;
        if (selected)
            canvas.FillRect(box, accent);
        else if (row == GetHotItem())
            canvas.FillRect(box, 0xFF2A2B31);
        const Item& item = m_items[std::size_t(row)];
        // The name column ends 4 pixels before the middle; the description runs from the middle to
        // 8 pixels short of the right edge.
        const int half = box.Width() / 2;
        DrawRowText(canvas, CRect(box.left + 8, box.top, box.left + half - 4, box.bottom), item.name,
                    selected ? 0xFFFFFFFF : GetTextColor(), TextAlign::Left);
        DrawRowText(canvas, CRect(box.left + half, box.top, box.right - 8, box.bottom), item.desc,
                    selected ? 0xFFFFFFFF : kDescColour, TextAlign::Right);
    }
    canvas.PopClip();
}

}  // namespace Orv
