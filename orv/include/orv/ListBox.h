#pragma once

#include <vector>

#include "orv/RowList.h"

namespace Orv {

class MImageList;

struct ListEntry {
    CString text;
    int image = -1;  // index into the list's image list, -1 for none
    long data = 0;
};

// The operations both list boxes share. Indexes are 0-based; an index names an entry only when
// 0 <= index < count (-1 never does), and whatever is refused changes nothing. The selection always
// names an entry or is -1: it follows its entry when others are inserted, deleted or swapped, and
// becomes -1 when its own entry goes. Setting the selection from code never notifies.
class ORV_API ListBoxBase : public RowList {
public:
    ListBoxBase(MObject* parent, unsigned id, CRect rect, int visible, int enabled, int rowHeight);

    int AddString(const wchar_t* text, int image);
    int AddString(const wchar_t* text, long data, int image);
    // -1 for an index outside -1 ... count; -1 or count appends. Returns count - 1.
    int InsertString(int index, const wchar_t* text, int image, long data);
    int SetItemData(int index, long data);
    long GetItemData(int index) const;
    int ModifyItemString(int index, const wchar_t* text);
    int FindString(const wchar_t* text) const;
    int FindItemData(long data) const;
    int GetItemCount() const { return int(m_entries.size()); }
    // Selects the first entry with the data; 0 when none has it.
    int SetCurData(long data);
    long GetCurData() const;
    // -1 clears; 0 for an index that names no entry.
    int SetCurSel(int index);
    int GetCurSel() const { return m_selected; }
    int DeleteItem(int index);
    int DeleteAllItems();
    CRect GetItemRect(int index) const { return GetRowRect(index); }
    CString GetItemText(int index) const;
    void SetImageList(MImageList* images);
    // In-place editing is not offered by these lists: nothing to show.
    int ShowEdit() { return 0; }
    // Exchanges two different entries; nothing otherwise.
    int SwapItem(int first, int second);
    // Inside the rows (not the bar's strip), only while visible. The whole rectangle, bar included, still
    // takes the pointer.
    int PtInRows(CPoint point) const;

    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) override;
    void DrawControl(Canvas& canvas, CRect clip) override;

protected:
    int RowCount() const override { return GetItemCount(); }
    bool Valid(int index) const { return index >= 0 && index < GetItemCount(); }
    // Selects and repaints; returns whether the selection changed.
    bool Select(int index);
    const ListEntry& Entry(int index) const { return m_entries[std::size_t(index)]; }
    MImageList* Images() const { return m_images; }
    // One visible row; `box` is its rectangle in window coordinates.
    virtual void DrawRow(Canvas& canvas, int row, const CRect& box) = 0;
    // What the keyboard's move of the selection tells the parent.
    virtual void NotifyKeySelection() = 0;
    // Called after any entry was added, removed, moved or rewritten (a member that remembers a row by its
    // index learns here that the index may name another entry now).
    virtual void OnItemsChanged() {}
    // Called after the selection moved to another entry (or to none).
    virtual void OnSelectionChanged() {}

    Argb m_hoverColour;
    Argb m_selectColour;

private:
    std::vector<ListEntry> m_entries;
    int m_selected = -1;
    MImageList* m_images = nullptr;
};

// A list of rows with an optional icon column. A left press selects the row under it (or nothing) and
// notifies NOTIFY_BUTTONDOWN with it; a right release on a row selects it and notifies NOTIFY_ITEM_RCLICK.
// The arrows move the selection and notify as a press does. Every notification of its scroll bar is
// passed on to the parent.
class ORV_API MListBox : public ListBoxBase {
public:
    static constexpr int kRowHeight = 30;
    static constexpr int kIconColumn = 30;

    MListBox(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    const wchar_t* GetClassNameW() override;
    LResult OnBaseMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlRButtonUp(unsigned flags, CPoint point) override;

protected:
    void DrawRow(Canvas& canvas, int row, const CRect& box) override;
    void NotifyKeySelection() override;
};

// A list of centred rows: the selected row filled with the theme colour, the hot one outlined. A left
// release on a row selects it and notifies NOTIFY_CLICK; a right release selects the hot row and
// notifies NOTIFY_ITEM_RCLICK with it. The arrows move the selection and notify NOTIFY_CLICK.
class ORV_API DListBox : public ListBoxBase {
public:
    static constexpr int kRowHeight = 36;

    DListBox(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    const wchar_t* GetClassNameW() override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlRButtonDown(unsigned flags, CPoint point) override;
    int OnControlRButtonUp(unsigned flags, CPoint point) override;
    // Kept for skins that name them; the rows are drawn without them.
    int SetImage(const wchar_t* file, int frames) override;
    int SetEditImage(const wchar_t* file, int frames);

protected:
    void DrawRow(Canvas& canvas, int row, const CRect& box) override;
    void NotifyKeySelection() override;

private:
    CString m_image;
    CString m_editImage;
};

}  // namespace Orv
