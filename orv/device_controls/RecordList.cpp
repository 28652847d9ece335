/*
 * A scrolling list of recorded rows, each holding text, type, value and stamp, built on RowList,
 * which supplies row geometry, hot tracking and scrolling. Each row is drawn with an optional icon
 * frame picked by its type and an optional "more" button. There are two selections: m_selected is
 * an index with an accent bar, while the stamp selection tints every row that shares
 * m_selectedStamp. Every change to the rows locks m_lock around m_rows, adjusts the selected index
 * so it keeps pointing at the same row, and ends in Changed. A RowEdit field edits the selected
 * row's text in place and reports its beginning and end as notices.
 */
#include "orv/RecordList.h"

#include <algorithm>
#include <iterator>

#include "device_controls/RowEdit.h"
#include "orv/Canvas.h"
#include "orv/ControlHost.h"
#include "orv/MScroll.h"
#include "orv/Manager.h"
#include "orv/Notify.h"
#include "orv/RowGeometry.h"

namespace Orv {

namespace {

constexpr Argb kRowLine = 0xFF23252C;
constexpr Argb kHotFill = 0xFF23252D;
constexpr Argb kDelayText = 0xFF8A90A0;
constexpr int kIconLeft = 12;
constexpr int kIconGap = 10;
constexpr int kMoreMargin = 10;

const Bitmap* LoadStrip(MControl& control, const wchar_t* file, int frames) {
    // Null when the list has no manager or no file name is given.
    const Bitmap* image = control.GetManager() && file ? control.GetManager()->LoadSkinImage(file) : nullptr;
    // A strip narrower than its frames would cut frames of no width: it counts as missing.
    if (!image || image->IsNull() || frames <= 0 || image->Width() < frames) return nullptr;
    return image;
}

}  // namespace

CRecordList::CRecordList(MObject* parent, unsigned id, CRect rect, int visible)
    : RowList(parent, id, rect, visible, 1, kRowHeight, 10), m_edit(std::make_unique<RowEdit>(*this)) {}

CRecordList::~CRecordList() = default;

const wchar_t* CRecordList::GetClassNameW() {
    return L"CRecordList";
}

int CRecordList::IconFrame(int type) {
    // Types 1..7 map to frames 0..6 and types 8..12 all share frame 7. Any other type gets -1,
    // meaning no icon; for example type 10 gives frame 7.
    if (type >= 1 && type <= 7) return type - 1;
    if (type >= 8 && type <= 12) return 7;
    return -1;
}

int CRecordList::SetImage(const wchar_t* file, int frames) {
    // A failed load drops any earlier strip and resets the frame count to 1. The call returns 1
    // only when the strip loaded.
    m_icons = LoadStrip(*this, file, frames);
    m_iconFrames = m_icons ? frames : 1;
    UpdateControl(1, 0);
    return m_icons ? 1 : 0;
}

int CRecordList::SetMoreImage(const wchar_t* file, int frames) {
    m_more = LoadStrip(*this, file, frames);
    m_moreFrames = m_more ? frames : 1;
    UpdateControl(1, 0);
    return m_more ? 1 : 0;
}

int CRecordList::SetItemImage(const wchar_t* file, int) {
    // Only the name is kept; the frame count is ignored.
    m_itemImage = file ? file : L"";
    return 1;
}

void CRecordList::Changed() {
    // After any change a row index may name another row. The press is therefore forgotten so a
    // later release cannot click the wrong row, and the edit is cancelled without a notice before
    // the hot row is reset and RowList is told.
    m_pressedRow = -1;
    CancelEdit();
    SetHot(-1);
    RowsChanged();
}

int CRecordList::AddString(const CString& text, int type, int value, int stamp) {
    return InsertString(-1, text, type, value, stamp);
}

int CRecordList::InsertString(int index, const CString& text, int type, int value, int stamp) {
    const int count = GetItemCount();
    // Valid indexes are -1 (append) and 0..count, where count also appends; any other index
    // returns -1 with no change.
    if (index < -1 || index > count) return -1;
    if (index == -1) index = count;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_rows.insert(m_rows.begin() + index, RecordItem{text, type, value, stamp});
    }
    // The selection moves along with its row. For example, with row 2 selected, an insert at 2
    // makes it 3. The stamp selection needs no adjustment.
    if (m_selected >= index) ++m_selected;
    Changed();
    return index;
}

int CRecordList::GetEventCount() const {
    // Counts every row whose type is not 1.
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const RecordItem& r) { return r.type != 1; }));
}

void CRecordList::Select(int index) {
    // A non-negative index must be in range: its row's stamp becomes the stamp selection, while -1
    // clears both selections. The redraw happens only when something changes.
    const bool stamp = index >= 0;
    const int value = stamp ? m_rows[std::size_t(index)].stamp : 0;
    if (index == m_selected && stamp == m_stampSelected && value == m_selectedStamp) return;
    m_selected = index;
    m_stampSelected = stamp;
    m_selectedStamp = value;
    UpdateControl(1, 0);
}

