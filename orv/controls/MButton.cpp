/*
 * A skinned push button with state frames 0 normal, 1 hover, 2 pressed and 3 disabled, plus two
 * checkable variants. MButton tracks a press with m_down and the base state. It sends
 * NOTIFY_BUTTONDOWN on press and NOTIFY_CLICK on a release inside when OnRelease agrees. The
 * variants override OnRelease to change m_check and always agree, and ShownSlot reports a checked,
 * enabled one as slot 2. MButton2 joins the "MouseFunction" group and calls ResetGroup when it
 * becomes checked, while MButton3 toggles on its own.
 */
#include "orv/MButton.h"

#include "controls/PictureDrawing.h"
#include "orv/Canvas.h"
#include "orv/Notify.h"

namespace Orv {

namespace {

constexpr Argb kDisabledText = 0xFF808080;

}  // namespace

MButton::MButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible, int enabled)
    : ButtonBase(parent, id, rect, 4, visible, enabled), m_icon(std::make_unique<detail::OwnedImage>()) {
    SetControlTitle(text);
    SetAlignment(DT_CENTER);
    SetTabStop(1);
}

MButton::~MButton() = default;

const wchar_t* MButton::GetClassNameW() {
    return L"MButton";
}

int MButton::SetIconImage(const wchar_t* file, int frames) {
    const bool loaded = m_icon->LoadFile(file, frames);
    UpdateControl(1, 0);
    return loaded ? 1 : 0;
}

void MButton::SetFrameSize(int corner) {
    if (corner == m_corner) return;
    m_corner = corner;
    UpdateControl(1, 0);
}

void MButton::SetTextRect(CRect rect) {
    if (rect == m_textRect) return;
    m_textRect = rect;
    UpdateControl(1, 0);
}

void MButton::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    m_down = false;
    // Any press in progress is dropped: 3 when disabled, 0 when enabled.
    StoreState(enabled ? 0 : 3);
}

int MButton::OnControlMouseMove(unsigned, CPoint point) {
    // While pressed, moves leave the state alone, so dragging out keeps the pressed frame until
    // release.
    if (!IsEnabled() || GetState() == 2) return 0;
    return SetState(IsInside(point) ? 1 : 0) ? 1 : 0;
}

int MButton::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !IsInside(point)) return 0;
    m_down = true;
    SetState(2);
    SendMessageW(NOTIFY_BUTTONDOWN);
    return 1;
}

int MButton::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    const bool inside = IsInside(point);
    // Completed means a press started on this button, it is still in the pressed state, and the
    // release is inside.
    const bool completed = inside && m_down && GetState() == 2;
    m_down = false;
    // The state before the release decides the return value: 1 only when the visible state
    // changed.
    const int before = GetState();
    SetState(inside ? 1 : 0);
    // Everything of the button is written before its parent hears of it: the handler may delete it.
    if (inside && OnRelease(completed)) SendMessageW(NOTIFY_CLICK);
    return GetState() != before ? 1 : 0;
}

// Decides whether a release inside counts as a click; this version counts only a completed press.
bool MButton::OnRelease(bool completed) {
    return completed;
}

int MButton::OnKeyPress() {
    // A key press is treated as a completed press.
    if (OnRelease(true)) SendMessageW(NOTIFY_CLICK);
    return 1;
}

CRect MButton::TitleBox(const CRect& slot) const {
    // An empty m_textRect lets the title fill the slot; otherwise m_textRect is relative to the
    // slot. Example: a slot at (100,40) with text rect (8,4,60,20) gives (108,44,160,60).
    if (m_textRect.IsRectEmpty()) return slot;
    CRect box = m_textRect;
    box.OffsetRect(slot.left, slot.top);
    return box;
}

void MButton::DrawSlot(Canvas& canvas, int slot, const CRect& box) {
    DrawStripFrame(canvas, GetStateImage(), GetFrames(), slot, box, m_corner);
    CRect text = TitleBox(box);
    // Pressed text shifts 1 px down and right.
    if (slot == 2) text.OffsetRect(1, 1);
    DrawTitle(canvas, text, slot == 3 ? kDisabledText : GetTextColor(), TextAlign::Center);
}

MButton2::MButton2(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MButton(parent, id, rect, L"", visible, enabled) {
    SetGroupName(L"MouseFunction");
}

const wchar_t* MButton2::GetClassNameW() {
    return L"MButton2";
}

int MButton2::ShownSlot() {
    // Checked and enabled shows the pressed frame, while a disabled button shows its stored state.
    return m_check && IsEnabled() ? 2 : GetState();
}

void MButton2::ClearGroupCheck() {
    m_check = 0;
    StoreState(IsEnabled() ? 0 : 3);
    UpdateControl(0, 0);
}

void MButton2::SetCheck(int check) {
    check = check ? 1 : 0;
    if (check == m_check) return;
    m_check = check;
    UpdateControl(0, 0);
    // ResetGroup runs only when the button becomes checked.
    if (m_check) ResetGroup(*this);
}

void MButton2::SetControlCheck(int check) {
    // Sets the check without touching the group.
    m_check = check ? 1 : 0;
    UpdateControl(0, 0);
}

bool MButton2::OnRelease(bool) {
    // A release inside always checks, never unchecks, and then resets the group.
    m_check = 1;
    UpdateControl(0, 0);
    ResetGroup(*this);
    return true;
}

MButton3::MButton3(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MButton(parent, id, rect, L"", visible, enabled) {}

const wchar_t* MButton3::GetClassNameW() {
    return L"MButton3";
}

int MButton3::ShownSlot() {
    return m_check && IsEnabled() ? 2 : GetState();
}

void MButton3::SetCheck(int check) {
    check = check ? 1 : 0;
    if (check == m_check) return;
    m_check = check;
    UpdateControl(0, 0);
}

void MButton3::SetCheckedTextColor(Argb colour) {
    if (colour == m_checkedText) return;
    m_checkedText = colour;
    UpdateControl(1, 0);
}

bool MButton3::OnRelease(bool) {
    // Each release inside toggles the check.
    m_check = !m_check;
    UpdateControl(0, 0);
    return true;
}

void MButton3::DrawSlot(Canvas& canvas, int slot, const CRect& box) {
    DrawStripFrame(canvas, GetStateImage(), GetFrames(), slot, box, GetFrameSize());
    CRect text = TitleBox(box);
    // Disabled is grey, slot 2 (pressed or checked) uses m_checkedText, and other slots use the
    // text colour.
    const Argb colour = slot == 3 ? kDisabledText : slot == 2 ? m_checkedText : GetTextColor();
    DrawTitle(canvas, text, colour, TextAlign::Center);
}

}  // namespace Orv
