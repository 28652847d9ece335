/*
 * Check boxes, radio buttons and their variants, built on ButtonBase's slot cache. CheckButtonBase
 * renders eight slots: 0..3 are unchecked normal, hover, pressed and disabled, and 4..7 are the
 * same looks checked. Its state is Base() plus 0, 1 or 3, or the pressed slot 2 or 6, so the check
 * and the mouse combine into one slot. Mouse input ends in Activate and keys end in OnKeyPress.
 * Radio-like buttons then uncheck their group through ResetGroup, which calls ClearGroupCheck on
 * each sibling. CSelectButton cuts this to four slots.
 */
#include "orv/CheckButton.h"

#include <algorithm>

#include "orv/Canvas.h"
#include "orv/Manager.h"
#include "orv/Notify.h"
#include "orv/Render.h"

namespace Orv {

namespace {

constexpr Argb kDisabledText = 0xFF808080;

}  // namespace

CheckButtonBase::CheckButtonBase(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible,
                                 int enabled)
    : ButtonBase(parent, id, rect, 8, visible, enabled) {
    SetControlTitle(text);
    SetTabStop(1);
    SetTextColor(0xFF969696);
}

void CheckButtonBase::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    // Drops a press in progress, so a later release is not taken as a click.
    m_pressing = false;
    StoreState(Base() + (enabled ? 0 : 3));
}

int CheckButtonBase::OnControlMouseMove(unsigned, CPoint point) {
    // While pressed, the look stays pressed when the pointer leaves. Returns 1 only if the state
    // changed.
    if (!IsEnabled() || m_pressing) return 0;
    return SetState(Base() + (IsInside(point) ? 1 : 0)) ? 1 : 0;
}

int CheckButtonBase::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !IsInside(point)) return 0;
    m_pressing = true;
    // The pressed look is slot 6 when checked and slot 2 when not.
    SetState(m_check ? 6 : 2);
    return 1;
}

int CheckButtonBase::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    const bool click = IsInside(point) && m_pressing;
    m_pressing = false;
    // Activate runs first, so Base() below already reflects the new check.
    if (click) Activate();
    SetState(Base() + (IsInside(point) ? 1 : 0));
    // State first: the parent's handler may disable or delete this button.
    if (click) SendMessageW(NOTIFY_CLICK);
    return click ? 1 : 0;
}

void CheckButtonBase::Activate() {
    // A radio only ever checks itself and unchecks its group; a check box toggles.
    if (IsRadioLike()) {
        m_check = 1;
        ResetGroup(*this);
    } else {
        m_check = !m_check;
    }
}

int CheckButtonBase::OnKeyPress() {
    if (IsRadioLike()) {
        m_check = 1;
        // Slot 4 is the checked normal look.
        StoreState(4);
        UpdateControl(0, 0);
        ResetGroup(*this);
    } else {
        // SetCheck does nothing while disabled.
        SetCheck(!m_check);
    }
    // Sent for both kinds, carrying the check as it stands after the press.
    SendMessageW(NOTIFY_CHECK_KEY, 0, m_check);
    return 1;
}

int CheckButtonBase::SetCheck(int check) {
    // Disabled buttons keep their check, and the result is always the check now held.
    if (!IsEnabled()) return m_check;
    check = check ? 1 : 0;
    if (check == m_check) return m_check;
    m_check = check;
    StoreState(Base());
    UpdateControl(0, 0);
    // Runs whenever a radio-like button's check changes.
    if (IsRadioLike()) ResetGroup(*this);
    return m_check;
}

// Unlike SetCheck, this works while disabled, leaves the group alone and sends no notice.
void CheckButtonBase::SetControlCheck(int check) {
    m_check = check ? 1 : 0;
    StoreState(Base() + (IsEnabled() ? 0 : 3));
    UpdateControl(0, 0);
}

// Called by ResetGroup on siblings; sets the unchecked normal look, or slot 3 when disabled.
void CheckButtonBase::ClearGroupCheck() {
    m_check = 0;
    StoreState(IsEnabled() ? 0 : 3);
    UpdateControl(0, 0);
}

Argb CheckButtonBase::SlotTextColour(int slot) const {
    // Example: slot 7 gives grey, slot 5 gives the manager's selection colour and slot 1 gives the
    // button's text colour.
    if (slot == 3 || slot == 7) return kDisabledText;
    return slot >= 4 ? Manager::GetSelectColor() : GetTextColor();
}

