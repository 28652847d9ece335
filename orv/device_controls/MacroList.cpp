/*
 * Implements a list of macro names with an optional icon strip at each row's right edge and an
 * in-place rename field. F2 or ShowEdit opens the field over the selected row. Selecting another
 * row, hiding the control or the field's end notice commits through HideEdit, which writes the
 * text and tells the page. Item changes or turning rename off cancel through CancelEdit. A press
 * and release on the same row selects it and sends NOTIFY_SELECT on the icon, or NOTIFY_CLICK
 * elsewhere.
 */
#include "orv/MacroList.h"

#include <algorithm>

#include "device_controls/RowEdit.h"
#include "orv/Canvas.h"
#include "orv/ControlHost.h"
#include "orv/Manager.h"
#include "orv/Messages.h"
#include "orv/Notify.h"
#include "orv/RowGeometry.h"

namespace Orv {

namespace {

constexpr Argb kRowLine = 0xFF23252C;
constexpr Argb kHotFill = 0xFF23252D;
constexpr int kIconMargin = 10;
constexpr unsigned kF2 = Vk::F1 + 1;

}  // namespace

MacroList::MacroList(MObject* parent, unsigned id, CRect rect, int visible)
    : ListBoxBase(parent, id, rect, visible, 1, kRowHeight), m_edit(std::make_unique<RowEdit>(*this)) {}

MacroList::~MacroList() = default;

const wchar_t* MacroList::GetClassNameW() {
    return L"MacroList";
}

int MacroList::SetEditImage(const wchar_t* file, int frames) {
    const Bitmap* image = GetManager() && file ? GetManager()->LoadSkinImage(file) : nullptr;
    // A strip narrower than its frames would cut frames of no width: treat it as missing.
    if (!image || image->IsNull() || frames <= 0 || image->Width() < frames) {
        m_icon = nullptr;
        UpdateControl(1, 0);
        return 0;
    }
    m_icon = image;
    m_iconFrames = frames;
    UpdateControl(1, 0);
    return 1;
}

CRect MacroList::GetIconRect(int row) const {
    const CRect box = GetRowRect(row);
    if (!m_icon || box.IsRectEmpty()) return {};
    // E.g. a 48 x 20 strip with 3 frames on a 40-high row ending at 300 gives x 274 to 290 and y
    // box.top + 10 to box.top + 30.
    const int w = m_icon->Width() / m_iconFrames;
    const int h = std::min(m_icon->Height(), box.Height());
    const int top = box.top + (box.Height() - h) / 2;
    return CRect(box.right - kIconMargin - w, top, box.right - kIconMargin, top + h);
}

CRect MacroList::TextBox(int row) const {
    const CRect box = GetRowRect(row);
    if (box.IsRectEmpty()) return {};
    // The field starts 6 pixels left of the drawn text and keeps at least kTextLeft of width, so
    // its right edge never passes its left.
    return CRect(box.left + kTextLeft - 6, box.top + 4,
                 std::max(box.left + kTextLeft, box.right - kTextRightGap), box.bottom - 4);
}

void MacroList::EnableRename(int on) {
    m_rename = on ? 1 : 0;
    if (!m_rename) CancelEdit();
}

int MacroList::IsEditing() const {
    return m_edit->IsEditing() ? 1 : 0;
}

int MacroList::GetEditRow() const {
    return m_edit->Row();
}

int MacroList::ShowEdit() {
    const int row = GetCurSel();
    if (!m_rename || !IsVisible() || !Valid(row)) return 0;
    EnsureVisible(row);
    return m_edit->Show(row, TextBox(row), GetItemText(row)) ? 1 : 0;
}

void MacroList::HideEdit(int force) {
    if (!m_edit->IsEditing()) return;
    // Unless forced, a selection change that lands on the row being edited leaves the field open.
    if (m_edit->Row() == GetCurSel() && !force) return;
    const CString text = m_edit->Text();
    // The edit is over before the row changes, so the change below does not cancel it.
    const int row = m_edit->End();
    UpdateControl(1, 0);
    // Unchanged text, or a row that no longer exists, ends the edit with no write and no notice.
    if (!Valid(row) || text == GetItemText(row)) return;
    ModifyItemString(row, text.c_str());
    SendMessageW(NOTIFY_EDIT_END, 0, LParam(row));
}

void MacroList::CancelEdit() {
    // The field's text is dropped, not written; the repaint happens only when End reports a row.
    if (m_edit->End() >= 0) UpdateControl(1, 0);
}

void MacroList::OnItemsChanged() {
    // Row indexes may now name other items, so the pending press and any open edit are dropped.
    m_pressedRow = -1;
    CancelEdit();
}

void MacroList::OnSelectionChanged() {
    HideEdit(0);
}

LResult MacroList::OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) {
    if (!m_edit->IsField(id)) return ListBoxBase::OnMessage(id, code, wParam, lParam);
    // The field's own notices stay here: the page hears of a rename only when it is taken over.
    if (code == NOTIFY_EDIT_END) HideEdit(1);
    return 0;
}

