#pragma once

#include "orv/CheckButton.h"

namespace Orv {

class MEdit;

// A colour swatch in a radio group: a press checks it, clears the live members of its group and sends
// NOTIFY_BUTTONDOWN; the release inside sends NOTIFY_CLICK. Hover and press draw a white outline.
class ORV_API CColorButton : public ButtonBase, public GroupedButton {
public:
    CColorButton(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    const wchar_t* GetClassNameW() override;
    int ShownSlot() override;
    void SetControlEnabled(int enabled) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    void ClearGroupCheck() override;

    // COLORREF order (0x00BBGGRR).
    void SetColor(ColorRef colour);
    ColorRef GetColor() const { return m_colour; }
    int GetCheck() const { return m_check; }
    void SetCheck(int check);
    void SetControlCheck(int check);
    void ResetGroupCheck() { ResetGroup(*this, true); }
    void SetVisibleBorder(bool visible);

protected:
    void DrawSlot(Canvas& canvas, int slot, const CRect& box) override;
    int OnKeyPress() override;

private:
    ColorRef m_colour = 0xFFFFFF;
    int m_check = 0;
    bool m_border = false;
};

// A check-like colour swatch with a value text beside it. With editing on, a press on the text opens an
// in-place edit of six hex digits over it (NOTIFY_EDIT_BEGIN); each change is taken over as the title
// (NOTIFY_EDIT_CHANGED) and Enter or losing the focus ends it (NOTIFY_EDIT_END).
class ORV_API ColorButtonEx : public CheckButtonBase {
public:
    ColorButtonEx(MObject* parent, unsigned id, CRect rect, const wchar_t* text = L"", int visible = 1,
                  int enabled = 1);
    ~ColorButtonEx() override;
    const wchar_t* GetClassNameW() override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    LResult OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override;
    void SetControlRect(CRect rect) override;

    // ARGB.
    void SetColor(Argb colour);
    Argb GetColor() const { return m_colour; }
    void SetValue(int value);
    int GetValue() const { return m_value; }
    void SetShowEdit(int show) { m_showEdit = show ? 1 : 0; }
    int GetShowEdit() const { return m_showEdit; }
    void SetTextRect(CRect rect);
    CRect GetTextRect() const { return m_textRect; }
    // The text box for a font size: right of the swatch to the right edge, relative to the button.
    CRect CalcTextRect(int fontSize) const;
    // Six hex digits at most; anything else is dropped.
    void SetEditText(const wchar_t* text);
    CString GetEditText() { return GetTitle(); }
    CString GetTitleEx() { return GetTitle(); }
    static CString GetDefaultFont() { return L"Open Sans"; }
    Argb GetEditTextColor() const { return 0xFFFFFFFF; }
    Argb GetEditBKColor() const;
    bool IsEditing() const { return m_editing; }
    void HideEdit();

protected:
    bool IsRadioLike() const override { return true; }
    void DrawSlot(Canvas& canvas, int slot, const CRect& box) override;

private:
    void ShowEdit();
    MEdit* Edit();

    Argb m_colour = 0xFFFFFFFF;
    int m_value = 0;
    int m_showEdit = 0;
    CRect m_textRect;
    bool m_editing = false;
    unsigned m_editId = 0;
};

}  // namespace Orv
