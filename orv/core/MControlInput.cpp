// How input travels down the tree of controls once the paint manager has chosen the top-level control.
#include <vector>

#include "orv/MControl.h"

namespace Orv {

namespace {

// A child takes a pointer event only if it is present, visible and responsive, lies under the
// point and also agrees through OnCheckMouseResponse.
bool Accepts(MControl* child, unsigned flags, CPoint point) {
    return !child->IsRemoved() && child->IsVisible() && child->GetRresponse() && child->PtInRect(point) &&
           child->OnCheckMouseResponse(flags, point);
}

}  // namespace

// Children with identifier 1 or 2 get the point as it came in. Every other child gets the point
// after OnMousePointChange shifted it; for a panel that shift is its scroll offset, so content
// children see content coordinates.
CPoint MControl::ForChild(const MControl* child, CPoint original, CPoint translated) {
    const unsigned id = child->GetControlID();
    return id == 1 || id == 2 ? original : translated;
}

int MControl::IsTimerActive() {
    return m_runTimer;
}

void MControl::TakeFocus() {
    // The host tells the old focus it lost it and this control that it has it.
    if (m_manager && m_manager->GetFocusControl() != this) m_manager->SetFocusControl(this);
}

// Returns 1 when a child took the move or one held it before, otherwise 0. An existing
// m_activeChild is checked against the top-most accepting child, which is searched from the end of
// the list because later children lie on top.
int MControl::OnMouseMove(unsigned flags, CPoint point) {
    if (!m_visible || !m_response) return 0;
    DispatchScope scope;
    CPoint inner = point;
    OnMousePointChange(inner);
    const std::vector<MControl*> children = GetControls();
    const bool hadActive = m_activeChild != nullptr;
    if (MControl* active = m_activeChild) {
        // The active child keeps the move only while it is still the top-most child under the pointer (or
        // this control is pressed): a later sibling lying over it must win.
        MControl* top = nullptr;
        for (auto it = children.rbegin(); it != children.rend() && !top; ++it)
            if (Accepts(*it, flags, ForChild(*it, point, inner))) top = *it;
        if (top == active || m_pressed) {
            active->OnMouseMove(flags, ForChild(active, point, inner));
            return 1;
        }
    }
    // Reached when there was no active child or it lost the pointer to another child; the active
    // child is cleared and chosen again below.
    m_activeChild = nullptr;
    if (!m_tooltip.empty() && m_manager && m_rect.PtInRect(point) && OnCheckMouseResponse(flags, point))
        m_manager->ShowTooltip(m_tooltip, m_rect, m_id);
    OnControlSetCursor(flags, point);
    const int used = OnControlMouseMove(flags, point);
    // A pressed control keeps the move and does not look for a new child, so a drag stays with the
    // control that started it.
    if (m_pressed || m_removed) return used;
    MControl* found = nullptr;
    // Every child hears the move so each can update its hover state. The last child that used the
    // move and still contains the point becomes active, which matches the top-most rule above.
    for (MControl* child : children) {
        if (child->IsRemoved()) continue;
        const CPoint at = ForChild(child, point, inner);
        if (child->OnMouseMove(flags, at) && !child->IsRemoved() && child->PtInRect(at)) found = child;
    }
    if (found && !m_removed) m_activeChild = found;
    return found || hadActive ? 1 : 0;
}

// The last enabled child that accepts the point wins, being the one drawn on top. With no hit, an
// earlier active child still receives the press. With no active child at all, this control takes
// focus and handles the press itself, unless taking focus removed it.
int MControl::RoutePress(unsigned flags, CPoint point, Handler route, Handler own) {
    DispatchScope scope;
    CPoint inner = point;
    OnMousePointChange(inner);
    MControl* hit = nullptr;
    for (MControl* child : GetControls())
        if (child->IsEnabled() && Accepts(child, flags, ForChild(child, point, inner))) hit = child;
    if (hit) m_activeChild = hit;
    if (MControl* active = m_activeChild) return (active->*route)(flags, ForChild(active, point, inner));
    TakeFocus();
    if (m_removed) return 1;
    return (this->*own)(flags, point);
}

// Releases and double-clicks go to whichever child the press made active, even after the pointer
// has left it, so a release ends where the press began.
int MControl::RouteToActive(unsigned flags, CPoint point, Handler route, Handler own) {
    DispatchScope scope;
    CPoint inner = point;
    OnMousePointChange(inner);
    if (MControl* active = m_activeChild) return (active->*route)(flags, ForChild(active, point, inner));
    return (this->*own)(flags, point);
}

int MControl::OnLButtonDown(unsigned flags, CPoint point) {
    if (!m_visible || !m_response) return 0;
    // m_pressed is set only for presses inside this control. OnMouseMove then keeps sending moves
    // to the active child until OnLButtonUp clears the flag.
    m_pressed = m_rect.PtInRect(point) ? 1 : 0;
    return RoutePress(flags, point, &MControl::OnLButtonDown, &MControl::OnControlLButtonDown);
}

int MControl::OnLButtonUp(unsigned flags, CPoint point) {
    if (!m_visible || !m_response) return 0;
    m_pressed = 0;
    return RouteToActive(flags, point, &MControl::OnLButtonUp, &MControl::OnControlLButtonUp);
}

int MControl::OnLButtonDblClk(unsigned flags, CPoint point) {
    // Without double-click handling the second click of a pair is just another press.
    if (!m_dblClk) return OnLButtonDown(flags, point);
    if (!m_visible || !m_response) return 0;
    return RouteToActive(flags, point, &MControl::OnLButtonDblClk, &MControl::OnControlLButtonDblClk);
}

int MControl::OnRButtonDown(unsigned flags, CPoint point) {
    if (!m_visible || !m_response) return 0;
    return RoutePress(flags, point, &MControl::OnRButtonDown, &MControl::OnControlRButtonDown);
}

int MControl::OnRButtonUp(unsigned flags, CPoint point) {
    if (!m_visible || !m_response) return 0;
    return RouteToActive(flags, point, &MControl::OnRButtonUp, &MControl::OnControlRButtonUp);
}

// The order is: the active child if it still accepts the point, then this control's own
// OnControlScroll, then the first child in list order under the point. Disabled controls take no
// wheel input.
int MControl::OnScroll(int delta, unsigned direction, CPoint point) {
    if (!m_visible || !m_response || !m_enabled) return 0;
    DispatchScope scope;
    CPoint inner = point;
    OnMousePointChange(inner);
    if (MControl* active = m_activeChild) {
        const CPoint at = ForChild(active, point, inner);
        if (Accepts(active, 0, at) && active->OnScroll(delta, direction, at)) return 1;
    }
    if (!m_rect.PtInRect(point)) return 0;
    if (OnControlScroll(delta, direction, point)) return 1;
    for (MControl* child : GetControls()) {
        if (m_removed) break;
        const CPoint at = ForChild(child, point, inner);
        if (!child->IsRemoved() && child->PtInRect(at) && child->OnScroll(delta, direction, at)) return 1;
    }
    return 0;
}

// A focused child gets the key alone, whatever it returns. Otherwise the active child, this
// control and then each child in turn get the key until one returns nonzero. Once this control is
// removed, the key counts as used.
int MControl::OnKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) {
    if (!m_visible || !m_response) return 0;
    DispatchScope scope;
    const std::vector<MControl*> children = GetControls();
    for (MControl* child : children)
        if (!child->IsRemoved() && child->IsFocused()) return child->OnKeyDown(vk, repeat, modifiers);
    if (MControl* active = m_activeChild)
        if (active->OnKeyDown(vk, repeat, modifiers)) return 1;
    if (m_removed) return 1;
    if (OnControlKeyDown(vk, repeat, modifiers)) return 1;
    for (MControl* child : children) {
        if (m_removed) return 1;
        if (!child->IsRemoved() && child->OnKeyDown(vk, repeat, modifiers)) return 1;
    }
    return 0;
}

// This control's own timer runs first. Children are visited only while they run a timer and are
// visible, and the result is 1 if any of them reported work.
int MControl::OnTimer() {
    DispatchScope scope;
    int used = OnControlTimer();
    for (MControl* child : GetControls()) {
        if (m_removed) break;
        if (!child->IsRemoved() && child->IsRunTimer() && child->IsVisible() && child->OnTimer()) used = 1;
    }
    return used ? 1 : 0;
}

}  // namespace Orv
