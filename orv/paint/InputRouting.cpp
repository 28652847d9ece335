// Mouse, wheel and keys: which top-level control gets them. Inside a control, MControl routes further.
#include <cstdlib>

#include "orv/MControl.h"
#include "orv/MessageLoop.h"
#include "orv/PaintManager.h"

namespace Orv {

namespace {

const CPoint kNowhere(-1, -1);

}  // namespace

// Every call into a control below may end in a notification that deletes the dialog and this manager with
// it; each routine holds a weak reference to the manager's life token and returns at once when it expired.

bool PaintManager::HoverAccepts(unsigned flags, CPoint point) const {
    return hover_ && hover_->IsVisible() && hover_->GetRresponse() && hover_->PtInRect(point) &&
           hover_->OnCheckMouseResponse(flags, point);
}

LResult PaintManager::OnMouseMove(unsigned flags, CPoint point) {
    DispatchScope scope;
    lastMouse_ = point;
    if (!tracked_) tracked_ = window_.TrackMouse(true, kHoverTimeMs);
    cursorSet_ = false;
    const std::weak_ptr<int> life = life_;
    // While the button is down the pressed control keeps every move, inside or out, so a drag follows the
    // pointer beyond the control's edge.
    if (mouseDown_) {
        if (hover_) hover_->OnMouseMove(flags, point);
        return 1;
    }
    // The top-most control under the pointer is looked up on every move: staying with the hovered control
    // while the pointer is inside it would hide a later sibling lying over it.
    MControl* top = TopControlAt(flags, point);
    if (hover_ && hover_ == top && tracked_) {
        hover_->OnMouseMove(flags, point);
        if (life.expired()) return 1;
    } else {
        if (hover_) HideTooltip();
        if (!tracked_) {
            hover_ = nullptr;
            return 1;
        }
        for (MControl* c : GetControls()) {
            if (!c->IsRemoved()) c->OnMouseMove(flags, point);
            if (life.expired()) return 1;
        }
        // A handler may have removed the control it was about to become.
        hover_ = top && !top->IsRemoved() ? top : nullptr;
    }
    if (!cursorSet_ && cursor_ != 0) SetCursor(0);
    return 1;
}

// The old focus hears of its loss, and may delete the dialog from there: callers check their life token.
void PaintManager::LoseFocusUnlessHover() {
    // A focus inside the control under the pointer (a field on a page) stays for now: the press is routed
    // down to its target, which takes the focus itself when it is another control.
    if (focus_ && focus_ != hover_ && focus_->GetTopControl() != hover_) {
        MControl* old = focus_;
        focus_ = nullptr;
        old->SetControlFocus(0);
    }
}

LResult PaintManager::OnLButtonDown(unsigned flags, CPoint point) {
    DispatchScope scope;
    const std::weak_ptr<int> life = life_;
    HideTooltip();
    // A press hides the focus ring until the keyboard moves the focus again.
    SetFocusVisible(false);
    // A press without a move before it (a click from a script, or after the window came up under the
    // pointer) is judged like a move first, so it lands on what is under it.
    if (!mouseDown_ && hover_ != TopControlAt(flags, point)) OnMouseMove(flags, point);
    if (life.expired()) return 1;
    LoseFocusUnlessHover();
    if (life.expired()) return 1;
    if (HoverAccepts(flags, point)) {
        MControl* pressed = hover_;
        mouseDown_ = true;
        if (!focus_ || focus_->GetTopControl() != pressed) focus_ = pressed;
        const int used = pressed->OnLButtonDown(flags, point);
        if (life.expired()) return 1;
        if (!captured_ && HoverAccepts(flags, point)) {
            SetCapture();
            return 1;
        }
        if (used) return 1;
    }
    if (dragEnabled_ && captionRect_.PtInRect(point) && window_.IsWindow()) {
        ReleaseCapture();
        const CPoint screen = window_.ClientToScreen(point);
        window_.Send(Msg::NcLButtonDown, HitTest::Caption, MakePointParam(screen.x, screen.y));
    }
    return 1;
}

LResult PaintManager::OnLButtonUp(unsigned flags, CPoint point) {
    DispatchScope scope;
    if (captured_) ReleaseCapture();
    mouseDown_ = false;
    if (hover_ && hover_->IsVisible() && hover_->GetRresponse()) {
        MControl* released = hover_;
        const CRect before = released->GetRect();
        const std::weak_ptr<int> life = life_;
        released->OnLButtonUp(flags, point);
        if (life.expired()) return 1;
        if (hover_ == released && !before.PtInRect(point)) hover_ = nullptr;
    } else {
        hover_ = nullptr;
    }
    return 1;
}

LResult PaintManager::OnLButtonDblClk(unsigned flags, CPoint point) {
    DispatchScope scope;
    if (hover_ && hover_->IsVisible() && hover_->GetRresponse()) {
        MControl* clicked = hover_;
        const CRect before = clicked->GetRect();
        // The second click of a pair is a press like the first: the release that follows ends it.
        mouseDown_ = true;
        const std::weak_ptr<int> life = life_;
        clicked->OnLButtonDblClk(flags, point);
        if (life.expired()) return 1;
        if (hover_ == clicked && !before.PtInRect(point)) hover_ = nullptr;
    }
    return 1;
}

LResult PaintManager::OnRButtonDown(unsigned flags, CPoint point) {
    DispatchScope scope;
    const std::weak_ptr<int> life = life_;
    HideTooltip();
    SetFocusVisible(false);
    if (!mouseDown_ && hover_ != TopControlAt(flags, point)) OnMouseMove(flags, point);
    if (life.expired()) return 1;
    LoseFocusUnlessHover();
    if (life.expired() || !HoverAccepts(flags, point)) return 1;
    MControl* pressed = hover_;
    focus_ = pressed;
    pressed->OnRButtonDown(flags, point);
    if (life.expired()) return 1;
    if (!captured_ && HoverAccepts(flags, point)) SetCapture();
    return 1;
}

LResult PaintManager::OnRButtonUp(unsigned flags, CPoint point) {
    DispatchScope scope;
    if (captured_) ReleaseCapture();
    if (hover_ && hover_->IsVisible() && hover_->GetRresponse()) hover_->OnRButtonUp(flags, point);
    return 1;
}

LResult PaintManager::OnMouseLeave() {
    DispatchScope scope;
    HideTooltip();
    tracked_ = false;
    if (mouseDown_) return 1;
    if (MControl* left = hover_) {
        hover_ = nullptr;
        left->OnMouseMove(0, kNowhere);
    }
    return 1;
}

LResult PaintManager::OnNcActivate(int active) {
    DispatchScope scope;
    active_ = active != 0;
    if (!active_) {
        HideTooltip();
        tracked_ = false;
        captured_ = false;
        MControl* last = hover_;
        hover_ = nullptr;
        if (last) {
            const std::weak_ptr<int> life = life_;
            if (mouseDown_) {
                mouseDown_ = false;
                last->OnLButtonUp(0, kNowhere);
            } else {
                last->OnMouseMove(0, kNowhere);
            }
            if (life.expired()) return 1;
        }
        mouseDown_ = false;
    }
    Invalidate();
    return 1;
}

LResult PaintManager::OnMouseWheel(unsigned, int delta, CPoint screenPoint) {
    DispatchScope scope;
    const CPoint point = window_.ScreenToClient(screenPoint);
    const int notches = delta / 120;
    const int steps = std::abs(notches);
    const unsigned direction = notches <= 0 ? 1 : 0;  // 1: towards the user
    bool taken = false;
    const std::weak_ptr<int> life = life_;
    for (int i = 0; i < steps; ++i) {
        bool step = hover_ && hover_->OnScroll(1, direction, point);
        if (life.expired()) return 1;
        if (!step) {
            for (MControl* c : GetControls()) {
                step = !c->IsRemoved() && c->OnScroll(1, direction, point);
                if (life.expired()) return 1;
                if (step) break;
            }
        }
        taken = taken || step;
    }
    return taken ? 1 : 0;
}

unsigned PaintManager::GetModifierCode() const {
    const MessageLoop& loop = MessageLoop::Current();
    return (loop.IsAltDown() ? 0x12u : 0u) | (loop.IsControlDown() ? 0x11u : 0u) |
           (loop.IsShiftDown() ? 0x10u : 0u);
}

LResult PaintManager::OnKeyDown(unsigned vk, LParam) {
    DispatchScope scope;
    const unsigned repeat = 1;
    const unsigned modifiers = GetModifierCode();
    const std::weak_ptr<int> life = life_;
    // A field being typed into keeps its keys whatever lies under the pointer.
    if (TextFocus() && focus_->OnKeyDown(vk, repeat, modifiers)) return 1;
    if (life.expired()) return 1;
    if (hover_ && hover_->OnKeyDown(vk, repeat, modifiers)) return 1;
    if (life.expired()) return 1;
    for (MControl* c : GetControls()) {
        if (!c->IsRemoved() && c->OnKeyDown(vk, repeat, modifiers)) break;
        if (life.expired()) return 1;
    }
    return 1;
}

}  // namespace Orv
