#pragma once

#include <vector>

#include "orv/ButtonBase.h"
#include "orv/ComboEntry.h"
#include "orv/MControlFont.h"

namespace Orv {

class CComboBoxWnd;

// A closed field showing the selected entry, which opens a drop-down list of its entries (a popup below
// it, or above it at the screen's bottom). Choosing an entry selects it and notifies NOTIFY_CLICK with
// its index, also when it was already selected. While focused, the arrows, Home and End change the
// selection and notify the same way; Space, Enter or Alt+Down open the list, whose rows the arrows then
// move through; Enter chooses, Esc closes.
//
// Indexes are 0-based; an index names an entry only when 0 <= index < count (-1 never does). The
// selection always names an entry or is -1, and the shown text is the selected entry's text: both
// follow their entry when others are inserted or deleted, and both clear when the entry itself goes.
// Setting the selection from code never notifies.
//
// The drop-down holds copies of the entries, so changes made while it is open show at the next opening.
// The combo box and its drop-down never outlive each other's link: whichever goes first cuts it, so a
// combo box deleted from its own notification, or while open, is safe.
//
// Threads: every call belongs to the user-interface thread (the entries have no lock).
class ORV_API MComboBox : public MControlFont {
public:
    static constexpr int kRowHeight = 30;
    static constexpr int kMaxRows = 10;

    MComboBox(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    ~MComboBox() override;

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;
    void SetControlRect(CRect rect) override;
    void SetControlVisible(int visible) override;
    void SetControlEnabled(int enabled) override;
    int SetControlFocus(int focus) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) override;
    // The drop-down's side: (0, NOTIFY_CLICK, row, tag) for a choice, (0, 22, 0, 0) when it went.
    LResult OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override;

    int AddItem(const wchar_t* text, long data = 0, const wchar_t* icon = L"", Argb colour = 0xFF000000);
    // -1 for an index outside -1 ... count; -1 or count appends. Returns count - 1.
    int InsertItem(int index, const wchar_t* text, long data = 0, const wchar_t* icon = L"",
                   Argb colour = 0xFF000000);
    int SetItemData(int index, long data);
    long GetItemData(int index) const;
    int SetItemText(int index, CString text);
    CString GetItemText(int index) const;
    // -1 clears the selection and the shown text; 0 for an index that names no entry.
    int SetCurSel(int index);
    int GetCurSel() const { return m_selected; }
    long GetCurData() const { return GetItemData(m_selected); }
    int FindData(long data) const;
    int SelectData(long data);
    int DeleteItem(int index);
    int DelAllItems();
    int GetCount() const { return int(m_entries.size()); }

    void SetTextColorEx(Argb normal, Argb highlight);
    void SetBackImage(const wchar_t* file);
    void SetBackImage(unsigned resId, CString resType);
    void SetScrollResID(unsigned vertical, unsigned horizontal);
    // The text's margins inside the field (left, top, right, bottom); the right one keeps the text off the
    // arrow.
    int SetShowModeMID(int left, int top, int right, int bottom);

    // 0 normal, 1 hover, 2 pressed, 3 disabled.
    int GetState() const { return m_state; }
    bool IsDropped() const { return m_dropDown != nullptr; }
    CComboBoxWnd* GetDropDown() const { return m_dropDown; }
    // Opens the drop-down below the field; false when there is no window to open it from.
    bool OpenDropDown();
    void CloseDropDown();

protected:
    // The field's look in state (0 ... 3); the default draws the state strip, or the built-in look.
    virtual void DrawField(Canvas& canvas, int state);
    CRect GetTextRect() const { return m_textRect; }
    Argb StateTextColour(int state) const;
    void DrawFieldText(Canvas& canvas, Argb colour);
    bool ShowsFocusRing() const;
    void SetState(int state);
    // The press that began inside and has not been released.
    bool m_down = false;

private:
    bool Valid(int index) const { return index >= 0 && index < GetCount(); }
    void ShowSelection();
    void MoveSelection(int index);

    std::vector<ComboEntry> m_entries;
    CComboBoxWnd* m_dropDown = nullptr;  // deletes itself once its window is gone
    int m_state = 0;
    int m_selected = -1;
    CRect m_textRect;
    int m_margins[4] = {4, 4, 35, 4};
    CString m_dropImage;
    unsigned m_dropResId = 0;
    CString m_dropResType = L"PNG";
    unsigned m_scrollV = 0;
    unsigned m_scrollH = 0;
    Argb m_highlightText = 0xFFFFFFFF;
    Argb m_disabledText = 0xFF808080;
    TextLayout m_textLayout;
};

// A combo box that is also a member of the mouse-function radio group it shares with MButton2: a release
// inside checks it, clears the group and opens the list. Drawn flat, the checked one with the theme
// colour's frame.
class ORV_API MComboBox2 : public MComboBox, public GroupedButton {
public:
    MComboBox2(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

    const wchar_t* GetClassNameW() override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    void ClearGroupCheck() override;
    const wchar_t* GroupClass(MControl&) const override { return L"MButton2"; }

    int GetCheck() const { return m_check; }
    // While enabled: sets the check; checking clears the rest of the group.
    void SetCheck(int check);
    // Sets the check without touching the group.
    void SetControlCheck(int check);

protected:
    void DrawField(Canvas& canvas, int state) override;

private:
    int m_check = 0;
};

}  // namespace Orv
