/*
 * Runs one timing thread per CMTimer instance that posts ticks to a message loop, and turns each
 * tick into OnMTimer calls on the loop's thread. SetTimer adds a Record and starts the thread on
 * the first call. Run sleeps until the earliest deadline and posts one task per due timer. Each
 * task holds only a weak reference to Core and calls Deliver. All Record state is shared between
 * the thread, the loop and the public methods under Core::lock. The KillTimer forms and the
 * destructor wait on `idle` until the affected callback has finished.
 */
#include "orv/MTimer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Ids are unique across all instances; zero is never handed out, because zero means "none" to
// KillTimer(name) and "any" to WaitNotRunning.
std::atomic<unsigned> g_nextId{1};

// Every instance's timers, for GetMTimer.
std::mutex g_ownersLock;
// Maps each live timer id to its owning instance; the function-local static is built on first use.
std::map<unsigned, CMTimer*>& Owners() {
    static std::map<unsigned, CMTimer*> owners;
    return owners;
}

// A null owner removes the id; any other value adds or replaces its entry.
void SetOwner(unsigned id, CMTimer* owner) {
    std::lock_guard lock(g_ownersLock);
    if (owner)
        Owners()[id] = owner;
    else
        Owners().erase(id);
}

}  // namespace

// Owned through a shared_ptr: the timing thread's lambda holds a strong reference and posted tasks
// hold weak ones. A tick taken after the Core is gone therefore does nothing.
struct CMTimer::Core : std::enable_shared_from_this<Core> {
    struct Record {
        unsigned id = 0;
        Orv::CString name;
        bool app = false;
        // SetTimer raises a zero elapse to one millisecond, so the timing thread never spins on a
        // zero period.
        std::chrono::milliseconds interval{1};
        Clock::time_point due;
        bool pending = false;  // a tick is queued on the loop and not yet taken
    };

    Orv::LoopRef loop;
    std::mutex lock;
    std::condition_variable wake;  // the timing thread's deadline or a change of the records
    std::condition_variable idle;  // a callback ended
    std::vector<Record> records;
    CMTimer* owner = nullptr;  // cleared by the destructor; read on the loop's thread only under the lock
    std::vector<unsigned> running;  // ids whose callback runs now (nested loops can run several)
    // Set by Deliver to the thread that runs callbacks; WaitNotRunning compares against it to let
    // a callback kill its own timer without deadlock.
    std::thread::id callbackThread;
    std::thread thread;
    bool stop = false;
    // True while the timing thread has records to time; IsTicking reports it.
    bool ticking = false;

    Record* Find(unsigned id) {
        auto it = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.id == id; });
        return it == records.end() ? nullptr : &*it;
    }

    // The timer's callback may be running on the loop's thread; a killer on another thread waits for it, a
    // callback killing its own timer does not.
    void WaitNotRunning(std::unique_lock<std::mutex>& held, unsigned id) {
        // Id 0 waits until no callback of this instance runs; any other id waits only for that
        // timer's callback.
        idle.wait(held, [&] {
            const bool runs =
                id == 0 ? !running.empty() : std::find(running.begin(), running.end(), id) != running.end();
            return !runs || callbackThread == std::this_thread::get_id();
        });
    }

    void Run() {
        std::unique_lock held(lock);
        std::vector<unsigned> due;
        while (!stop) {
            // With no records the thread sleeps until SetTimer, a kill or the destructor notifies
            // `wake`.
            if (records.empty()) {
                ticking = false;
                wake.wait(held);
                continue;
            }
            ticking = true;
            const auto now = Clock::now();
            auto next = Clock::time_point::max();
            due.clear();
            for (Record& r : records) {
                if (r.due <= now) {
                    if (!r.pending) {
                        r.pending = true;
                        due.push_back(r.id);
                    }
                    // Missed periods are dropped rather than caught up.
                    r.due += r.interval;
                    // Example: interval 100 ms, due 1000, now 1250. Adding one interval gives
                    // 1100, still past, so due becomes 1350 and only one tick is posted.
                    if (r.due <= now) r.due = now + r.interval;
                }
                next = std::min(next, r.due);
            }
            // Posted under the lock, so nothing of a timer is posted once KillTimer has returned. The loop
            // never calls back into this object while it holds its own lock, so the order is safe.
            for (unsigned id : due) {
                std::weak_ptr<Core> weak = weak_from_this();
                loop.PostTask([weak, id] {
                    if (auto core = weak.lock()) core->Deliver(id);
                });
            }
            wake.wait_until(held, next);
        }
        ticking = false;
    }

    void Deliver(unsigned id) {
        std::unique_lock held(lock);
        // The timer may have been killed between posting and delivery; the tick is then dropped.
        Record* r = Find(id);
        if (!r) return;
        // Taken before the work, so a tick due during the callback is queued again rather than lost.
        r->pending = false;
        // After the destructor has cleared the owner, no callback runs.
        if (!owner) return;
        const bool app = r->app;
        // Copied before unlocking, because a callback may kill or add timers and so move or erase
        // the Record.
        const Orv::CString name = r->name;
        CMTimer* self = owner;
        running.push_back(id);
        callbackThread = std::this_thread::get_id();
        held.unlock();
        self->OnMTimer(id);
        held.lock();
        // The named callback runs only for app timers that are still owned and not killed by the
        // first callback.
        if (app && owner && Find(id)) {
            held.unlock();
            self->OnMTimer(id, name);
            held.lock();
        }
        // Erases one entry for this id, so an outer nested delivery of the same id still counts as
        // running.
        running.erase(std::find(running.begin(), running.end(), id));
        idle.notify_all();
    }
};