int CRecordList::SetCurSel(int index) {
    // -1 is accepted to clear the selection; any other index must be valid.
    if (index != -1 && !Valid(index)) return 0;
    Select(index);
    EnsureVisible(index);
    return 1;
}

int CRecordList::DeleteItem(int index) {
    if (!Valid(index)) return 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_rows.erase(m_rows.begin() + index);
    }
    // Deleting the selected row clears the index but keeps the stamp selection, so rows sharing
    // that stamp stay tinted.
    if (m_selected == index)
        m_selected = -1;
    else if (m_selected > index)
        --m_selected;
    Changed();
    return 1;
}

int CRecordList::DeleteAllItems() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_rows.clear();
    }
    m_selected = -1;
    m_stampSelected = false;
    GetScrollVertical()->SetScrollCurrentPos(0);
    Changed();
    return 1;
}

int CRecordList::MoveTop(int index) {
    if (!Valid(index)) return 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The row moves to the front and the rows above it shift down. For example, A B C with
        // MoveTop(2) becomes C A B, and a selected A at 0 becomes 1.
        std::rotate(m_rows.begin(), m_rows.begin() + index, m_rows.begin() + index + 1);
    }
    if (m_selected == index)
        m_selected = 0;
    else if (m_selected >= 0 && m_selected < index)
        ++m_selected;
    Changed();
    return 1;
}

int CRecordList::MoveBottom(int index) {
    if (!Valid(index)) return 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The row moves to the end and the rows after it shift up. For example, A B C with
        // MoveBottom(0) becomes B C A, and a selected C at 2 becomes 1.
        std::rotate(m_rows.begin() + index, m_rows.begin() + index + 1, m_rows.end());
    }
    if (m_selected == index)
        m_selected = GetItemCount() - 1;
    else if (m_selected > index)
        --m_selected;
    Changed();
    return 1;
}

int CRecordList::SwapItem(int first, int second) {
    // Both indexes must be valid and different; the selection follows its swapped row.
    if (!Valid(first) || !Valid(second) || first == second) return 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        std::swap(m_rows[std::size_t(first)], m_rows[std::size_t(second)]);
    }
    if (m_selected == first)
        m_selected = second;
    else if (m_selected == second)
        m_selected = first;
    Changed();
    return 1;
}

int CRecordList::GetRecrodTimeStamp(int index) const {
    // Gives 0 for an index out of range.
    return Valid(index) ? m_rows[std::size_t(index)].stamp : 0;
}

void CRecordList::SetTimeStampSelect(int stamp) {
    // Sets only the stamp selection; m_selected and its accent bar are left as they are.
    if (m_stampSelected && m_selectedStamp == stamp) return;
    m_stampSelected = true;
    m_selectedStamp = stamp;
    UpdateControl(1, 0);
}

int CRecordList::SetRecordInfo(int stamp, int type, const CString& text, int value) {
    // Updates every row matching both stamp and type and returns how many matched. Changed runs
    // only when at least one did.
    int changed = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (RecordItem& row : m_rows) {
            if (row.stamp != stamp || row.type != type) continue;
            row.text = text;
            row.value = value;
            ++changed;
        }
    }
    if (changed) Changed();
    return changed;
}

int CRecordList::SetRecordInfo(int index, const CString& text, int type, int value, int stamp) {
    if (!Valid(index)) return 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Replaces the whole row; if it is the selected row, the stamp selection follows the new
        // stamp.
        m_rows[std::size_t(index)] = RecordItem{text, type, value, stamp};
    }
    if (m_selected == index) {
        m_stampSelected = true;
        m_selectedStamp = stamp;
    }
    Changed();
    return 1;
}

int CRecordList::GetRecordInfo(int index, CString& text, int& type, int& value, int& stamp) const {
    if (!Valid(index)) return 0;
    const RecordItem& row = m_rows[std::size_t(index)];
    text = row.text;
    type = row.type;
    value = row.value;
    stamp = row.stamp;
    return 1;
}

int CRecordList::DeleteTimeStamp(int stamp) {
    std::size_t gone = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Every row with the stamp goes, and both selections are cleared even when none went.
        gone = std::erase_if(m_rows, [stamp](const RecordItem& r) { return r.stamp == stamp; });
    }
    m_selected = -1;
    m_stampSelected = false;
    Changed();
    return int(gone);
}

bool CRecordList::UpdateDelayTime(int value) {
    // The value goes into the stamp of the last row; an empty list returns false.
    if (m_rows.empty()) return false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_rows.back().stamp = value;
    }
    Changed();
    return true;
}

