// Window timers of single controls, the overlay's and caret's fixed timers, and the animation timer.
#include <algorithm>

#include "orv/MControl.h"
#include "orv/Overlay.h"
#include "orv/PaintManager.h"

namespace Orv {

int PaintManager::SetTimer(MControl* control, unsigned key, unsigned elapse) {
    if (!control || !window_.IsWindow()) return 0;
    return timers_.SetTimer(control, key, elapse, [control] {
        // Records are dropped when their control goes, so the control is alive here.
        DispatchScope scope;
        control->OnTimer();
    });
}

int PaintManager::KillTimer(MControl* control, unsigned key) {
    return timers_.KillTimer(control, key) ? 1 : 0;
}

void PaintManager::KillTimer(MControl* control) {
    timers_.KillTimer(control);
}

void PaintManager::ClearTimers() {
    timers_.ClearTimers();
}

void PaintManager::OnTimer(WParam id) {
    if (overlay_->OnTimer(unsigned(id))) return;
    switch (id) {
        case kCaretTimer:
            caretPhase_ = !caretPhase_;
            Invalidate(caretRect_, 0);
            return;
        case kTooltipTimer:
            window_.KillTimer(kTooltipTimer);
            ShowTipNow();
            return;
        default:
            timers_.OnTimer(id);
            return;
    }
}

// ---- Animation ----

void PaintManager::SetMTimer(unsigned elapse) {
    ticker_.reset();
    ticker_ = std::make_unique<AnimationList>(std::max(1u, elapse));
    RefreshAnimationTimer();
}

void PaintManager::KillMTimer(unsigned) {
    KillMTimer();
}

void PaintManager::KillMTimer() {
    ticker_.reset();
}

void PaintManager::AddMTimer(MControl* control) {
    if (!control) return;
    {
        std::lock_guard held(animationsLock_);
        if (std::find(animations_.begin(), animations_.end(), control) == animations_.end())
            animations_.push_back(control);
    }
    RefreshAnimationTimer();
}

void PaintManager::DeleteTimer(MControl* control) {
    {
        std::lock_guard held(animationsLock_);
        animations_.erase(std::remove(animations_.begin(), animations_.end(), control), animations_.end());
    }
    if (ticker_) ticker_->DeleteTimer(control);
}

bool PaintManager::IsAnimationListed(const MControl* control) const {
    std::lock_guard held(animationsLock_);
    return std::find(animations_.begin(), animations_.end(), control) != animations_.end();
}

bool PaintManager::IsAnimationTimerRunning() const {
    return ticker_ && ticker_->IsRunning();
}

void PaintManager::RefreshAnimationTimer() {
    if (!ticker_) return;
    std::vector<MControl*> listed;
    {
        std::lock_guard held(animationsLock_);
        listed = animations_;
    }
    for (MControl* c : listed) {
        const bool active = !c->IsRemoved() && c->IsTimerActive();
        if (active && !ticker_->Contains(c))
            ticker_->AddMTimer(c, [this, c] { TickAnimation(c); });
        else if (!active)
            ticker_->DeleteTimer(c);
    }
}

void PaintManager::TickAnimation(MControl* control) {
    // The ticker calls only registered controls, and removal unregisters a control before it dies.
    DispatchScope scope;
    const std::weak_ptr<int> life = life_;
    if (control->IsRunTimer() && control->IsVisible() && control->IsParentVisible()) control->OnTimer();
    if (life.expired()) return;
    // Once it stops moving it leaves the ticker, which stops with the last one: an idle window sleeps.
    if (ticker_ && !control->IsRemoved() && !control->IsTimerActive()) ticker_->DeleteTimer(control);
}

}  // namespace Orv
