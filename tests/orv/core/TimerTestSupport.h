#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "orv/MessageLoop.h"

namespace OrvTimerTest {

using namespace std::chrono_literals;

// Bounds are generous: the tests share two cores with other builds.
constexpr auto kPatience = 10s;

// Dispatches this thread's messages until the condition holds; false when it never did.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kPatience) {
    auto& loop = Orv::MessageLoop::Current();
    const auto end = std::chrono::steady_clock::now() + limit;
    Orv::Message m;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        if (loop.Peek(m)) {
            if (m.id != Orv::Msg::Quit) loop.Dispatch(m);
        } else {
            std::this_thread::sleep_for(1ms);
        }
    }
    return true;
}

inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = kPatience) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Counts (and dispatches) what is queued on this thread's loop right now.
inline int TakeQueued(Orv::MessageId id) {
    auto& loop = Orv::MessageLoop::Current();
    // Everything queued now is taken before any of it runs: a tick that runs frees the timer to queue the
    // next one, which must not be counted as part of the backlog.
    std::vector<Orv::Message> queued;
    Orv::Message m;
    while (loop.Peek(m)) queued.push_back(m);
    int n = 0;
    for (const Orv::Message& taken : queued) {
        n += taken.id == id;
        if (taken.id != Orv::Msg::Quit) loop.Dispatch(taken);
    }
    return n;
}

// Runs the body on a thread of its own and tells whether it ended within the patience. A body that waits for
// a lock its own thread holds never ends: it is left behind with everything it made, and the run goes on.
inline bool EndsInTime(std::function<void()> body) {
    auto ended = std::make_shared<std::promise<void>>();
    std::future<void> done = ended->get_future();
    std::thread runner([ended, body = std::move(body)] {
        body();
        ended->set_value_at_thread_exit();
    });
    if (done.wait_for(kPatience) != std::future_status::ready) {
        runner.detach();
        return false;
    }
    runner.join();
    return true;
}

// Runs the body as the user-interface thread of a loop of its own, so no test sees another's messages.
inline void OnFreshUiThread(const std::function<void()>& body) {
    std::thread ui(body);
    ui.join();
}

}  // namespace OrvTimerTest