void MacroList::SetControlVisible(int visible) {
    ListBoxBase::SetControlVisible(visible);
    if (!visible) HideEdit(1);
}

void MacroList::SetControlRect(CRect rect) {
    ListBoxBase::SetControlRect(rect);
    // The field follows its row when the list moves or scrolls.
    if (m_edit->IsEditing()) m_edit->Move(TextBox(m_edit->Row()));
}

int MacroList::OnControlScroll(int delta, unsigned direction, CPoint point) {
    const int used = ListBoxBase::OnControlScroll(delta, direction, point);
    if (m_edit->IsEditing()) m_edit->Move(TextBox(m_edit->Row()));
    return used;
}

int MacroList::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
    TrackHot(point);
    m_pressedRow = RowAtPoint(point);
    SendMessageW(NOTIFY_BUTTONDOWN, WParam(GetCurSel()));
    return 1;
}

int MacroList::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    const int pressed = m_pressedRow;
    m_pressedRow = -1;
    const int row = RowAtPoint(point);
    // Press and release must hit the same row; a drag across rows does nothing.
    if (row < 0 || row != pressed) return 0;
    // Read before Select, which can repaint or move rows.
    const bool onIcon = GetIconRect(row).PtInRect(point);
    DispatchScope scope;
    Select(row);
    // Select can run handlers that remove this control; nothing more is sent then.
    if (IsRemoved()) return 1;
    SendMessageW(onIcon ? NOTIFY_SELECT : NOTIFY_CLICK);
    return 1;
}

int MacroList::OnControlRButtonUp(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
    DispatchScope scope;
    TrackHot(point);
    const int hot = GetHotItem();
    // A right click first selects the row under the pointer and then reports that same row.
    Select(hot);
    if (IsRemoved()) return 1;
    SendMessageW(NOTIFY_ITEM_RCLICK, WParam(hot));
    return 1;
}

int MacroList::OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) {
    if (vk == kF2 && modifiers == 0 && IsEnabled() && (IsFocused() || IsFocusControl()) &&
        !m_edit->IsEditing())
        return ShowEdit();
    return ListBoxBase::OnControlKeyDown(vk, repeat, modifiers);
}

void MacroList::NotifyKeySelection() {
    // Keyboard moves are reported as clicks, the same way a mouse selection is.
    SendMessageW(NOTIFY_CLICK);
}

void MacroList::DrawControl(Canvas& canvas, CRect) {
    const CRect list = GetRowsRect();
    canvas.PushClip(list);
    const RowSpan rows = GetVisibleRows();
    for (int row = rows.first; row <= rows.last; ++row) DrawRow(canvas, row, GetRowRect(row));
    canvas.PopClip();
}

void MacroList::DrawRow(Canvas& canvas, int row, const CRect& box) {
    const bool selected = row == GetCurSel();
    const bool lit = selected || row == GetHotItem() || row == m_edit->Row();
    // The row less its last pixel line, which stays a separator between rows.
    const RectF fill(box.left + 2, box.top + 2, box.Width() - 4, box.Height() - 5);
    if (selected) {
        // The select colour with alpha 0x38 tints the row; the solid bar beside it uses the full
        // colour.
        canvas.FillRoundRect(fill, 6, (m_selectColour & 0x00FFFFFF) | 0x38000000);
        canvas.FillRect(RectF(box.left + 2, box.top + 9, 3, box.Height() - 19), m_selectColour);
    } else if (lit) {
        canvas.FillRoundRect(fill, 6, kHotFill);
    }
    canvas.FillRect(RectF(box.left + 8, box.bottom - 1, box.Width() - 16, 1), kRowLine);
    const CRect icon = GetIconRect(row);
    if (!icon.IsRectEmpty()) {
        const int w = icon.Width();
        // Selected rows use frame 2, or the last frame when there are fewer; a 2-frame strip gives
        // frame 1.
        const int frame = selected ? std::min(2, m_iconFrames - 1) : 0;
        canvas.DrawBitmap(*m_icon, CRect(frame * w, 0, (frame + 1) * w, icon.Height()), RectF(icon));
    }
    if (row == m_edit->Row()) return;  // the field shows the text
    DrawRowText(canvas, CRect(box.left + kTextLeft, box.top, box.right - kTextRightGap, box.bottom),
                Entry(row).text, selected ? 0xFFFFFFFF : GetTextColor(), TextAlign::Left);
}

}  // namespace Orv
