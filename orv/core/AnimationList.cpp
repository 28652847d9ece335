#include "orv/AnimationList.h"

#include <algorithm>

#include "orv/MTimer.h"

namespace Orv {

class AnimationList::Timer final : public CMTimer {
public:
    Timer(LoopRef loop, AnimationList& list) : CMTimer(std::move(loop)), list_(list) {}

private:
    // The timer is a member of the list and is destroyed with it, so the list outlives every callback.
    void OnMTimer(unsigned) override { list_.Tick(); }
    AnimationList& list_;
};

AnimationList::AnimationList(unsigned intervalMs) : AnimationList(MessageLoop::Current().Ref(), intervalMs) {}

AnimationList::AnimationList(LoopRef loop, unsigned intervalMs)
    : intervalMs_(intervalMs), timer_(std::make_unique<Timer>(std::move(loop), *this)) {}

AnimationList::~AnimationList() {
    // The timer goes first: once it is gone no tick can reach the entries.
    timer_.reset();
}

bool AnimationList::AddMTimer(Client client, std::function<void()> onTick) {
    if (!client) return false;
    bool start = false;
    {
        std::lock_guard held(lock_);
        if (std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.client == client; }))
            return false;
        entries_.push_back({client, std::make_shared<const std::function<void()>>(std::move(onTick))});
        start = timerId_ == 0;
        if (start) timerId_ = timer_->SetTimer(intervalMs_, CString(), 0);
    }
    return true;
}

bool AnimationList::DeleteTimer(Client client) {
    unsigned stopId = 0;
    {
        std::lock_guard held(lock_);
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.client == client; });
        if (it == entries_.end()) return false;
        entries_.erase(it);
        if (entries_.empty()) std::swap(stopId, timerId_);
    }
    // Outside the list's lock: killing waits for a tick running on another thread, and that tick takes it.
    if (stopId != 0) timer_->KillTimer(stopId);
    return true;
}

bool AnimationList::Contains(Client client) const {
    std::lock_guard held(lock_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.client == client; });
}

std::size_t AnimationList::Count() const {
    std::lock_guard held(lock_);
    return entries_.size();
}

bool AnimationList::IsRunning() const {
    std::lock_guard held(lock_);
    return timerId_ != 0;
}

bool AnimationList::IsTickQueued() const {
    unsigned id = 0;
    {
        std::lock_guard held(lock_);
        id = timerId_;
    }
    return id != 0 && timer_->IsTickQueued(id);
}

void AnimationList::Tick() {
    // A snapshot, because a client's tick may add or remove clients; each is checked again just before its
    // call, so a removed client is never called.
    std::vector<Entry> snapshot;
    {
        std::lock_guard held(lock_);
        snapshot = entries_;
    }
    for (const Entry& e : snapshot) {
        {
            std::lock_guard held(lock_);
            const bool still = std::any_of(entries_.begin(), entries_.end(),
                                           [&](const Entry& now) { return now.onTick == e.onTick; });
            if (!still) continue;
        }
        if (*e.onTick) (*e.onTick)();
    }
}

}  // namespace Orv
