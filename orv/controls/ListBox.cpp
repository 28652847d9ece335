/*
 * A list of text rows, each with an optional icon index and a long data value, built on RowList,
 * which supplies row geometry, scrolling, hot tracking and key mapping. ListBoxBase keeps
 * m_entries and the selected index m_selected, and moves the selection with its entry across
 * inserts, deletes and swaps. After a structural change it calls RowsChanged and then
 * OnItemsChanged. MListBox sends NOTIFY_BUTTONDOWN on press, while DListBox sends NOTIFY_CLICK on
 * release over a row; both send NOTIFY_ITEM_RCLICK with the row on right release. The two also
 * draw rows differently.
 */
#include "orv/ListBox.h"

#include <algorithm>
#include <utility>

#include "orv/Canvas.h"
#include "orv/ImageList.h"
#include "orv/MScroll.h"
#include "orv/Manager.h"
#include "orv/Messages.h"
#include "orv/Notify.h"

namespace Orv {

namespace {

constexpr Argb kRingColour = 0xFFFFFFFF;
constexpr Argb kListFill = 0xFF15171C;
constexpr Argb kListEdge = 0xFF262A33;

}  // namespace

// Hover and selection colours both start as the manager's accent colour.
ListBoxBase::ListBoxBase(MObject* parent, unsigned id, CRect rect, int visible, int enabled, int rowHeight)
    : RowList(parent, id, rect, visible, enabled, rowHeight, 10),
      m_hoverColour(Manager::GetSelectColor()),
      m_selectColour(Manager::GetSelectColor()) {}

int ListBoxBase::AddString(const wchar_t* text, int image) {
    return InsertString(-1, text, image, 0);
}

int ListBoxBase::AddString(const wchar_t* text, long data, int image) {
    return InsertString(-1, text, image, data);
}

int ListBoxBase::InsertString(int index, const wchar_t* text, int image, long data) {
    const int count = GetItemCount();
    // -1 and count both append, and anything outside -1 to count is refused. Example with 3
    // entries: index 3 appends, index 4 returns -1.
    if (index < -1 || index > count) return -1;
    if (index == -1) index = count;
    m_entries.insert(m_entries.begin() + index, ListEntry{text ? text : L"", image, data});
    // The selection follows its entry. Example: with row 2 selected, inserting at 1 selects 3,
    // while inserting at 3 leaves 2. A selection of -1 never moves.
    if (m_selected >= index) ++m_selected;
    // The hot row is dropped when it is at or after the insert point, because a different entry
    // now sits under it.
    if (GetHotItem() >= index) SetHot(-1);
    RowsChanged();
    OnItemsChanged();
    return GetItemCount() - 1;
}

int ListBoxBase::SetItemData(int index, long data) {
    if (!Valid(index)) return 0;
    m_entries[std::size_t(index)].data = data;
    OnItemsChanged();
    return 1;
}

long ListBoxBase::GetItemData(int index) const {
    // An invalid index reads as 0, the same as an entry that stores 0.
    return Valid(index) ? Entry(index).data : 0;
}

int ListBoxBase::ModifyItemString(int index, const wchar_t* text) {
    if (!Valid(index)) return 0;
    m_entries[std::size_t(index)].text = text ? text : L"";
    UpdateControl(1, 0);
    OnItemsChanged();
    return 1;
}

// Whole-text exact match; the first match wins and a null text finds nothing.
int ListBoxBase::FindString(const wchar_t* text) const {
    if (!text) return -1;
    for (int i = 0; i < GetItemCount(); ++i)
        if (Entry(i).text == text) return i;
    return -1;
}

int ListBoxBase::FindItemData(long data) const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (Entry(i).data == data) return i;
    return -1;
}

// Returns 0 and leaves the selection unchanged when no entry carries the data.
int ListBoxBase::SetCurData(long data) {
    const int index = FindItemData(data);
    return index < 0 ? 0 : SetCurSel(index);
}

long ListBoxBase::GetCurData() const {
    return GetItemData(m_selected);
}

int ListBoxBase::SetCurSel(int index) {
    // -1 is accepted and clears the selection.
    if (index != -1 && !Valid(index)) return 0;
    Select(index);
    EnsureVisible(index);
    return 1;
}

