#pragma once

#include <vector>

#include "orv/RowList.h"

namespace Orv {

// The mouse's buttons as a list of rows, each with the button's name and its function; the selected row
// is filled with the theme colour. A press selects the row under the pointer (or none) and notifies
// NOTIFY_BUTTONDOWN with it; the release on a row notifies NOTIFY_CLICK with it.
//
// Threads: every call belongs to the user-interface thread.
class ORV_API MouseKeyCtrl : public RowList {
public:
    static constexpr int kRowHeight = 27;

    MouseKeyCtrl(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;

    // Appends a row; returns its index.
    int AddItem(CString name, CString desc, int keyValue);
    int DeleteAllItems();
    // -1 clears; an index that names no row changes nothing.
    void SetSelectItem(int index);
    int GetSelectItem() const { return m_selected; }
    int GetItemCount() const { return int(m_items.size()); }
    int GetItemKeyValue(int index) const;
    CString GetItemKeyName(int index) const;
    // Sets the function shown for the first row of that button; 0 when none carries the key value.
    int SetItemKeyDesc(int keyValue, CString desc);
    void SetItemText(int index, CString desc);
    void SetScaleValue(float scale);

protected:
    int RowCount() const override { return GetItemCount(); }

private:
    struct Item {
        CString name;
        CString desc;
        int keyValue = 0;
    };
    bool Valid(int index) const { return index >= 0 && index < GetItemCount(); }

    std::vector<Item> m_items;
    int m_selected = -1;
};

}  // namespace Orv
