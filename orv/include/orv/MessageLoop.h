#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "orv/Export.h"
#include "orv/Geometry.h"
#include "orv/Messages.h"
#include "orv/String.h"
#include "orv/Window.h"

namespace Orv {

struct Message {
    WindowHandle window;  // null for a message to the thread itself (Quit, RunTask)
    MessageId id = Msg::Null;
    WParam wParam = 0;
    LParam lParam = 0;
    CRect rect;                  // Paint: the update rectangle in client coordinates
    CString text;                // DropFiles: the file's path (see PathFromBytes)
    std::function<void()> task;  // RunTask: the closure to run on the loop's thread
};

struct LoopCore;

// A posted message of which at most one copy is ever queued. The animation timer thread posts its tick
// this way, so a busy user-interface thread finds one tick waiting, never a backlog, and control code runs
// on that thread only. The handler calls Taken() before doing its work, so a tick that arrives meanwhile
// is queued again rather than lost. Post may be called from any thread.
class ORV_API CoalescedPost {
public:
    // False when a copy is already queued or the window is gone.
    bool Post(WindowHandle window, MessageId id, WParam wParam = 0, LParam lParam = 0);
    void Taken();
    bool IsPending() const;

private:
    std::atomic<bool> pending_{false};
};

// A copyable reference to one thread's loop, for posting to it from any thread. Posting to a loop whose
// thread has ended succeeds and is never delivered.
class ORV_API LoopRef {
public:
    LoopRef() = default;
    explicit LoopRef(std::shared_ptr<LoopCore> core);

    bool Post(Message message) const;
    // Runs the closure on the loop's thread, in order with posted messages.
    bool PostTask(std::function<void()> task) const;
    bool PostQuit(int exitCode) const;

    const std::shared_ptr<LoopCore>& Core() const { return core_; }

private:
    std::shared_ptr<LoopCore> core_;
};

// Set by a handler to end the Run that was given it.
struct LoopExit {
    bool done = false;
};

// The calling thread's message queue. Messages come out in this order: posted messages (and input, in
// arrival order), then one Paint per window with a pending update rectangle, then due timers. When nothing
// is pending, Get blocks: on a condition variable, or in SDL_WaitEventTimeout on the thread that pumps
// native events (under x11 that truly sleeps; SDL's offscreen driver polls about every millisecond).
class ORV_API MessageLoop {
public:
    // The calling thread's loop, made on first use.
    static MessageLoop& Current();

    LoopRef Ref() const;

    // Next message, blocking. False when it is Quit (message.wParam holds the exit code).
    bool Get(Message& message);
    // Next message without blocking; false when none is pending. A Quit is returned like any message.
    bool Peek(Message& message);
    // Hands the message to its window's procedure (or runs its closure); 0 for a dead window.
    LResult Dispatch(const Message& message);

    // Get and Dispatch until exit.done is set by a handler (true) or Quit arrives (false; the Quit is posted
    // again so that every enclosing loop ends too). preTranslate sees each message first and consumes it
    // by returning true. Loops nest: an inner Run ends only on its own flag.
    bool Run(LoopExit& exit, const std::function<bool(const Message&)>& preTranslate = {});

    bool Post(Message message);
    bool PostTask(std::function<void()> task);
    void PostQuit(int exitCode);

    // Input enters here, from the native events or from a test, and meets the same treatment: paint
    // requests are merged, mouse messages follow the capture, input for a disabled window is dropped.
    void InjectInput(Message message);

    // The modifier keys as the loop last saw them in key messages (MouseKey::Shift / MouseKey::Control)
    // and Alt.
    bool IsShiftDown() const;
    bool IsControlDown() const;
    bool IsAltDown() const;

    MessageLoop(const MessageLoop&) = delete;
    MessageLoop& operator=(const MessageLoop&) = delete;
    ~MessageLoop();

private:
    MessageLoop();
    std::shared_ptr<LoopCore> core_;
};

}  // namespace Orv
