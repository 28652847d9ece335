// The focus and Tab order. Every change goes through SetFocusControl, which copes with null on either side.
#include <algorithm>
#include <iterator>

#include "orv/MControl.h"
#include "orv/PaintManager.h"

namespace Orv {

namespace {

bool Focusable(MControl* c) {
    return !c->IsRemoved() && c->IsVisible() && c->IsEnabled() && c->IsTabStop();
}

// The next focusable control after `from` in the order given (wrapping once); null when `from` is not
// in the list at all, so a stale focus never lands somewhere arbitrary.
template <typename It>
MControl* Scan(It begin, It end, MControl* from) {
    It start = begin;
    if (from) {
        start = std::find(begin, end, from);
        if (start == end) return nullptr;
        for (It it = std::next(start); it != end; ++it)
            if (Focusable(*it)) return *it;
    }
    for (It it = begin; it != end; ++it)
        if (Focusable(*it)) return *it;
    return nullptr;
}

}  // namespace

void PaintManager::SetFocusControl(MControl* control) {
    if (control == focus_) return;
    MControl* old = focus_;
    focus_ = control;
    DispatchScope scope;
    const std::weak_ptr<int> life = life_;
    if (old && !old->IsRemoved()) old->SetControlFocus(0);
    if (life.expired()) return;
    // The old control's handler may have moved the focus on; the latest request wins.
    if (control && focus_ == control && !control->IsRemoved()) control->SetControlFocus(1);
}

MControl* PaintManager::GetNextFocusableControl() {
    const std::vector<MControl*> controls = GetControls();
    // A focus inside a panel counts as its top-level ancestor, where the scan continues.
    MControl* from = focus_ ? focus_->GetTopControl() : nullptr;
    return Scan(controls.begin(), controls.end(), from);
}

MControl* PaintManager::GetPrevFocusableControl() {
    const std::vector<MControl*> controls = GetControls();
    MControl* from = focus_ ? focus_->GetTopControl() : nullptr;
    return Scan(controls.rbegin(), controls.rend(), from);
}

bool PaintManager::PreTranslateMessage(const Message& msg) {
    if (msg.window != window_ || window_.IsNull()) return false;
    if ((msg.id != Msg::KeyDown && msg.id != Msg::SysKeyDown) || msg.wParam != Vk::Tab) return false;
    const unsigned modifiers = GetModifierCode();
    MControl* next = nullptr;
    if (modifiers == 0)
        next = GetNextFocusableControl();
    else if (modifiers == 0x10)
        next = GetPrevFocusableControl();
    else
        return false;
    if (!next || next == focus_) return false;
    SetFocusVisible(true);
    SetFocusControl(next);
    return true;
}

}  // namespace Orv
