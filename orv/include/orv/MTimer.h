#pragma once

#include <memory>

#include "orv/Export.h"
#include "orv/MessageLoop.h"
#include "orv/String.h"

// A set of periodic timers whose callbacks run on the user-interface thread. The timing runs on a thread of
// its own, which only posts one coalesced tick per timer to the user-interface loop: a slow loop finds one
// tick waiting, never a backlog, and the callbacks never run on two threads. The thread is started by the
// first SetTimer and parked without a deadline while no timer exists, so an idle program is never woken.
// Shared with the popups, so it lives outside the library's namespace like its users expect.
class ORV_API CMTimer {
public:
    // Ticks go to the calling thread's loop; the object belongs to that thread.
    CMTimer();
    explicit CMTimer(Orv::LoopRef loop);
    virtual ~CMTimer();
    CMTimer(const CMTimer&) = delete;
    CMTimer& operator=(const CMTimer&) = delete;

    // A new identifier, unique in the process and never 0. An elapse of 0 ticks every millisecond.
    unsigned SetTimer(unsigned elapse, const Orv::CString& name, int appTimer);
    // Each returns the number of timers left. Once it returns, no callback of that timer starts any more,
    // and a callback of it running on another thread has ended.
    int KillTimer(unsigned id);
    int KillTimer(const Orv::CString& name);  // the first timer of that name
    void KillTimer();

    bool GetTimerIsRun(unsigned id) const;
    bool GetTimerIsRun(const Orv::CString& name) const;
    bool IsAppTimer(unsigned id) const;
    Orv::CString GetTimerName(unsigned id) const;  // empty when unknown
    // The instance owning the timer; null when none.
    static CMTimer* GetMTimer(unsigned id);

    // Whether the timing thread is waiting for a deadline (false while it is parked or not started).
    bool IsTicking() const;
    // Whether a tick of the timer waits in the loop, not yet taken.
    bool IsTickQueued(unsigned id) const;

    struct Core;

protected:
    virtual void OnMTimer(unsigned id) = 0;
    // Called after the first for timers set with appTimer.
    virtual void OnMTimer(unsigned id, const Orv::CString& name);

private:
    friend struct Core;
    std::shared_ptr<Core> core_;
};
