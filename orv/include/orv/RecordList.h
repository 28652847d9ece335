#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "orv/RowList.h"

namespace Orv {

class MImageList;
class RowEdit;

// One recorded event of a macro. The two halves of a press (down and up) share a stamp, so they are found,
// relabelled and deleted together.
struct RecordItem {
    CString text;
    int type = 0;  // 1 delay, 2/3 key down/up, 4/5 button down/up, 6/7 wheel, 8-12 pointer moves
    int value = 0;
    int stamp = 0;
    bool operator==(const RecordItem&) const = default;
};

// The events of the selected macro, one row each, with an icon for the kind of event at the left and a
// "more" icon at the right of the hot and selected rows. The rows that share the selected row's stamp are
// drawn selected together.
//
// Pointer: a press selects the row under it (ending an edit first) and notifies NOTIFY_BUTTONDOWN with the
// selection; a release on a row selects it and notifies NOTIFY_CLICK, or NOTIFY_SELECT on its "more" icon;
// a right release on a row selects it and notifies NOTIFY_ITEM_RCLICK (elsewhere nothing).
//
// In-place edit: ShowEdit puts a field over the selected row (NOTIFY_EDIT_BEGIN); when it ends, the
// owner hears NOTIFY_EDIT_END with the row as lParam and reads GetEditText; the row itself is left to the
// owner. Any change to the rows while it runs cancels it silently, as the row may have become another.
//
// Indexes name a row only when 0 <= index < count; anything else is refused and changes nothing.
//
// Threads: user-interface thread only, except GetRecordItems, which any thread may call: it takes the
// list's lock and hands out a copy. Every change to the rows takes the same lock.
class ORV_API CRecordList : public RowList {
public:
    static constexpr int kRowHeight = 36;
    static constexpr int kTextLeft = 15;
    static constexpr int kTextRightGap = 50;
    // Frames of the event icon strip, one per kind of event (see IconFrame).
    static constexpr int kIconFrames = 8;

    CRecordList(MObject* parent, unsigned id, CRect rect, int visible = 1);
    ~CRecordList() override;

    const wchar_t* GetClassNameW() override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlRButtonUp(unsigned flags, CPoint point) override;
    int OnControlScroll(int delta, unsigned direction, CPoint point) override;
    LResult OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override;
    void SetControlRect(CRect rect) override;
    // Hiding the list ends an edit as losing the focus does.
    void SetControlVisible(int visible) override;
    void DrawControl(Canvas& canvas, CRect clip) override;

    // The event icons: a strip of frames, one per kind of event. 0 when it cannot be loaded (no icons).
    int SetImage(const wchar_t* file, int frames) override;
    // The "more" icon strip (frame 0, 1 on the hot row, 2 on the selected one); 0 when it cannot be loaded.
    int SetMoreImage(const wchar_t* file, int frames);
    // Kept for skins that name them; the rows are drawn without them.
    int SetItemImage(const wchar_t* file, int frames);
    void SetImageList(MImageList* images) { m_images = images; }

    // Returns the new row's index.
    int AddString(const CString& text, int type, int value, int stamp);
    // Before index; -1 or count appends. -1 for any other index.
    int InsertString(int index, const CString& text, int type, int value, int stamp);
    int GetItemCount() const { return int(m_rows.size()); }
    // Rows that are not delays.
    int GetEventCount() const;
    // -1 clears; 0 for an index that names no row. The rows sharing the row's stamp show selected.
    int SetCurSel(int index);
    int GetCurSel() const { return m_selected; }
    int DeleteItem(int index);
    int DeleteAllItems();
    int MoveTop(int index);
    int MoveBottom(int index);
    // Exchanges two different rows; the selection follows its row.
    int SwapItem(int first, int second);
    // The row's stamp; 0 outside the list.
    int GetRecrodTimeStamp(int index) const;
    void SetTimeStampSelect(int stamp);
    // Every row with this stamp and type takes the text and value; returns how many did.
    int SetRecordInfo(int stamp, int type, const CString& text, int value);
    // Replaces one row; 0 for an index that names no row.
    int SetRecordInfo(int index, const CString& text, int type, int value, int stamp);
    // 0 (and the outputs untouched) for an index that names no row.
    int GetRecordInfo(int index, CString& text, int& type, int& value, int& stamp) const;
    // Deletes every row with this stamp; clears hover and selection. Returns how many went.
    int DeleteTimeStamp(int stamp);
    // The last row's stamp becomes value; false on an empty list.
    bool UpdateDelayTime(int value);
    // From the last row backwards: rows of this type with value key take the stamp value; the first earlier
    // row of the matching press (3 -> 2, 5 -> 4) with the same key takes it too and ends the search.
    void UpdateTimeStamp(int type, int key, int value);
    // A copy of the rows, taken under the list's lock: safe from any thread.
    std::vector<RecordItem> GetRecordItems() const;

    void SetEditText(const CString& text);
    CString GetEditText() const;
    // 1 when the field shows; 0 when the list is hidden or nothing is selected.
    int ShowEdit();
    void HideEdit(int force);
    int IsEditing() const;
    int GetEditRow() const;
    CRect GetItemRect(int index) const { return GetRowRect(index); }
    CRect GetMoreRect(int row) const;
    // The frame of the event icon strip a type shows.
    static int IconFrame(int type);

protected:
    int RowCount() const override { return GetItemCount(); }

private:
    bool Valid(int index) const { return index >= 0 && index < GetItemCount(); }
    // The selection and its stamp; repaints when they change.
    void Select(int index);
    // After any change to the rows: the edit is cancelled, hover and bar follow.
    void Changed();
    void CancelEdit();
    CRect TextBox(int row) const;
    void DrawRow(Canvas& canvas, int row, const CRect& box);

    std::vector<RecordItem> m_rows;
    mutable std::mutex m_lock;  // taken by every change to m_rows and by GetRecordItems
    int m_selected = -1;
    int m_selectedStamp = 0;
    bool m_stampSelected = false;
    int m_pressedRow = -1;
    std::unique_ptr<RowEdit> m_edit;
    CString m_editText;
    const Bitmap* m_icons = nullptr;
    int m_iconFrames = 1;
    const Bitmap* m_more = nullptr;
    int m_moreFrames = 1;
    CString m_itemImage;
    MImageList* m_images = nullptr;
};

}  // namespace Orv
