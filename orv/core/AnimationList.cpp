#include "orv/AnimationList.h"

#include <algorithm>
#include <mutex>

#include "orv/MTimer.h"

namespace Orv {

struct AnimationList::State {
    struct Entry {
        Client client;
        std::shared_ptr<const std::function<void()>> onTick;
    };
    std::mutex lock;
    std::vector<Entry> entries;
    bool dead = false;

    bool Has(Client client) {
        return std::any_of(entries.begin(), entries.end(),
                           [&](const Entry& e) { return e.client == client; });
    }
};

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
    : state_(std::make_shared<State>()),
      intervalMs_(intervalMs),
      timer_(std::make_unique<Timer>(std::move(loop), *this)) {}

AnimationList::~AnimationList() {
    // The callbacks are destroyed after the lock is released: what they captured may use the list as it goes,
    // and would otherwise wait for a lock its own thread holds.
    std::vector<State::Entry> gone;
    {
        std::lock_guard held(state_->lock);
        state_->dead = true;
        gone.swap(state_->entries);
    }
    // The timer goes first: once it is gone no new tick can reach the entries.
    timer_.reset();
}

bool AnimationList::AddMTimer(Client client, std::function<void()> onTick) {
    if (!client) return false;
    bool start = false;
    {
        std::lock_guard held(state_->lock);
        if (state_->Has(client)) return false;
        state_->entries.push_back({client, std::make_shared<const std::function<void()>>(std::move(onTick))});
        start = timerId_ == 0;
        if (start) timerId_ = timer_->SetTimer(intervalMs_, CString(), 0);
    }
    return true;
}

bool AnimationList::DeleteTimer(Client client) {
    unsigned stopId = 0;
    State::Entry gone{};  // destroyed after the lock is released, as in the destructor
    {
        std::lock_guard held(state_->lock);
        auto& entries = state_->entries;
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const State::Entry& e) { return e.client == client; });
        if (it == entries.end()) return false;
        gone = std::move(*it);
        entries.erase(it);
        if (entries.empty()) std::swap(stopId, timerId_);
    }
    // Outside the list's lock: killing waits for a tick running on another thread, and that tick takes it.
    if (stopId != 0) timer_->KillTimer(stopId);
    return true;
}

bool AnimationList::Contains(Client client) const {
    std::lock_guard held(state_->lock);
    return state_->Has(client);
}

std::size_t AnimationList::Count() const {
    std::lock_guard held(state_->lock);
    return state_->entries.size();
}

bool AnimationList::IsRunning() const {
    std::lock_guard held(state_->lock);
    return timerId_ != 0;
}

bool AnimationList::IsTickQueued() const {
    unsigned id = 0;
    {
        std::lock_guard held(state_->lock);
        id = timerId_;
    }
    return id != 0 && timer_->IsTickQueued(id);
}

void AnimationList::Tick() {
    // A snapshot, because a client's tick may add or remove clients; each is checked again just before its
    // call, so a removed client is never called. The state is held here in case a client destroys the list.
    const std::shared_ptr<State> state = state_;
    std::vector<State::Entry> snapshot;
    {
        std::lock_guard held(state->lock);
        snapshot = state->entries;
    }
    for (const State::Entry& e : snapshot) {
        {
            std::lock_guard held(state->lock);
            if (state->dead) return;
            const bool still = std::any_of(state->entries.begin(), state->entries.end(),
                                           [&](const State::Entry& now) { return now.onTick == e.onTick; });
            if (!still) continue;
        }
        if (*e.onTick) (*e.onTick)();
    }
}

}  // namespace Orv