CMTimer::CMTimer() : CMTimer(Orv::MessageLoop::Current().Ref()) {}

CMTimer::CMTimer(Orv::LoopRef loop) : core_(std::make_shared<Core>()) {
    core_->loop = std::move(loop);
    core_->owner = this;
}

CMTimer::~CMTimer() {
    // Kills every timer and waits for running callbacks; stop is set only after that, and the
    // thread is woken and joined last.
    KillTimer();
    {
        std::unique_lock held(core_->lock);
        core_->WaitNotRunning(held, 0);
        core_->owner = nullptr;
        core_->stop = true;
    }
    core_->wake.notify_all();
    if (core_->thread.joinable()) core_->thread.join();
}

unsigned CMTimer::SetTimer(unsigned elapse, const Orv::CString& name, int appTimer) {
    Core::Record r;
    r.id = g_nextId.fetch_add(1, std::memory_order_relaxed);
    // Skips zero after the counter wraps around.
    if (r.id == 0) r.id = g_nextId.fetch_add(1, std::memory_order_relaxed);
    r.name = name;
    r.app = appTimer != 0;
    r.interval = std::chrono::milliseconds(std::max(1u, elapse));
    r.due = Clock::now() + r.interval;
    const unsigned id = r.id;
    SetOwner(id, this);
    {
        std::lock_guard held(core_->lock);
        core_->records.push_back(std::move(r));
        // The thread is started lazily, under the lock, so that two first calls cannot both start
        // it.
        if (!core_->thread.joinable()) core_->thread = std::thread([core = core_] { core->Run(); });
    }
    // Wakes Run so that it recomputes the next deadline with the new record.
    core_->wake.notify_all();
    return id;
}

int CMTimer::KillTimer(unsigned id) {
    std::unique_lock held(core_->lock);
    auto& records = core_->records;
    auto it = std::find_if(records.begin(), records.end(), [&](const Core::Record& r) { return r.id == id; });
    if (it != records.end()) {
        records.erase(it);
        SetOwner(id, nullptr);
        core_->wake.notify_all();
    }
    // Waits even when the id was not found, in case its callback is running now. Returns the count
    // of timers left.
    core_->WaitNotRunning(held, id);
    return int(records.size());
}

int CMTimer::KillTimer(const Orv::CString& name) {
    unsigned id = 0;
    {
        std::lock_guard held(core_->lock);
        for (const Core::Record& r : core_->records)
            if (r.name == name) {
                id = r.id;
                break;
            }
    }
    // With no timer of that name, only the current count is returned.
    if (id == 0) {
        std::lock_guard held(core_->lock);
        return int(core_->records.size());
    }
    return KillTimer(id);
}

void CMTimer::KillTimer() {
    std::unique_lock held(core_->lock);
    for (const Core::Record& r : core_->records) SetOwner(r.id, nullptr);
    core_->records.clear();
    core_->wake.notify_all();
    core_->WaitNotRunning(held, 0);
}

bool CMTimer::GetTimerIsRun(unsigned id) const {
    std::lock_guard held(core_->lock);
    return core_->Find(id) != nullptr;
}

bool CMTimer::GetTimerIsRun(const Orv::CString& name) const {
    std::lock_guard held(core_->lock);
    return std::any_of(core_->records.begin(), core_->records.end(),
                       [&](const Core::Record& r) { return r.name == name; });
}

bool CMTimer::IsAppTimer(unsigned id) const {
    std::lock_guard held(core_->lock);
    const Core::Record* r = core_->Find(id);
    return r && r->app;
}

Orv::CString CMTimer::GetTimerName(unsigned id) const {
    std::lock_guard held(core_->lock);
    const Core::Record* r = core_->Find(id);
    return r ? r->name : Orv::CString();
}

CMTimer* CMTimer::GetMTimer(unsigned id) {
    std::lock_guard lock(g_ownersLock);
    auto it = Owners().find(id);
    return it == Owners().end() ? nullptr : it->second;
}

bool CMTimer::IsTicking() const {
    std::lock_guard held(core_->lock);
    return core_->ticking;
}

bool CMTimer::IsTickQueued(unsigned id) const {
    std::lock_guard held(core_->lock);
    const Core::Record* r = core_->Find(id);
    return r && r->pending;
}

void CMTimer::OnMTimer(unsigned, const Orv::CString&) {}
