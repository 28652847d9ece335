#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "orv/Export.h"
#include "orv/Messages.h"
#include "orv/Window.h"

namespace Orv {

// The window timers that single controls ask for: records keyed by control and the control's own key, each
// holding a window timer of the manager's window. All records sit under one lock; the callbacks run on the
// window's thread (from its Timer message) outside that lock.
class ORV_API ControlTimers {
public:
    using Control = const void*;

    // Window timer ids handed to controls lie in 1 ... kIdRange - 1; the overlay's fixed ids are never given.
    static constexpr unsigned kIdRange = 240;
    static constexpr unsigned kFixedIds[] = {66, 88, 99};
    static bool IsFixedId(unsigned id);
    // The first id after `last` (wrapping) that is neither fixed nor in use; 0 when every id is taken.
    static unsigned NextFreeId(unsigned last, const std::function<bool(unsigned)>& inUse);

    explicit ControlTimers(WindowHandle window = {});
    ~ControlTimers();  // kills every timer
    ControlTimers(const ControlTimers&) = delete;
    ControlTimers& operator=(const ControlTimers&) = delete;

    void SetWindow(WindowHandle window);

    // 0 when the control's timer with this key already runs, when no id is free or when the window refuses
    // the timer; 1 when it was started, or restarted with the new interval after a KillTimer.
    int SetTimer(Control control, unsigned key, unsigned elapse, std::function<void()> onTimer);
    // Stops the timer and keeps its record (and id) for a restart. Once it returns, the callback does not
    // start again and a run of it on another thread has ended.
    bool KillTimer(Control control, unsigned key);
    // Stops and forgets every timer of the control, with the same waiting.
    void KillTimer(Control control);
    void ClearTimers();

    // The window's Timer message: runs every live record with that id; true when one ran. A callback may
    // destroy this object; the records after it are then not run.
    bool OnTimer(WParam systemId);

    // The window timer id of a record, killed or not; 0 when there is none.
    unsigned GetSystemId(Control control, unsigned key) const;

private:
    struct Record {
        WindowHandle window;
        Control control = nullptr;
        unsigned key = 0;
        unsigned systemId = 0;
        bool killed = false;
        std::uint64_t serial = 0;  // tells a record apart from a later one with the same key
        std::shared_ptr<const std::function<void()>> onTimer;
    };

    Record* Find(Control control, unsigned key);
    void WaitNotRunning(std::unique_lock<std::mutex>& held, const std::function<bool(const Record&)>& match);

    mutable std::mutex lock_;
    std::condition_variable idle_;
    std::vector<Record> records_;
    std::vector<std::uint64_t> running_;  // serials of records whose callback runs now
    std::thread::id callbackThread_;
    WindowHandle window_;
    unsigned lastId_ = 4096;
    std::uint64_t nextSerial_ = 1;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Orv