void CRecordList::UpdateTimeStamp(int type, int key, int value) {
    // Types 3 and 5 have partner types 2 and 4; other types have none. The walk runs from the last
    // row back: each row with this key and type gets the value, and the first row with the key and
    // the partner type gets it too and stops the walk. For example, rows (2,k),(3,k) with
    // UpdateTimeStamp(3,k,v) set both. Changed runs even when nothing matched.
    const int press = type == 3 ? 2 : type == 5 ? 4 : 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto row = m_rows.rbegin(); row != m_rows.rend(); ++row) {
            if (row->value != key) continue;
            if (row->type == type) {
                row->stamp = value;
            } else if (press && row->type == press) {
                row->stamp = value;
                break;
            }
        }
    }
    Changed();
}

std::vector<RecordItem> CRecordList::GetRecordItems() const {
    std::lock_guard<std::mutex> lock(m_lock);
    // Returns a copy taken under the lock.
    return m_rows;
}

void CRecordList::SetEditText(const CString& text) {
    // The text is also kept for when no field is showing.
    m_editText = text;
    if (m_edit->IsEditing()) m_edit->SetText(text);
}

CString CRecordList::GetEditText() const {
    // Gives the live field text during an edit, and otherwise the last text kept.
    return m_edit->IsEditing() ? m_edit->Text() : m_editText;
}

int CRecordList::IsEditing() const {
    return m_edit->IsEditing() ? 1 : 0;
}

int CRecordList::GetEditRow() const {
    return m_edit->Row();
}

CRect CRecordList::TextBox(int row) const {
    const CRect box = GetRowRect(row);
    if (box.IsRectEmpty()) return {};
    // The box is empty when the row has none. Its left edge sits past the icon column, or at
    // kTextLeft, then 6 to the left. For example, a 160-wide strip of 8 frames with box.left 0
    // gives 0+12+20+10-6=36. The right edge is at least 10 pixels past the left edge.
    const int left =
        (m_icons ? box.left + kIconLeft + m_icons->Width() / m_iconFrames + kIconGap : box.left + kTextLeft) -
        6;
    return CRect(left, box.top + 4, std::max(left + 10, box.right - kTextRightGap), box.bottom - 4);
}

int CRecordList::ShowEdit() {
    // The row is scrolled into view first so that TextBox is not empty, and the field is seeded
    // from the row's text. The begin notice goes out only once the field is showing.
    if (!IsVisible() || !Valid(m_selected)) return 0;
    EnsureVisible(m_selected);
    m_editText = m_rows[std::size_t(m_selected)].text;
    if (!m_edit->Show(m_selected, TextBox(m_selected), m_editText)) return 0;
    UpdateControl(1, 0);
    SendMessageW(NOTIFY_EDIT_BEGIN);
    return 1;
}

void CRecordList::HideEdit(int force) {
    // Without force, an edit over the still-selected row keeps running. The field's text is saved
    // before End hides it. The row itself is not rewritten here; its index goes out with the
    // notice.
    if (!m_edit->IsEditing()) return;
    if (m_edit->Row() == m_selected && !force) return;
    m_editText = m_edit->Text();
    const int row = m_edit->End();
    UpdateControl(1, 0);
    SendMessageW(NOTIFY_EDIT_END, 0, LParam(row));
}

void CRecordList::CancelEdit() {
    // Ends without saving text or sending a notice, and redraws only when an edit was running.
    if (m_edit->End() >= 0) UpdateControl(1, 0);
}

LResult CRecordList::OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) {
    // Notices from the field stop here; its end-of-edit notice forces the edit to end.
    if (!m_edit->IsField(id)) return RowList::OnMessage(id, code, wParam, lParam);
    if (code == NOTIFY_EDIT_END) HideEdit(1);
    return 0;
}

void CRecordList::SetControlVisible(int visible) {
    RowList::SetControlVisible(visible);
    // Hiding the list ends the edit with its notice.
    if (!visible) HideEdit(1);
}

void CRecordList::SetControlRect(CRect rect) {
    RowList::SetControlRect(rect);
    // The field follows its row when the bounds change; RowEdit hides it while the box is empty.
    if (m_edit->IsEditing()) m_edit->Move(TextBox(m_edit->Row()));
}

int CRecordList::OnControlScroll(int delta, unsigned direction, CPoint point) {
    const int used = RowList::OnControlScroll(delta, direction, point);
    // The field follows its row after a scroll too.
    if (m_edit->IsEditing()) m_edit->Move(TextBox(m_edit->Row()));
    return used;
}

CRect CRecordList::GetMoreRect(int row) const {
    const CRect box = GetRowRect(row);
    // The button is one frame wide, kMoreMargin in from the row's right edge, centred vertically
    // and no taller than the row. It is empty without a strip or a row box.
    if (!m_more || box.IsRectEmpty()) return {};
    const int w = m_more->Width() / m_moreFrames;
    const int h = std::min(m_more->Height(), box.Height());
    const int top = box.top + (box.Height() - h) / 2;
    return CRect(box.right - kMoreMargin - w, top, box.right - kMoreMargin, top + h);
}

