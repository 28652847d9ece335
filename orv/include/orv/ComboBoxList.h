#pragma once

#include <vector>

#include "orv/ComboEntry.h"
#include "orv/RowList.h"

namespace Orv {

// The list inside a combo box's drop-down: its own copies of the entries, the hot row under the pointer
// (or moved by the arrows through the combo box) and the chosen row. A release after a press on a row
// tells the popup (NOTIFY_CLICK, wParam = the row, lParam = kChoiceTag).
class ORV_API CComboBoxList : public RowList {
public:
    static constexpr int kRowHeight = 30;
    static constexpr long kChoiceTag = 19;

    CComboBoxList(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;

    // Appends; returns count - 1.
    int AddItem(const wchar_t* text, long data, const wchar_t* icon, Argb colour);
    int DelAllItems();
    int GetItemCount() const { return int(m_entries.size()); }
    int GetListHeight() const { return RowsHeight(GetItemCount(), kRowHeight); }
    void SetTextColor(Argb colour) override;
    void SetAlignment(int horizontal, int vertical);
    int GetChosen() const { return m_chosen; }
    // Shows the combo box's current entry as chosen and scrolls it into view, as the list opens.
    void MarkCurrent(int row);
    // The keyboard's side: moves the hot row by the key (shown and kept in view); Enter chooses it.
    int OnListKey(unsigned vk);

protected:
    int RowCount() const override { return GetItemCount(); }

private:
    void Choose(int row);

    std::vector<ComboEntry> m_entries;
    int m_chosen = -1;
    int m_pressedRow = -1;
    int m_align = 0;
};

}  // namespace Orv
