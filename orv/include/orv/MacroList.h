#pragma once

#include <memory>

#include "orv/ListBox.h"

namespace Orv {

class RowEdit;

// The macros of the store, one row per name with an icon at its right, renamed in place.
//
// Pointer: a release on a row selects it and notifies NOTIFY_CLICK, or NOTIFY_SELECT when it was on the
// row's icon; a press notifies NOTIFY_BUTTONDOWN with the selection; a right release anywhere inside
// selects the hot row (or nothing) and notifies NOTIFY_ITEM_RCLICK with it. The arrows move the selection
// and notify NOTIFY_CLICK, as a release does; F2 starts renaming the selected row.
//
// Renaming: ShowEdit puts a field over the selected row. It ends (HideEdit) when it loses the focus, on
// Enter, or when the selection moves to another row; a name that changed is taken over and told with
// NOTIFY_EDIT_END (lParam the row). Any change to the rows while it runs (insert, delete, swap, rewrite)
// cancels it without taking anything over, because the row it stood over may now be another macro.
//
// Indexes name an entry only when 0 <= index < count; anything else is refused and changes nothing.
//
// Threads: user-interface thread only; the program posts its changes to that thread.
class ORV_API MacroList : public ListBoxBase {
public:
    static constexpr int kRowHeight = 36;
    // Where the text of a row starts, and how much room its right end keeps for the icon.
    static constexpr int kTextLeft = 15;
    static constexpr int kTextRightGap = 50;

    MacroList(MObject* parent, unsigned id, CRect rect, int visible = 1);
    ~MacroList() override;

    const wchar_t* GetClassNameW() override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlRButtonUp(unsigned flags, CPoint point) override;
    int OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) override;
    int OnControlScroll(int delta, unsigned direction, CPoint point) override;
    LResult OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override;
    void SetControlRect(CRect rect) override;
    // Hiding the list ends an edit as losing the focus does.
    void SetControlVisible(int visible) override;
    void DrawControl(Canvas& canvas, CRect clip) override;

    // The icon strip at each row's right (frame 0, frame 2 on the selected row). 0 when it cannot be
    // loaded; the rows then show no icon.
    int SetEditImage(const wchar_t* file, int frames);
    // Renaming in place is on unless switched off here.
    void EnableRename(int on);
    int IsRenameEnabled() const { return m_rename; }
    // 1 when the field shows; 0 when renaming is off, the list is hidden or nothing is selected.
    int ShowEdit();
    void HideEdit(int force);
    int IsEditing() const;
    // The row under the field, -1 when none.
    int GetEditRow() const;
    // The icon's rectangle inside the row (window coordinates); empty without an icon.
    CRect GetIconRect(int row) const;

protected:
    void DrawRow(Canvas& canvas, int row, const CRect& box) override;
    void NotifyKeySelection() override;
    void OnItemsChanged() override;
    void OnSelectionChanged() override;

private:
    CRect TextBox(int row) const;
    void CancelEdit();

    std::unique_ptr<RowEdit> m_edit;
    const Bitmap* m_icon = nullptr;
    int m_iconFrames = 1;
    int m_rename = 1;
    int m_pressedRow = -1;
};

}  // namespace Orv
