#pragma once

// Shared between the message loop and the native windows; not part of the library's interface.

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "orv/MessageLoop.h"
#include "platform/SdlEvents.h"

namespace Orv {

using Clock = std::chrono::steady_clock;

struct LoopTimer {
    WindowHandle window;
    WParam id = 0;
    bool hover = false;  // the pointer-rest timer of TrackMouse, not a window timer
    std::chrono::milliseconds interval{0};
    Clock::time_point due;
};

// One thread's queue. Everything under `lock` may be touched from any thread; the rest only by the owner.
struct LoopCore {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Message> posted;
    std::map<std::uint32_t, CRect> dirty;  // window id -> union of invalidated rectangles
    std::vector<LoopTimer> timers;
    bool pumpsNative = false;  // this thread owns windows, so it waits in SDL and reads its events
    bool ended = false;        // the thread is gone; posts are dropped
    std::atomic<bool> nativeWakePending{false};
    std::thread::id owner = std::this_thread::get_id();  // the loop is made on its thread and never moves

    // Owner thread only.
    TranslationState translation;
    bool shift = false, control = false, alt = false;
};

std::shared_ptr<LoopCore> CurrentLoopCore();
// Queues the message on the core and wakes its thread; false when the thread has ended.
bool PostToCore(LoopCore& core, Message message);
// Records a dirty rectangle (an empty rectangle means the whole client area) and wakes the owner.
bool InvalidateOnCore(LoopCore& core, WindowHandle window, const CRect& rect);
// Drops everything the loop still holds for a destroyed window.
void ForgetWindow(LoopCore& core, WindowHandle window);
void SetLoopTimer(LoopCore& core, const LoopTimer& timer);
bool KillLoopTimer(LoopCore& core, WindowHandle window, WParam id, bool hover);
// The SDL event type that only wakes a loop waiting in SDL; registered once.
Uint32 WakeEventType();

}  // namespace Orv