void CheckButtonBase::DrawSlot(Canvas& canvas, int slot, const CRect& box) {
    const int fw = GetStateImage() ? GetFrameWidth() : 0;
    DrawStripFrameAt(canvas, GetStateImage(), GetFrames(), slot,
                     CPoint(box.left, box.top + (box.Height() - GetImageHeight()) / 2));
    if (GetTitle().empty()) return;
    int h = 0, v = 0;
    GetAlignment(h, v);
    const TextSize size = MRender::GetTextBounds(GetFont(), GetTitle());
    const int width = box.Width();
    // x and y place the measured title in the box by its alignment. Example: height 24, text 14
    // and DT_VCENTER give y = 5, so the text box top is box.top + 7.
    const int x = h == DT_CENTER ? (width - size.cx) / 2 : h == DT_RIGHT ? width - size.cx : 0;
    const int y = v == DT_VCENTER  ? (box.Height() - size.cy) / 2
                  : v == DT_BOTTOM ? box.Height() - size.cy
                                   : 0;
    // The title's line sits two pixels lower than its measured box, on the frame's centre line.
    const CRect text(box.left + std::max(x, 0) + fw + 8, box.top + std::max(y, 0) + 2, box.right - 3,
                     box.top + std::max(y, 0) + 2 + size.cy);
    DrawTitle(canvas, text, SlotTextColour(slot), TextAlign::Left);
}

CCheckButton::CCheckButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible,
                           int enabled)
    : CheckButtonBase(parent, id, rect, text, visible, enabled) {}

const wchar_t* CCheckButton::GetClassNameW() {
    return L"CCheckButton";
}

CRadioButton::CRadioButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible,
                           int enabled)
    : CheckButtonBase(parent, id, rect, text, visible, enabled) {}

const wchar_t* CRadioButton::GetClassNameW() {
    return L"CRadioButton";
}

TextCheckButton::TextCheckButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible,
                                 int enabled)
    : CheckButtonBase(parent, id, rect, text, visible, enabled),
      m_colours{0xFEFFFFFF, 0xFEC95100, 0xFEC95100, 0xFE808080} {}

const wchar_t* TextCheckButton::GetClassNameW() {
    return L"TextCheckButton";
}

void TextCheckButton::SetTextButtonColor(Argb normal, Argb hover, Argb pressed, Argb disabled) {
    m_colours[0] = normal;
    m_colours[1] = hover;
    m_colours[2] = pressed;
    m_colours[3] = disabled;
    UpdateControl(1, 0);
}

void TextCheckButton::DrawSlot(Canvas& canvas, int slot, const CRect& box) {
    DrawStripFrameAt(canvas, GetStateImage(), GetFrames(), slot,
                     CPoint(box.left, box.top + (box.Height() - GetImageHeight()) / 2));
    // Checked slots swap the colours of normal and pressed, as the pressed look is the checked one.
    static constexpr int kColourOfSlot[8] = {0, 1, 2, 3, 2, 1, 0, 3};
    CRect text = box;
    // The pressed look shifts the title one pixel right.
    if (slot == 2) text.OffsetRect(1, 0);
    // The & 7 keeps the index inside the table.
    DrawTitle(canvas, text, m_colours[kColourOfSlot[slot & 7]], TextAlign::Center);
}

CSelectButton::CSelectButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible,
                             int enabled)
    : CRadioButton(parent, id, rect, text, visible, enabled) {
    // With four slots no checked looks are rendered, and ShownSlot shows a checked button as slot
    // 2.
    SetSlotCount(4);
    SetTextColor(0xFEFFFFFF);
    SetFontWidth(14);
}

const wchar_t* CSelectButton::GetClassNameW() {
    return L"CSelectButton";
}

int CSelectButton::ShownSlot() {
    if (!IsEnabled()) return 3;
    if (GetCheck()) return 2;
    // The & 3 folds the checked states 4..7 onto 0..3.
    return GetState() & 3;
}

void CSelectButton::DrawSlot(Canvas& canvas, int slot, const CRect& box) {
    DrawStripFrameAt(canvas, GetStateImage(), GetFrames(), slot,
                     CPoint(box.left, box.top + (box.Height() - GetImageHeight()) / 2));
    // The title starts 35 pixels right of the box's left edge.
    const CRect text(box.left + 35, box.top, box.right, box.bottom);
    DrawTitle(canvas, text, slot == 3 ? kDisabledText : GetTextColor(), TextAlign::Left);
}

}  // namespace Orv
