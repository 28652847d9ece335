/*
 * Three buttons built on a shared button base. CImageButton draws a centred icon over its skin
 * frame and shows its title in a bubble while hovered. LongPressButton repeats NOTIFY_LONGPRESS
 * while it is held. CHelpButton is a help mark without states whose bubble follows the pointer in
 * and out. m_bubbleShown records whether ShowButtonBubble succeeded, so a hide is only issued
 * after a successful show.
 */
#include "orv/ImageButton.h"

#include "controls/ButtonBubble.h"
#include "controls/PictureDrawing.h"
#include "orv/Canvas.h"
#include "orv/Notify.h"

namespace Orv {

namespace {

// Repeat interval in milliseconds: a held button first fires after more than 300 ms have passed,
// then again after each further interval.
constexpr std::uint64_t kRepeatMs = 300;

}  // namespace

CImageButton::CImageButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible,
                           int enabled)
    : MButton(parent, id, rect, text, visible, enabled) {}

const wchar_t* CImageButton::GetClassNameW() {
    return L"CImageButton";
}

void CImageButton::FollowState() {
    if (m_bubbleMode == AIRBLADDER_NONE) return;
    const CRect r = GetRect();
    // The bubble appears in hover state 1 and goes in any other state, including pressed. Its x is
    // the right or left edge for those modes, otherwise 0.
    if (GetState() == 1 && !m_bubbleShown) {
        const int x = m_bubbleMode == AIRBLADDER_RIGHT  ? r.right
                      : m_bubbleMode == AIRBLADDER_LEFT ? r.left
                                                        : 0;
        // Keeps the result, so a failed show is never followed by a hide.
        m_bubbleShown = ShowButtonBubble(*this, GetTitle(), CPoint(x, r.top + r.Height() / 2), m_bubbleMode);
    } else if (GetState() != 1 && m_bubbleShown) {
        m_bubbleShown = false;
        HideButtonBubble(*this);
    }
}

int CImageButton::OnControlMouseMove(unsigned flags, CPoint point) {
    const int changed = MButton::OnControlMouseMove(flags, point);
    FollowState();
    return changed;
}

int CImageButton::OnControlLButtonDown(unsigned flags, CPoint point) {
    // The bubble goes before the parent hears of the press.
    if (m_bubbleShown && IsEnabled() && IsInside(point)) {
        m_bubbleShown = false;
        HideButtonBubble(*this);
    }
    return MButton::OnControlLButtonDown(flags, point);
}

void CImageButton::DrawSlot(Canvas& canvas, int slot, const CRect& box) {
    DrawStripFrameAt(canvas, GetStateImage(), GetFrames(), slot, box.TopLeft());
    const detail::OwnedImage& icon = Icon();
    if (icon.IsEmpty()) return;
    // The icon is centred in the box, then moved 2 px right and 4 px up. Example: a 60-wide box
    // with a 20-wide icon frame puts x at box.left + 22.
    const int x = box.left + (box.Width() - icon.FrameWidth()) / 2 + 2;
    const int y = box.top + (box.Height() - icon.Height()) / 2 - 4;
    DrawOwnedFrame(canvas, icon, 0, CRect(x, y, x + icon.FrameWidth(), y + icon.Height()), -1);
}

LongPressButton::LongPressButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : CImageButton(parent, id, rect, L"", visible, enabled) {
    SetRunTimer(1);
}

const wchar_t* LongPressButton::GetClassNameW() {
    return L"LongPressButton";
}

int LongPressButton::OnControlLButtonDown(unsigned flags, CPoint point) {
    if (IsEnabled() && IsInside(point)) {
        // The press time is the reference for the first repeat, and the timer starts only for a
        // press inside an enabled button.
        m_pressedAt = Now();
        m_held = true;
        AddMTimer();
    }
    return CImageButton::OnControlLButtonDown(flags, point);
}

int LongPressButton::OnControlLButtonUp(unsigned flags, CPoint point) {
    // Clearing m_held before the base release stops the timer whether or not the release counts as
    // a click.
    m_held = false;
    return CImageButton::OnControlLButtonUp(flags, point);
}

void LongPressButton::SetControlEnabled(int enabled) {
    m_held = false;
    CImageButton::SetControlEnabled(enabled);
}

int LongPressButton::IsTimerActive() {
    return m_held && IsVisible() ? 1 : 0;
}

int LongPressButton::OnControlTimer() {
    // Repeats only while the base button still reports the pressed state 2.
    if (!m_held || !IsVisible() || GetState() != 2) return 0;
    const std::uint64_t now = Now();
    if (now - m_pressedAt <= kRepeatMs) return 0;
    // The reference time moves forward, so each repeat needs another full interval.
    m_pressedAt = now;
    SendMessageW(NOTIFY_LONGPRESS);
    return 1;
}

CHelpButton::CHelpButton(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible,
                         int enabled)
    : ButtonBase(parent, id, rect, 1, visible, enabled) {
    SetControlTitle(text);
}

const wchar_t* CHelpButton::GetClassNameW() {
    return L"CHelpButton";
}

int CHelpButton::OnControlMouseMove(unsigned, CPoint point) {
    const CRect r = GetRect();
    if (IsInside(point)) {
        // Already shown: moving within the button does not show the bubble again.
        if (m_bubbleShown) return 0;
        // In left mode the anchor sits 2 px left of the button; otherwise it sits 20 px right of
        // its left edge.
        const CPoint at =
            m_bubbleMode == AIRBLADDER_LEFT ? CPoint(r.left - 2, r.top) : CPoint(r.left + 20, r.top);
        m_bubbleShown = ShowButtonBubble(*this, GetTitle(), at, m_bubbleMode);
        return 0;
    }
    if (m_bubbleShown) {
        m_bubbleShown = false;
        HideButtonBubble(*this);
    }
    return 0;
}

void CHelpButton::DrawSlot(Canvas& canvas, int, const CRect& box) {
    // The first frame stretched over the button: the help mark has no states.
    DrawStripFrame(canvas, GetStateImage(), GetFrames(), 0, box, 0);
}

}  // namespace Orv
