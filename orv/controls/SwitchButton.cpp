/*
 * A two-state switch that draws one of two image strips, on or off, according to m_check, taking
 * the frame from the state slot. A left press inside arms it, and a release inside toggles it and
 * sends NOTIFY_CLICK with the new check as the last argument. A key press toggles and notifies the
 * same way. SetCheck changes the check silently.
 */
#include "orv/SwitchButton.h"

#include "controls/PictureDrawing.h"
#include "orv/Canvas.h"
#include "orv/Notify.h"

namespace Orv {

CSwitchButton::CSwitchButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : ButtonBase(parent, id, rect, 4, visible, enabled),
      m_on(std::make_unique<detail::OwnedImage>()),
      m_off(std::make_unique<detail::OwnedImage>()) {
    SetTabStop(1);
}

CSwitchButton::~CSwitchButton() = default;

const wchar_t* CSwitchButton::GetClassNameW() {
    return L"CSwitchButton";
}

// Both files are loaded even if the first fails; the result is 1 only when both load.
int CSwitchButton::SetImage(const wchar_t* onFile, const wchar_t* offFile, int frames) {
    const bool on = m_on->LoadFile(onFile, frames);
    const bool off = m_off->LoadFile(offFile, frames);
    UpdateControl(1, 0);
    return on && off ? 1 : 0;
}

// Enabling or disabling drops any press in progress and stores state 0 or 3.
void CSwitchButton::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    m_pressing = false;
    StoreState(enabled ? 0 : 3);
}

void CSwitchButton::SetCheck(int check) {
    check = check ? 1 : 0;
    if (check == m_check) return;
    m_check = check;
    StoreState(IsEnabled() ? 0 : 3);
    UpdateControl(1, 0);
}

int CSwitchButton::OnControlMouseMove(unsigned, CPoint point) {
    // Hover is not tracked while a press is in progress.
    if (!IsEnabled() || m_pressing) return 0;
    return SetState(IsInside(point) ? 1 : 0) ? 1 : 0;
}

int CSwitchButton::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !IsInside(point)) return 0;
    m_pressing = true;
    SetState(1);
    return 1;
}

void CSwitchButton::Toggle() {
    m_check = !m_check;
    // The strips differ: every slot is rendered again.
    UpdateControl(1, 0);
}

int CSwitchButton::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    // A click needs a press that began inside and a release inside. The check is toggled before
    // the state is set, so the redraw uses the new strip, and the notification is sent last.
    const bool click = m_pressing && IsInside(point);
    m_pressing = false;
    if (click) Toggle();
    SetState(IsInside(point) ? 1 : 0);
    if (click) SendMessageW(NOTIFY_CLICK, 0, m_check);
    return click ? 1 : 0;
}

int CSwitchButton::OnKeyPress() {
    Toggle();
    SendMessageW(NOTIFY_CLICK, 0, m_check);
    return 1;
}

void CSwitchButton::DrawSlot(Canvas& canvas, int slot, const CRect& box) {
    const detail::OwnedImage& strip = m_check ? *m_on : *m_off;
    // With no image loaded nothing is drawn. Otherwise the frame is left-aligned and centred
    // vertically in the box.
    if (strip.IsEmpty()) return;
    const int y = box.top + (box.Height() - strip.Height()) / 2;
    DrawOwnedFrame(canvas, strip, slot, CRect(box.left, y, box.left + strip.FrameWidth(), y + strip.Height()),
                   -1);
}

}  // namespace Orv
