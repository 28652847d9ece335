#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "orv/Export.h"
#include "orv/MessageLoop.h"

namespace Orv {

// The controls that animate, and the one timer that drives them. The timer runs only while a client is
// registered, so with nothing animating the user-interface thread is never woken. Ticks reach the clients on
// the user-interface thread, in registration order; a client removed during a tick, by itself or by another
// client, gets no further call, not even later in the same tick. Clients must be removed before they die.
// A client may destroy the list from its tick; the clients after it are then not called.
class ORV_API AnimationList {
public:
    using Client = const void*;

    // Ticks go to the calling thread's loop.
    explicit AnimationList(unsigned intervalMs = 16);
    AnimationList(LoopRef loop, unsigned intervalMs);
    ~AnimationList();
    AnimationList(const AnimationList&) = delete;
    AnimationList& operator=(const AnimationList&) = delete;

    // False for a null client or one already registered.
    bool AddMTimer(Client client, std::function<void()> onTick);
    // False when the client was not registered.
    bool DeleteTimer(Client client);
    bool Contains(Client client) const;
    std::size_t Count() const;
    // Whether the timer is set (it is exactly while a client is registered).
    bool IsRunning() const;
    // Whether a tick waits in the loop, not yet taken.
    bool IsTickQueued() const;

    class Timer;
    struct State;

private:
    void Tick();

    // Shared with a tick in progress, so a client that destroys the list from its tick (a dialog closing
    // itself) leaves the running tick with live state that says to stop.
    std::shared_ptr<State> state_;
    unsigned timerId_ = 0;
    unsigned intervalMs_;
    std::unique_ptr<Timer> timer_;
};

}  // namespace Orv
