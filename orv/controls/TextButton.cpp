/*
 * Three buttons that draw per-state content into slots 0..3. CTextButton draws only its title in a
 * colour chosen per state. CIconButton draws a state strip, an optional icon and the title.
 * LCDModeButton toggles a check on each press and can show two dimmer description lines under its
 * title. The Set* methods store their value and request a full redraw; releases are resolved by
 * ReleasePress.
 */
#include "orv/TextButton.h"

#include "controls/PictureDrawing.h"
#include "orv/Canvas.h"
#include "orv/Manager.h"
#include "orv/Notify.h"

namespace Orv {

CTextButton::CTextButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible,
                         int enabled)
    : ButtonBase(parent, id, rect, 4, visible, enabled),
      m_colours{0xFEFFFFFF, Manager::GetSelectColor(), Manager::GetSelectColor(), 0xFE808080} {
    SetControlTitle(text);
    SetTextColor(0xFEFFFFFF);
    SetTabStop(1);
}

const wchar_t* CTextButton::GetClassNameW() {
    return L"CTextButton";
}

void CTextButton::SetTextButtonColor(Argb normal, Argb hover, Argb pressed, Argb disabled) {
    m_colours[0] = normal;
    m_colours[1] = hover;
    m_colours[2] = pressed;
    m_colours[3] = disabled;
    UpdateControl(1, 0);
}

void CTextButton::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    m_down = false;
    StoreState(enabled ? 0 : 3);
}

int CTextButton::OnControlSetCursor(unsigned, CPoint) {
    return 0;
}

int CTextButton::OnControlMouseMove(unsigned, CPoint point) {
    // Hover is not tracked while pressed (state 2).
    if (!IsEnabled() || GetState() == 2) return 0;
    return SetState(IsInside(point) ? 1 : 0) ? 1 : 0;
}

// A press inside shows the pressed state and sends NOTIFY_BUTTONDOWN at once, before any release.
int CTextButton::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !IsInside(point)) return 0;
    m_down = true;
    SetState(2);
    SendMessageW(NOTIFY_BUTTONDOWN);
    return 1;
}

int CTextButton::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    return ReleasePress(point);
}

// The keyboard path sends NOTIFY_CLICK without changing the visual state.
int CTextButton::OnKeyPress() {
    SendMessageW(NOTIFY_CLICK);
    return 1;
}

void CTextButton::DrawSlot(Canvas& canvas, int slot, const CRect& box) {
    // Slot 0 uses the text colour; the & 3 keeps other slots inside the four entries.
    const Argb colour = slot == 0 ? GetTextColor() : m_colours[slot & 3];
    DrawTitle(canvas, box, colour, TextAlign::Center);
}

CIconButton::CIconButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible,
                         int enabled)
    : MButton(parent, id, rect, text, visible, enabled), m_colours{0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF323232} {}

const wchar_t* CIconButton::GetClassNameW() {
    return L"CIconButton";
}

// The normal colour becomes the text colour, which DrawSlot uses for slot 0.
void CIconButton::SetTextButtonColor(Argb normal, Argb hover, Argb pressed, Argb disabled) {
    SetTextColor(normal);
    m_colours[1] = hover;
    m_colours[2] = pressed;
    m_colours[3] = disabled;
    UpdateControl(1, 0);
}

// Only the icon rect's left edge is read, as the icon's x offset inside the box.
void CIconButton::SetTextRect(CRect text, CRect icon) {
    m_iconRect = icon;
    MButton::SetTextRect(text);
    UpdateControl(1, 0);
}

void CIconButton::DrawSlot(Canvas& canvas, int slot, const CRect& box) {
    DrawStripFrame(canvas, GetStateImage(), GetFrames(), slot, box, GetFrameSize());
    const detail::OwnedImage& icon = Icon();
    if (!icon.IsEmpty()) {
        // A single-frame icon is used for every state; a multi-frame icon follows the slot. The
        // icon is centred vertically.
        const int frame = icon.Frames() == 1 ? 0 : slot;
        const int x = box.left + m_iconRect.left;
        const int y = box.top + (box.Height() - icon.Height()) / 2;
        DrawOwnedFrame(canvas, icon, frame, CRect(x, y, x + icon.FrameWidth(), y + icon.Height()), -1);
    }
    DrawTitle(canvas, TitleBox(box), slot == 0 ? GetTextColor() : m_colours[slot & 3], TextAlign::Center);
}

LCDModeButton::LCDModeButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible,
                             int enabled)
    : ButtonBase(parent, id, rect, 4, visible, enabled) {
    SetControlTitle(text);
    SetTabStop(1);
}

const wchar_t* LCDModeButton::GetClassNameW() {
    return L"LCDModeButton";
}

void LCDModeButton::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    m_down = false;
    StoreState(enabled ? 0 : 3);
}

void LCDModeButton::SetCheck(int check) {
    check = check ? 1 : 0;
    if (check == m_check) return;
    m_check = check;
    UpdateControl(1, 0);
}

void LCDModeButton::SetInfoDesc(CString first, CString second) {
    m_desc[0] = std::move(first);
    m_desc[1] = std::move(second);
    UpdateControl(1, 0);
}

int LCDModeButton::OnControlMouseMove(unsigned, CPoint point) {
    if (!IsEnabled() || GetState() == 2) return 0;
    return SetState(IsInside(point) ? 1 : 0) ? 1 : 0;
}

// The check flips on press, not on release. StoreState records the pressed state, and the redraw
// is requested below.
int LCDModeButton::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !IsInside(point)) return 0;
    m_down = true;
    m_check = !m_check;
    StoreState(2);
    // The check is content: every slot shows it, so all are rendered again.
    UpdateControl(1, 0);
    return 1;
}

int LCDModeButton::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    return ReleasePress(point);
}

// The keyboard path flips the check and notifies in one step.
int LCDModeButton::OnKeyPress() {
    m_check = !m_check;
    UpdateControl(1, 0);
    SendMessageW(NOTIFY_CLICK);
    return 1;
}

void LCDModeButton::DrawSlot(Canvas& canvas, int slot, const CRect& box) {
    DrawStripFrame(canvas, GetStateImage(), GetFrames(), slot, box, 8);
    if (m_check)
        canvas.StrokeRoundRect(RectF(box.left + 1, box.top + 1, box.Width() - 2, box.Height() - 2), 6,
                               Manager::GetSelectColor(), 2);
    const Argb colour = slot == 3 ? 0xFF808080 : GetTextColor();
    // The descriptions are drawn only when both are non-empty; otherwise the title is centred in
    // the whole box.
    const bool withDesc = !m_desc[0].empty() && !m_desc[1].empty();
    if (!withDesc) {
        DrawTitle(canvas, box, colour, TextAlign::Center);
        return;
    }
    // Title in the upper half, the two descriptions below it, dimmer.
    const int third = box.Height() / 3;
    DrawTitle(canvas, CRect(box.left + 8, box.top, box.right - 8, box.top + third + 4), colour,
              TextAlign::Center);
    // Keeps the colour's RGB and sets alpha to 0xA0: 0xFFFFFFFF becomes 0xA0FFFFFF.
    const Argb dim = (colour & 0x00FFFFFF) | 0xA0000000;
    DrawTitle(canvas, CRect(box.left + 8, box.top + third, box.right - 8, box.top + 2 * third), dim,
              TextAlign::Center, m_desc[0]);
    DrawTitle(canvas, CRect(box.left + 8, box.top + 2 * third - 4, box.right - 8, box.bottom), dim,
              TextAlign::Center, m_desc[1]);
}

}  // namespace Orv
