#pragma once

#include <memory>

#include "orv/ButtonBase.h"

namespace Orv {

// The push button: four slots (0 normal, 1 hover, 2 pressed, 3 disabled), each a frame of the state strip
// drawn as a nine-grid with the corner size, the title centred over it. NOTIFY_BUTTONDOWN on a press
// inside, NOTIFY_CLICK when the press is released inside. All calls from the user-interface thread.
class ORV_API MButton : public ButtonBase {
public:
    MButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text = L"", int visible = 1,
            int enabled = 1);
    ~MButton() override;

    const wchar_t* GetClassNameW() override;
    void SetControlEnabled(int enabled) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;

    // The icon is the button's own image (not the window's cache); 0 when it cannot be loaded.
    int SetIconImage(const wchar_t* file, int frames);
    void SetFrameSize(int corner);
    int GetFrameSize() const { return m_corner; }
    // Where the title is laid out, relative to the button; empty: the whole button.
    void SetTextRect(CRect rect);
    CRect GetTextRect() const { return m_textRect; }

protected:
    void DrawSlot(Canvas& canvas, int slot, const CRect& box) override;
    int OnKeyPress() override;
    // A release inside that completes a press (or, for the members that do not need one, any release
    // inside): the member's own effect before the click is told. Returns whether to notify.
    virtual bool OnRelease(bool completed);
    // The title's layout box inside a slot.
    CRect TitleBox(const CRect& slot) const;
    const detail::OwnedImage& Icon() const { return *m_icon; }

private:
    int m_corner = 8;
    std::unique_ptr<detail::OwnedImage> m_icon;
    CRect m_textRect;
};

// A button of a radio group ("MouseFunction" unless renamed): a release inside checks it and clears the
// rest of its group, without needing a press first. Shows the pressed slot while checked.
class ORV_API MButton2 : public MButton, public GroupedButton {
public:
    MButton2(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    const wchar_t* GetClassNameW() override;
    int ShownSlot() override;
    void ClearGroupCheck() override;

    int GetCheck() const { return m_check; }
    // Checks or clears; checking clears the rest of the group.
    void SetCheck(int check);
    // Sets the check without touching the group.
    void SetControlCheck(int check);
    void ResetGroupCheck() { ResetGroup(*this); }

protected:
    bool OnRelease(bool completed) override;

private:
    int m_check = 0;
};

// A toggle: each release inside flips the check. Shows the pressed slot while checked, its title in the
// checked text colour (dark unless set, for skins whose pressed frame is light).
class ORV_API MButton3 : public MButton {
public:
    MButton3(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    const wchar_t* GetClassNameW() override;
    int ShownSlot() override;
    int GetCheck() const { return m_check; }
    void SetCheck(int check);
    void SetCheckedTextColor(Argb colour);

protected:
    void DrawSlot(Canvas& canvas, int slot, const CRect& box) override;
    bool OnRelease(bool completed) override;

private:
    int m_check = 0;
    Argb m_checkedText = 0xFF050505;
};

}  // namespace Orv
