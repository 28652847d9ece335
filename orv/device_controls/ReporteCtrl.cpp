/*
 * A horizontal row of items, each holding text, a value and a colour, laid out at a fixed pitch
 * from the left. Hover, selection and press are kept as item indexes, and each is -1 when it names
 * none. A click needs a press on some item and a release over any item, and it selects the item
 * under the release. One text layout, single line, centred and ellipsised, is reset and reused for
 * each item as it is drawn, and drawing stops at the first item past the right edge.
 */
#include "orv/ReporteCtrl.h"

#include <algorithm>
#include <cstdint>

#include "orv/Canvas.h"
#include "orv/Manager.h"

namespace Orv {

namespace {

constexpr Argb kItemFill = 0xFF22252D;

}  // namespace

ReporteCtrl::ReporteCtrl(MObject* parent, unsigned id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible, 1) {
    // The layout is shared by every item; DrawControl resets its font, width and text for each.
    m_layout.SetWrap(TextWrap::SingleLineEllipsis);
    m_layout.SetAlign(TextAlign::Center);
}

const wchar_t* ReporteCtrl::GetClassNameW() {
    return L"ReporteCtrl";
}

int ReporteCtrl::AddItem(const CString& text, int value, int colour) {
    m_items.push_back(ReportItem{text, value, colour});
    UpdateControl(1, 0);
    // Returns the new item's index.
    return GetItemCount() - 1;
}

int ReporteCtrl::DeleteAllItems() {
    m_items.clear();
    // All three indexes are reset so none points at a removed item.
    m_hover = -1;
    m_selected = -1;
    m_pressed = -1;
    UpdateControl(1, 0);
    return 1;
}

void ReporteCtrl::Select(int index) {
    if (index == m_selected) return;
    m_selected = index;
    UpdateControl(1, 0);
}

void ReporteCtrl::SetSelectItem(int index) {
    // -1 clears the selection; any other out-of-range index is ignored.
    if (index != -1 && (index < 0 || index >= GetItemCount())) return;
    Select(index);
}

void ReporteCtrl::SetSelectItemValue(int value) {
    // The first item with the value is selected; no match leaves the selection as it is.
    for (int i = 0; i < GetItemCount(); ++i) {
        if (m_items[std::size_t(i)].value != value) continue;
        Select(i);
        return;
    }
}

int ReporteCtrl::GetItemKeyValue(int index) const {
    // Out of range gives 0; the next method gives an empty string in that case.
    return index >= 0 && index < GetItemCount() ? m_items[std::size_t(index)].value : 0;
}

CString ReporteCtrl::GetItemKeyName(int index) const {
    return index >= 0 && index < GetItemCount() ? m_items[std::size_t(index)].text : CString();
}

int ReporteCtrl::SetItemText(int index, const CString& text) {
    if (index < 0 || index >= GetItemCount()) return 0;
    m_items[std::size_t(index)].text = text;
    UpdateControl(1, 0);
    return 1;
}

CRect ReporteCtrl::GetItemRect(int index) const {
    if (index < 0 || index >= GetItemCount()) return {};
    const CRect r = GetRect();
    // Item i starts at r.left+kItemLeft+i*kItemPitch, computed in 64 bits. Past the int range the
    // rect is empty. Otherwise it runs from x-1 to x+99 over the full height.
    const std::int64_t x = std::int64_t(r.left) + kItemLeft + std::int64_t(index) * kItemPitch;
    if (x > INT32_MAX - kItemPitch) return {};
    return CRect(int(x) - 1, r.top, int(x) + 99, r.bottom);
}

int ReporteCtrl::ItemAt(CPoint point) const {
    if (!GetRect().PtInRect(point)) return -1;
    // Gives the first item whose rect holds the point, or -1 outside the control or between items.
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemRect(i).PtInRect(point)) return i;
    return -1;
}

int ReporteCtrl::OnControlMouseMove(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    const int hover = ItemAt(point);
    if (hover != m_hover) {
        m_hover = hover;
        UpdateControl(1, 0);
    }
    return GetRect().PtInRect(point) ? 1 : 0;
}

int ReporteCtrl::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
    const int index = ItemAt(point);
    m_pressed = index;
    // A press between items is still taken but records -1, so its release clicks nothing.
    if (index < 0) return 1;
    Select(index);
    SendMessageW(NOTIFY_BUTTONDOWN, WParam(index));
    return 1;
}

int ReporteCtrl::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    const int pressed = m_pressed;
    m_pressed = -1;
    const int index = ItemAt(point);
    // The released item may differ from the pressed one; it is the one selected and reported.
    if (index < 0 || pressed < 0) return 0;
    Select(index);
    SendMessageW(NOTIFY_CLICK, WParam(index));
    return 1;
}

void ReporteCtrl::SetControlRect(CRect rect) {
    MPanel::SetControlRect(rect);
    // Hover is dropped because the item positions move with the rect.
    m_hover = -1;
}

void ReporteCtrl::DrawRectange(Canvas& canvas, double x, double y, double w, double h, double r,
                               Argb colour) {
    // Nothing is drawn for an empty size; the radius is capped at half the width and half the
    // height, and the stroke is 2 wide.
    if (w <= 0 || h <= 0) return;
    canvas.StrokeRoundRect(RectF(x, y, w, h), std::min({r, w / 2, h / 2}), colour, 2);
}

void ReporteCtrl::DrawControl(Canvas& canvas, CRect) {
    const CRect r = GetRect();
    if (r.IsRectEmpty()) return;
    const Argb accent = Manager::GetSelectColor();
    canvas.PushClip(r);
    m_layout.SetFont(GetFont());
    for (int i = 0; i < GetItemCount(); ++i) {
        const CRect hit = GetItemRect(i);
        // Items are laid out in order, so the first one starting at or past the right edge ends
        // the loop.
        if (hit.left >= r.right) break;
        const double x = hit.left + 1;
        const double h = r.Height() - 2;
        const double radius = std::min(10.0, h / 2);
        canvas.FillRoundRect(RectF(x, r.top + 1, kItemWidth, h), radius, kItemFill);
        const bool lit = i == m_selected || i == m_hover;
        // The selected item gets an accent tint with its alpha replaced. The outline takes the
        // accent when the item is lit and the fill colour otherwise.
        if (i == m_selected)
            canvas.FillRoundRect(RectF(x, r.top + 1, kItemWidth, h), radius,
                                 (accent & 0x00FFFFFF) | 0x30000000);
        DrawRectange(canvas, x + 1, r.top + 2, kItemWidth - 2, h - 2, radius, lit ? accent : kItemFill);
        // The text gets 4 pixels of inset on each side and is centred vertically by the layout's
        // measured height.
        m_layout.SetWidth(kItemWidth - 8);
        m_layout.SetText(m_items[std::size_t(i)].text);
        const CPoint size = m_layout.Size();
        canvas.DrawText(m_layout, x + 4, r.top + (r.Height() - size.y) / 2, GetTextColor());
    }
    canvas.PopClip();
}

}  // namespace Orv
