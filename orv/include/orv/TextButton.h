#pragma once

#include "orv/MButton.h"

namespace Orv {

// Text only: the slots hold the title in one colour per state (normal, hover, pressed, disabled).
class ORV_API CTextButton : public ButtonBase {
public:
    CTextButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text = L"", int visible = 1,
                int enabled = 1);
    const wchar_t* GetClassNameW() override;
    void SetControlEnabled(int enabled) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlSetCursor(unsigned flags, CPoint point) override;
    void SetTextButtonColor(Argb normal, Argb hover, Argb pressed, Argb disabled);

protected:
    void DrawSlot(Canvas& canvas, int slot, const CRect& box) override;
    int OnKeyPress() override;

private:
    Argb m_colours[4];
};

// A push button with an icon at the left of the title; the icon's frame follows the state (or frame 0
// for all states when it has one frame), the title has one colour per state.
class ORV_API CIconButton : public MButton {
public:
    CIconButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text = L"", int visible = 1,
                int enabled = 1);
    const wchar_t* GetClassNameW() override;
    void SetTextButtonColor(Argb normal, Argb hover, Argb pressed, Argb disabled);
    // The title's box and the icon's box, relative to the button.
    void SetTextRect(CRect text, CRect icon);
    using MButton::SetTextRect;

protected:
    void DrawSlot(Canvas& canvas, int slot, const CRect& box) override;

private:
    Argb m_colours[4];
    CRect m_iconRect;
};

// The display-mode button: a press toggles its check at once; two description lines under the title are
// drawn when both are set.
class ORV_API LCDModeButton : public ButtonBase {
public:
    LCDModeButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text = L"", int visible = 1,
                  int enabled = 1);
    const wchar_t* GetClassNameW() override;
    void SetControlEnabled(int enabled) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int GetCheck() const { return m_check; }
    void SetCheck(int check);
    void SetInfoDesc(CString first, CString second);

protected:
    void DrawSlot(Canvas& canvas, int slot, const CRect& box) override;
    int OnKeyPress() override;

private:
    int m_check = 0;
    CString m_desc[2];
};

}  // namespace Orv
