#pragma once

#include "orv/MPanel.h"
#include "orv/MRichEdit.h"

namespace Orv {

// A number with an up (30) and a down (31) button at its right; stepping wraps around the range. Every
// change of the value sends NOTIFY_SPIN. SetRange takes the ends in either order. User-interface thread
// only.
class ORV_API CSpinButton : public MRichEdit {
public:
    static constexpr unsigned kUpId = 30;
    static constexpr unsigned kDownId = 31;

    CSpinButton(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    const wchar_t* GetClassNameW() override;
    void InitControl(ControlHost* manager) override;
    LResult OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override;
    void SetControlRect(CRect rect) override;

    // Clamped into the range.
    void SetCurValue(int value);
    int GetCurValue() const { return m_value; }
    void SetRange(int low, int high);
    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }

protected:
    CRect EditTextRect() override;
    void DrawEditFrame(Canvas& canvas) override;
    void OnEditChanged() override;
    void OnEditEnd() override;
    void OnEditPasted() override;

private:
    void Show(int value, bool notify);
    CRect UpRect() const;
    CRect DownRect() const;

    int m_value = 0;
    int m_min = 0;
    int m_max = 100;
    bool m_buttonsMade = false;
};

// A number typed key by key while focused: Up or numeric-pad plus steps up, Down or numeric-pad minus
// steps down (both wrapping), Backspace drops the last digit, a digit is appended (the digit alone once
// the number would pass three digits); a result past an end wraps to the other end, as stepping does.
// Each change sends NOTIFY_SPIN. User-interface thread only.
class ORV_API MSpinButton : public MPanel {
public:
    static constexpr unsigned kUpId = 30;
    static constexpr unsigned kDownId = 31;
    static constexpr int kMaxDigits = 3;

    MSpinButton(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    const wchar_t* GetClassNameW() override;
    void InitControl(ControlHost* manager) override;
    void DrawControl(Canvas& canvas, CRect clip) override;
    LResult OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override;
    void SetControlRect(CRect rect) override;
    int SetControlFocus(int focus) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) override;

    // Clamped into the range.
    void SetCurValue(int value);
    int GetCurValue() const { return m_value; }
    // The ends in either order.
    void SetRange(int low, int high);

private:
    void Change(int value);
    CRect UpRect() const;
    CRect DownRect() const;

    int m_value = 0;
    int m_min = 1;
    int m_max = 100;
    bool m_buttonsMade = false;
    TextLayout m_layout;
};

}  // namespace Orv
