#pragma once

#include "orv/ButtonBase.h"

namespace Orv {

// What check boxes and radio buttons share: eight slots (0-3 normal, hover, pressed, disabled while
// unchecked, 4-7 the same while checked), a press that completes on release inside, Space or Enter while
// focused from the keyboard (NOTIFY_CHECK_KEY with the new check), and a check that a disabled button keeps.
// Radio-like members check themselves instead of toggling and clear the rest of their group.
class ORV_API CheckButtonBase : public ButtonBase, public GroupedButton {
public:
    CheckButtonBase(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible, int enabled);

    void SetControlEnabled(int enabled) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    void ClearGroupCheck() override;

    int GetCheck() const { return m_check; }
    // Ignored on a disabled button (returns the unchanged check); a radio-like button clears its group
    // when the check changed.
    virtual int SetCheck(int check);
    // Sets check and state whatever the enabled state, without a group reset.
    void SetControlCheck(int check);
    void ResetGroupCheck() { ResetGroup(*this); }

protected:
    virtual bool IsRadioLike() const { return false; }
    int OnKeyPress() override;
    bool ShortcutPresses() const override { return true; }
    // The frame of the strip at the left, vertically centred, and the title after it.
    void DrawSlot(Canvas& canvas, int slot, const CRect& box) override;
    Argb SlotTextColour(int slot) const;
    // Toggles (check boxes) or checks and clears the group (radio-like).
    void Activate();

private:
    int Base() const { return m_check ? 4 : 0; }

    int m_check = 0;
    bool m_pressing = false;
};

class ORV_API CCheckButton : public CheckButtonBase {
public:
    CCheckButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text = L"", int visible = 1,
                 int enabled = 1);
    const wchar_t* GetClassNameW() override;
};

class ORV_API CRadioButton : public CheckButtonBase {
public:
    CRadioButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text = L"", int visible = 1,
                 int enabled = 1);
    const wchar_t* GetClassNameW() override;

protected:
    bool IsRadioLike() const override { return true; }
};

// A check box whose title is centred over the whole button, in one colour per slot.
class ORV_API TextCheckButton : public CheckButtonBase {
public:
    TextCheckButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text = L"", int visible = 1,
                    int enabled = 1);
    const wchar_t* GetClassNameW() override;
    void SetTextButtonColor(Argb normal, Argb hover, Argb pressed, Argb disabled);

protected:
    void DrawSlot(Canvas& canvas, int slot, const CRect& box) override;

private:
    Argb m_colours[4];
};

// A radio button of four slots (0 normal, 1 hover, 2 checked or pressed, 3 disabled); the title starts 35
// pixels in, at a fixed 14-pixel size.
class ORV_API CSelectButton : public CRadioButton {
public:
    CSelectButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text = L"", int visible = 1,
                  int enabled = 1);
    const wchar_t* GetClassNameW() override;
    int ShownSlot() override;

protected:
    void DrawSlot(Canvas& canvas, int slot, const CRect& box) override;
};

}  // namespace Orv
