/*
 * Per-thread message queues that any thread can post to, drained only by the thread that made
 * them. PostToCore, InvalidateOnCore and SetLoopTimer change a LoopCore under its lock and then
 * wake the owner through its condition variable and, when the loop pumps native windows, an SDL
 * wake event. Peek takes work in a fixed order: SDL events translated and routed to their windows'
 * loops, posted messages, pending paint rectangles, then the earliest due timer. Get sleeps in SDL
 * or on the condition variable until the next timer deadline. Run drives Get and Dispatch until
 * its exit flag is set or a Quit arrives.
 */
#include "orv/MessageLoop.h"

#include <algorithm>
#include <climits>

#include "platform/LoopCore.h"
#include "platform/WindowInternal.h"

namespace Orv {

namespace {

void Wake(LoopCore& core, bool native) {
    // The owner thread is not asleep while it posts to itself; it finds the message on its next look.
    if (std::this_thread::get_id() == core.owner) return;
    // Both, because a loop that owns windows waits on the condition variable once video has stopped.
    core.wake.notify_all();
    if (!native) return;
    // One wake event in SDL's queue is enough; the flag is cleared when the loop takes it.
    if (core.nativeWakePending.exchange(true)) return;
    SDL_Event event{};
    event.type = WakeEventType();
    // If SDL refuses the event the flag is cleared again, so the next post tries to wake the loop
    // instead of counting on an event that never arrived.
    if (SDL_PushEvent(&event) != 1) core.nativeWakePending.store(false);
}

CRect ClientBounds(WindowHandle window) {
    return window.GetClientRect();
}

}  // namespace

// The function-local static is initialised once for all threads, so every loop compares against
// the same event type.
Uint32 WakeEventType() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

// Whether to push an SDL event is read under the lock, but the wake happens after the lock is
// released, so the woken thread does not immediately block on it.
bool PostToCore(LoopCore& core, Message message) {
    bool native = false;
    {
        std::lock_guard lock(core.lock);
        if (core.ended) return false;
        core.posted.push_back(std::move(message));
        native = core.pumpsNative;
    }
    Wake(core, native);
    return true;
}

bool InvalidateOnCore(LoopCore& core, WindowHandle window, const CRect& rect) {
    bool native = false;
    {
        std::lock_guard lock(core.lock);
        if (core.ended) return false;
        // An empty rectangle stands for the whole client area; it is resolved on the owner thread.
        const CRect whole(0, 0, INT_MAX / 2, INT_MAX / 2);
        // Each window keeps one pending rectangle, and further invalidations merge into it until
        // Peek turns it into a single paint.
        CRect& dirty = core.dirty[window.id()];
        dirty = CRect::Union(dirty, rect.IsRectEmpty() ? whole : rect);
        native = core.pumpsNative;
    }
    Wake(core, native);
    return true;
}

void ForgetWindow(LoopCore& core, WindowHandle window) {
    std::lock_guard lock(core.lock);
    core.dirty.erase(window.id());
    // Both window timers and the hover timer of the window are removed.
    std::erase_if(core.timers, [&](const LoopTimer& t) { return t.window == window; });
}

void SetLoopTimer(LoopCore& core, const LoopTimer& timer) {
    bool native = false;
    {
        std::lock_guard lock(core.lock);
        // A timer is keyed by window, id and hover flag; setting an existing key replaces it,
        // including its due time.
        auto it = std::find_if(core.timers.begin(), core.timers.end(), [&](const LoopTimer& t) {
            return t.window == timer.window && t.id == timer.id && t.hover == timer.hover;
        });
        if (it != core.timers.end())
            *it = timer;
        else
            core.timers.push_back(timer);
        native = core.pumpsNative;
    }
    // The owner may be asleep with a later deadline than this timer's.
    Wake(core, native);
}

// No wake is needed: an owner sleeping until a removed timer's deadline wakes, finds nothing due
// and sleeps again.
bool KillLoopTimer(LoopCore& core, WindowHandle window, WParam id, bool hover) {
    std::lock_guard lock(core.lock);
    return std::erase_if(core.timers, [&](const LoopTimer& t) {
               return t.window == window && t.id == id && t.hover == hover;
           }) != 0;
}

std::shared_ptr<LoopCore> CurrentLoopCore() {
    return MessageLoop::Current().Ref().Core();
}

bool CoalescedPost::Post(WindowHandle window, MessageId id, WParam wParam, LParam lParam) {
    // At most one message is outstanding; while the flag is set, further calls return false
    // without posting.
    if (pending_.exchange(true, std::memory_order_acq_rel)) return false;
    if (window.Post(id, wParam, lParam)) return true;
    // A failed post clears the flag so a later call can try again; otherwise Taken would never be
    // reached.
    pending_.store(false, std::memory_order_release);
    return false;
}

void CoalescedPost::Taken() {
    pending_.store(false, std::memory_order_release);
}

bool CoalescedPost::IsPending() const {
    return pending_.load(std::memory_order_acquire);
}

LoopRef::LoopRef(std::shared_ptr<LoopCore> core) : core_(std::move(core)) {}

bool LoopRef::Post(Message message) const {
    return core_ && PostToCore(*core_, std::move(message));
}

bool LoopRef::PostTask(std::function<void()> task) const {
    Message m;
    m.id = Msg::RunTask;
    m.task = std::move(task);
    return Post(std::move(m));
}

bool LoopRef::PostQuit(int exitCode) const {
    Message m;
    m.id = Msg::Quit;
    m.wParam = WParam(exitCode);
    return Post(std::move(m));
}

MessageLoop::MessageLoop() : core_(std::make_shared<LoopCore>()) {
    // Translated SDL events find their target windows through this lookup.
    core_->translation.lookup = TargetForSdlWindow;
}

MessageLoop::~MessageLoop() {
    // What is still queued is destroyed after the lock is released: a task's captured state may post to
    // this loop as it goes, and that post must find the loop ended rather than wait for its lock.
    std::deque<Message> left;
    {
        std::lock_guard lock(core_->lock);
        core_->ended = true;
        left.swap(core_->posted);
    }
}

MessageLoop& MessageLoop::Current() {
    // Each thread gets its own loop, made on first use and destroyed at thread exit, which marks
    // the core ended so posts through a LoopRef return false.
    thread_local MessageLoop loop;
    return loop;
}

LoopRef MessageLoop::Ref() const {
    return LoopRef(core_);
}

bool MessageLoop::Post(Message message) {
    return PostToCore(*core_, std::move(message));
}

bool MessageLoop::PostTask(std::function<void()> task) {
    return Ref().PostTask(std::move(task));
}

void MessageLoop::PostQuit(int exitCode) {
    Ref().PostQuit(exitCode);
}

void MessageLoop::InjectInput(Message message) {
    if (message.id == Msg::Paint) {
        // Paint goes through invalidation so it merges with the pending dirty rectangle rather
        // than queueing a second paint.
        message.window.Invalidate(message.rect);
        return;
    }
    std::shared_ptr<NativeWindow> window = FindWindow(message.window);
    if (!window) return;
    // The message goes to the loop of the thread that owns the window, which may not be the
    // calling thread.
    PostToCore(*window->loop, std::move(message));
}

bool MessageLoop::IsShiftDown() const {
    return core_->shift;
}
bool MessageLoop::IsControlDown() const {
    return core_->control;
}
bool MessageLoop::IsAltDown() const {
    return core_->alt;
}

namespace {

void TrackModifiers(LoopCore& core, const Message& m) {
    // Char carries no key code to track; key-up messages clear the flag.
    if (!IsKeyMessage(m.id) || m.id == Msg::Char) return;
    const bool down = m.id == Msg::KeyDown || m.id == Msg::SysKeyDown;
    if (m.wParam == Vk::Shift) core.shift = down;
    if (m.wParam == Vk::Control) core.control = down;
    if (m.wParam == Vk::Menu) core.alt = down;
}

// Reads every SDL event waiting (plus `first`, already taken by a wait) and routes the translated
// messages to the loops owning their windows.
void PumpNative(LoopCore& core, const SDL_Event* first) {
    std::vector<Message> out;
    auto handle = [&](const SDL_Event& e) {
        if (e.type == WakeEventType()) {
            core.nativeWakePending.store(false);
            return;
        }
        TranslateSdlEvent(e, core.translation, out);
        // A drop event owns its file string, so it is freed once translation has seen it.
        if (e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT) SDL_free(e.drop.file);
    };
    if (first) handle(*first);
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    // Messages are routed only after SDL's queue is drained, so one pump delivers a whole burst of
    // input.
    for (Message& m : out) MessageLoop::Current().InjectInput(std::move(m));
}

}  // namespace

bool MessageLoop::Peek(Message& message) {
    LoopCore& core = *core_;
    for (;;) {
        bool pump = false;
        {
            std::lock_guard lock(core.lock);
            pump = core.pumpsNative;
        }
        if (pump && SDL_WasInit(SDL_INIT_VIDEO)) PumpNative(core, nullptr);

        std::unique_lock lock(core.lock);
        if (!core.posted.empty()) {
            message = std::move(core.posted.front());
            core.posted.pop_front();
            lock.unlock();
            // Quit, tasks and messages without a window bypass the filter and modifier tracking.
            if (message.id == Msg::Quit || message.id == Msg::RunTask || message.window.IsNull()) return true;
            // The filter may swallow the message; the loop then looks for the next one.
            if (!FilterTakenMessage(message)) continue;
            TrackModifiers(core, message);
            return true;
        }
        if (!core.dirty.empty()) {
            auto it = core.dirty.begin();
            const WindowHandle window(it->first);
            const CRect rect = it->second;
            core.dirty.erase(it);
            lock.unlock();
            // The stored rectangle may be the oversized whole-area one; clipping to the current
            // client area gives the real paint region, e.g. (0,0,300,200) for a 300 by 200 client.
            const CRect clipped = CRect::Intersect(rect, ClientBounds(window));
            if (clipped.IsRectEmpty()) continue;  // dead window or nothing visible left
            message = Message{};
            message.window = window;
            message.id = Msg::Paint;
            message.rect = clipped;
            return true;
        }
        const Clock::time_point now = Clock::now();
        auto due = std::min_element(core.timers.begin(), core.timers.end(),
                                    [](const LoopTimer& a, const LoopTimer& b) { return a.due < b.due; });
        // Only the earliest due timer fires per call; others due at once come out on the following
        // calls.
        if (due != core.timers.end() && due->due <= now) {
            const LoopTimer timer = *due;
            // Hover timers fire once and are removed before their message is built.
            if (timer.hover) {
                core.timers.erase(due);
                lock.unlock();
                if (MakeHoverMessage(timer.window, message)) return true;
                continue;
            }
            // Rescheduled from now, not from the missed deadline: a late loop gets one tick, not a burst.
            due->due = now + timer.interval;
            message = Message{};
            message.window = timer.window;
            message.id = Msg::Timer;
            message.wParam = timer.id;
            return true;
        }
        return false;
    }
}

bool MessageLoop::Get(Message& message) {
    LoopCore& core = *core_;
    for (;;) {
        // Get reports false only for Quit, while still handing that message to the caller.
        if (Peek(message)) return message.id != Msg::Quit;
        std::unique_lock lock(core.lock);
        // Checked again under the lock because a post may land between Peek and here; once the
        // lock is held, a later post's notify finds this thread waiting.
        if (!core.posted.empty() || !core.dirty.empty()) continue;
        Clock::time_point deadline = Clock::time_point::max();
        for (const LoopTimer& t : core.timers) deadline = std::min(deadline, t.due);
        if (core.pumpsNative && SDL_WasInit(SDL_INIT_VIDEO)) {
            lock.unlock();
            int timeout = -1;
            if (deadline != Clock::time_point::max()) {
                // Rounded up so the wait does not end just before the deadline: 2.3 ms left waits
                // 3 ms, and a deadline already past waits 0.
                const auto left =
                    std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
                timeout = int(std::clamp<long long>(left, 0, INT_MAX));
            }
            SDL_Event event;
            // The event taken by the wait is handed to PumpNative so it is not lost.
            if (SDL_WaitEventTimeout(&event, timeout)) PumpNative(core, &event);
            continue;
        }
        // Spurious or early wakeups just go round the loop and look again.
        if (deadline == Clock::time_point::max())
            core.wake.wait(lock);
        else
            core.wake.wait_until(lock, deadline);
    }
}

LResult MessageLoop::Dispatch(const Message& message) {
    if (message.id == Msg::RunTask) {
        if (message.task) message.task();
        return 0;
    }
    // Holding the record keeps the procedure alive even when it destroys its own window.
    std::shared_ptr<NativeWindow> window = FindWindow(message.window);
    if (!window) return 0;
    // Windows without their own procedure get the default handling.
    return window->proc ? window->proc(message) : DefaultWindowProc(message);
}

bool MessageLoop::Run(LoopExit& exit, const std::function<bool(const Message&)>& preTranslate) {
    Message message;
    while (!exit.done) {
        if (!Get(message)) {
            // The quit is posted again so an enclosing Run on the same thread also ends.
            PostQuit(int(message.wParam));
            return false;
        }
        // A true result from preTranslate consumes the message before dispatch.
        if (preTranslate && preTranslate(message)) continue;
        Dispatch(message);
    }
    return true;
}

}  // namespace Orv
