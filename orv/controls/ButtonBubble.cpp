/*
 * Shows and hides the paint manager's bubble tip for a control. The manager records the owner by
 * control ID, so HideButtonBubble hides only a bubble this owner still shows.
 */
#include "controls/ButtonBubble.h"

#include "orv/MControl.h"
#include "orv/PaintManager.h"

namespace Orv {

namespace {

// The bubble kind that stands beside its owner with an arrow pointing at it.
constexpr int kSideBubble = 5;

PaintManager* WindowOf(MControl& owner) {
    return dynamic_cast<PaintManager*>(owner.GetManager());
}

}  // namespace

bool ShowButtonBubble(MControl& owner, const CString& text, CPoint point, int mode) {
    PaintManager* manager = WindowOf(owner);
    if (!manager || text.empty()) return false;
    const WindowHandle window = manager->GetPaintWnd();
    if (!window.IsWindow()) return false;
    // The point is first turned from the window's client coordinates into screen coordinates.
    if (!manager->SetAirBladderMsg(text.c_str(), window.ClientToScreen(point), kSideBubble, mode))
        return false;
    manager->ShowAirBladder(1, int(owner.GetControlID()));
    return true;
}

void HideButtonBubble(MControl& owner) {
    PaintManager* manager = WindowOf(owner);
    if (manager && manager->GetAirBladderOwner() == int(owner.GetControlID())) manager->ShowAirBladder(0, 0);
}

}  // namespace Orv