int CRecordList::OnControlMouseMove(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    TrackHot(point);
    return GetRect().PtInRect(point) ? 1 : 0;
}

int CRecordList::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
    DispatchScope scope;
    HideEdit(1);
    // HideEdit may send a notice; if the control has been removed by then, the press stops here.
    if (IsRemoved()) return 1;
    TrackHot(point);
    const int row = RowAtPoint(point);
    // A press on no row gives -1, which clears both selections and is still reported.
    m_pressedRow = row;
    Select(row);
    SendMessageW(NOTIFY_BUTTONDOWN, WParam(row));
    return 1;
}

int CRecordList::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    const int pressed = m_pressedRow;
    m_pressedRow = -1;
    const int row = RowAtPoint(point);
    // A click needs the release on the same row as the press. A release on the more button sends a
    // select notice instead.
    if (row < 0 || row != pressed) return 0;
    const bool onMore = GetMoreRect(row).PtInRect(point);
    Select(row);
    SendMessageW(onMore ? NOTIFY_SELECT : NOTIFY_CLICK);
    return 1;
}

int CRecordList::OnControlRButtonUp(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
    TrackHot(point);
    const int hot = GetHotItem();
    // A right click on no row is taken but selects nothing and sends nothing.
    if (hot < 0) return 1;
    Select(hot);
    SendMessageW(NOTIFY_ITEM_RCLICK, WParam(hot));
    return 1;
}

void CRecordList::DrawControl(Canvas& canvas, CRect) {
    // Only the visible rows are drawn, clipped to the rows area.
    canvas.PushClip(GetRowsRect());
    const RowSpan rows = GetVisibleRows();
    for (int row = rows.first; row <= rows.last; ++row) DrawRow(canvas, row, GetRowRect(row));
    canvas.PopClip();
}

void CRecordList::DrawRow(Canvas& canvas, int row, const CRect& box) {
    const RecordItem& item = m_rows[std::size_t(row)];
    const Argb accent = Manager::GetSelectColor();
    // Selection here is by stamp, so every row sharing it gets a tint, which is the accent with
    // its alpha replaced; only m_selected gets the bar.
    const bool selected = m_stampSelected && item.stamp == m_selectedStamp;
    const bool hot = row == GetHotItem();
    const RectF fill(box.left + 2, box.top + 2, box.Width() - 4, box.Height() - 5);
    if (selected) {
        canvas.FillRoundRect(fill, 6, (accent & 0x00FFFFFF) | 0x38000000);
        if (row == m_selected)
            canvas.FillRect(RectF(box.left + 2, box.top + 9, 3, box.Height() - 19), accent);
    } else if (hot || row == m_edit->Row()) {
        canvas.FillRoundRect(fill, 6, kHotFill);
    }
    canvas.FillRect(RectF(box.left + 8, box.bottom - 1, box.Width() - 16, 1), kRowLine);
    int textLeft = box.left + kTextLeft;
    const int frame = IconFrame(item.type);
    if (m_icons) {
        const int w = m_icons->Width() / m_iconFrames;
        const int h = std::min(m_icons->Height(), box.Height());
        // A frame outside the strip leaves the icon blank, but the text still starts past the icon
        // column so that all rows align.
        if (frame >= 0 && frame < m_iconFrames) {
            const int top = box.top + (box.Height() - h) / 2;
            canvas.DrawBitmap(*m_icons, CRect(frame * w, 0, (frame + 1) * w, h),
                              RectF(box.left + kIconLeft, top, w, h));
        }
        textLeft = box.left + kIconLeft + w + kIconGap;
    }
    if (hot || row == m_selected) {
        const CRect more = GetMoreRect(row);
        if (!more.IsRectEmpty()) {
            const int w = more.Width();
            // Frame 2 marks the selected row and frame 1 the hot one, capped at the last frame;
            // with a 2-frame strip both use frame 1.
            const int f = std::min(row == m_selected ? 2 : 1, m_moreFrames - 1);
            canvas.DrawBitmap(*m_more, CRect(f * w, 0, (f + 1) * w, more.Height()), RectF(more));
        }
    }
    if (row == m_edit->Row()) return;  // the field shows the text
    // Type 1 rows keep kDelayText even when selected.
    const Argb colour = item.type == 1 ? kDelayText : selected ? 0xFFFFFFFF : GetTextColor();
    DrawRowText(canvas, CRect(textLeft, box.top, box.right - kTextRightGap, box.bottom), item.text, colour,
                TextAlign::Left);
}

}  // namespace Orv