// Returns whether the selection changed, so callers send notices only on a real change.
bool ListBoxBase::Select(int index) {
    if (index == m_selected) return false;
    m_selected = index;
    UpdateControl(1, 0);
    OnSelectionChanged();
    return true;
}

int ListBoxBase::DeleteItem(int index) {
    if (!Valid(index)) return 0;
    m_entries.erase(m_entries.begin() + index);
    // Deleting the selected row clears the selection, and deleting a row above it shifts it up.
    // Example: selected 4, delete 2, now selected 3.
    if (m_selected == index)
        m_selected = -1;
    else if (m_selected > index)
        --m_selected;
    SetHot(-1);
    RowsChanged();
    OnItemsChanged();
    return 1;
}

int ListBoxBase::DeleteAllItems() {
    m_entries.clear();
    m_selected = -1;
    // Scrolls back to the top before the rows are recounted.
    GetScrollVertical()->SetScrollCurrentPos(0);
    RowsChanged();
    OnItemsChanged();
    return 1;
}

CString ListBoxBase::GetItemText(int index) const {
    return Valid(index) ? Entry(index).text : CString();
}

void ListBoxBase::SetImageList(MImageList* images) {
    m_images = images;
    UpdateControl(1, 0);
}

int ListBoxBase::SwapItem(int first, int second) {
    if (!Valid(first) || !Valid(second) || first == second) return 0;
    std::swap(m_entries[std::size_t(first)], m_entries[std::size_t(second)]);
    // The selection stays with its entry after the swap.
    if (m_selected == first)
        m_selected = second;
    else if (m_selected == second)
        m_selected = first;
    UpdateControl(1, 0);
    OnItemsChanged();
    return 1;
}

// Tests only the rows area, not the control's whole rect.
int ListBoxBase::PtInRows(CPoint point) const {
    return IsVisible() && GetRowsRect().PtInRect(point) ? 1 : 0;
}

int ListBoxBase::OnControlMouseMove(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    TrackHot(point);
    return GetRect().PtInRect(point) ? 1 : 0;
}

int ListBoxBase::OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) {
    if (!IsEnabled() || !(IsFocused() || IsFocusControl()) || modifiers != 0)
        return RowList::OnControlKeyDown(vk, repeat, modifiers);
    // The key is handled here only with no modifier, while enabled and focused. RowForKey maps it
    // to a target row from the current selection, and a negative result leaves the key to RowList.
    const int row = RowForKey(vk, m_selected);
    if (row < 0) return RowList::OnControlKeyDown(vk, repeat, modifiers);
    EnsureVisible(row);
    // Notifies only on a change, so Home on the first row sends nothing.
    if (Select(row)) NotifyKeySelection();
    return 1;
}

void ListBoxBase::DrawControl(Canvas& canvas, CRect) {
    const CRect list = GetRowsRect();
    // A well under the rows, so an empty or short list still reads as a list on the page.
    canvas.FillRect(GetRect(), kListFill);
    // The clip keeps partly visible rows from painting over the edge.
    canvas.PushClip(list);
    const RowSpan rows = GetVisibleRows();
    for (int row = rows.first; row <= rows.last; ++row) DrawRow(canvas, row, GetRowRect(row));
    canvas.PopClip();
    const CRect r = GetRect();
    // The half-pixel offset centres the 1-pixel line on the pixel grid.
    canvas.StrokeRect(RectF(r.left + 0.5, r.top + 0.5, r.Width() - 1, r.Height() - 1), kListEdge, 1);
    // The focus ring traces the rows area, inside the outer edge.
    if (ShowsFocusRing())
        canvas.StrokeRect(RectF(list.left + 0.5, list.top + 0.5, list.Width() - 1, list.Height() - 1),
                          kRingColour, 1);
}

MListBox::MListBox(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : ListBoxBase(parent, id, rect, visible, enabled, kRowHeight) {
    SetTextColor(0xFEFFFFFF);
}

const wchar_t* MListBox::GetClassNameW() {
    return L"MListBox";
}

LResult MListBox::OnBaseMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) {
    // Read before the base handles the message. The forward to the parent is skipped if the list
    // was removed during handling.
    const bool fromBar = id == kVerticalBarId && GetScrollVertical()->IsChangeing();
    const LResult result = MPanel::OnBaseMessage(id, code, wParam, lParam);
    // The parent hears the bar too, to follow the list's scrolling.
    if (fromBar && !IsRemoved()) return MPanel::OnMessage(id, code, wParam, lParam);
    return result;
}

int MListBox::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
    TrackHot(point);
    const int hot = GetHotItem();
    // A press below the last row has hot -1, so it clears the selection and the notice carries -1.
    Select(hot);
    SendMessageW(NOTIFY_BUTTONDOWN, WParam(hot));
    return 1;
}

int MListBox::OnControlRButtonUp(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
    TrackHot(point);
    const int hot = GetHotItem();
    Select(hot);
    // The right release always selects, but it notifies only over a row.
    if (hot >= 0) SendMessageW(NOTIFY_ITEM_RCLICK, WParam(hot));
    return 1;
}

void MListBox::NotifyKeySelection() {
    SendMessageW(NOTIFY_BUTTONDOWN, WParam(GetCurSel()));
}

void MListBox::DrawRow(Canvas& canvas, int row, const CRect& box) {
    if (row == GetCurSel())
        canvas.FillRect(box, m_selectColour);
    else if (row == GetHotItem())
        canvas.FillRect(box, (m_hoverColour & 0x00FFFFFF) | 0x59000000);
    int textLeft = box.left + 5;
    if (MImageList* images = Images()) {
        const CPoint icon = images->GetIconSize();
        // The icon is centred in a kIconColumn-wide column 5 px in, and the text starts after that
        // column.
        const int x = box.left + (kIconColumn - icon.x) / 2 + 5;
        const int y = box.top + (box.Height() - icon.y) / 2;
        images->DrawItemIcon(canvas, CRect(x, y, x + icon.x, y + icon.y), Entry(row).image);
        textLeft = box.left + kIconColumn + 5;
    }
    DrawRowText(canvas, CRect(textLeft, box.top, box.right - 5, box.bottom), Entry(row).text, GetTextColor(),
                TextAlign::Left);
}

DListBox::DListBox(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : ListBoxBase(parent, id, rect, visible, enabled, kRowHeight) {}

const wchar_t* DListBox::GetClassNameW() {
    return L"DListBox";
}

int DListBox::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    const int row = RowAtPoint(point);
    // The press selects but sends nothing; the notice waits for the release over a row.
    if (row >= 0) Select(row);
    return GetRect().PtInRect(point) ? 1 : 0;
}

int DListBox::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    const int row = RowAtPoint(point);
    // A release off the rows neither selects nor notifies.
    if (row < 0) return 0;
    Select(row);
    SendMessageW(NOTIFY_CLICK);
    return 1;
}

int DListBox::OnControlRButtonDown(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    const int row = RowAtPoint(point);
    if (row >= 0) Select(row);
    return row >= 0 ? 1 : 0;
}

int DListBox::OnControlRButtonUp(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
    TrackHot(point);
    const int hot = GetHotItem();
    // Inside the list but over no row: the release counts as handled without a notice.
    if (hot < 0) return 1;
    Select(hot);
    SendMessageW(NOTIFY_ITEM_RCLICK, WParam(hot));
    return 1;
}

int DListBox::SetImage(const wchar_t* file, int) {
    m_image = file ? file : L"";
    return 1;
}

int DListBox::SetEditImage(const wchar_t* file, int) {
    m_editImage = file ? file : L"";
    return 1;
}

void DListBox::NotifyKeySelection() {
    SendMessageW(NOTIFY_CLICK);
}

void DListBox::DrawRow(Canvas& canvas, int row, const CRect& box) {
    Argb text = GetTextColor();
    if (row == GetCurSel()) {
        // The selected fill is inset 1 px on each side and its text turns white; the hot row gets
        // a 2-pixel outline instead.
        canvas.FillRect(CRect(box.left + 1, box.top, box.right - 1, box.bottom), m_selectColour);
        text = 0xFFFFFFFF;
    } else if (row == GetHotItem()) {
        canvas.StrokeRect(RectF(box.left + 2, box.top + 1, box.Width() - 3, box.Height() - 3), m_hoverColour,
                          2);
    }
    DrawRowText(canvas, CRect(box.left + 4, box.top, box.right - 4, box.bottom), Entry(row).text, text,
                TextAlign::Center);
}

}  // namespace Orv
