#include "orv/ControlTimers.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace Orv {

bool ControlTimers::IsFixedId(unsigned id) {
    return std::find(std::begin(kFixedIds), std::end(kFixedIds), id) != std::end(kFixedIds);
}

unsigned ControlTimers::NextFreeId(unsigned last, const std::function<bool(unsigned)>& inUse) {
    for (unsigned step = 1; step <= kIdRange; ++step) {
        const unsigned id = (last + step) % kIdRange;
        // 0 would read as "no timer" to the callers of GetSystemId.
        if (id == 0 || IsFixedId(id) || inUse(id)) continue;
        return id;
    }
    return 0;
}

ControlTimers::ControlTimers(WindowHandle window) : window_(window) {}

ControlTimers::~ControlTimers() {
    ClearTimers();
}

void ControlTimers::SetWindow(WindowHandle window) {
    std::lock_guard held(lock_);
    window_ = window;
}

ControlTimers::Record* ControlTimers::Find(Control control, unsigned key) {
    auto it = std::find_if(records_.begin(), records_.end(), [&](const Record& r) {
        return r.control == control && r.window == window_ && r.key == key;
    });
    return it == records_.end() ? nullptr : &*it;
}

void ControlTimers::WaitNotRunning(std::unique_lock<std::mutex>& held,
                                   const std::function<bool(const Record&)>& match) {
    std::vector<std::uint64_t> serials;
    for (const Record& r : records_)
        if (match(r)) serials.push_back(r.serial);
    // A callback that kills its own timer must not wait for itself.
    idle_.wait(held, [&] {
        if (callbackThread_ == std::this_thread::get_id()) return true;
        return std::none_of(serials.begin(), serials.end(), [&](std::uint64_t s) {
            return std::find(running_.begin(), running_.end(), s) != running_.end();
        });
    });
}

int ControlTimers::SetTimer(Control control, unsigned key, unsigned elapse, std::function<void()> onTimer) {
    if (!control) return 0;
    // Declared before the lock, so destroyed after it is released: see KillTimer.
    std::shared_ptr<const std::function<void()>> replaced;
    std::lock_guard held(lock_);
    if (Record* r = Find(control, key)) {
        if (!r->killed) return 0;
        if (!r->window.SetTimer(r->systemId, elapse)) return 0;
        r->killed = false;
        replaced =
            std::exchange(r->onTimer, std::make_shared<const std::function<void()>>(std::move(onTimer)));
        return 1;
    }
    const unsigned id = NextFreeId(lastId_, [&](unsigned candidate) {
        return std::any_of(records_.begin(), records_.end(),
                           [&](const Record& r) { return r.window == window_ && r.systemId == candidate; });
    });
    if (id == 0 || !window_.SetTimer(id, elapse)) return 0;
    lastId_ = id;
    Record r;
    r.window = window_;
    r.control = control;
    r.key = key;
    r.systemId = id;
    r.serial = nextSerial_++;
    r.onTimer = std::make_shared<const std::function<void()>>(std::move(onTimer));
    records_.push_back(std::move(r));
    return 1;
}

bool ControlTimers::KillTimer(Control control, unsigned key) {
    std::unique_lock held(lock_);
    Record* r = Find(control, key);
    if (!r) return false;
    r->window.KillTimer(r->systemId);
    r->killed = true;
    const std::uint64_t serial = r->serial;
    WaitNotRunning(held, [&](const Record& each) { return each.serial == serial; });
    return true;
}

void ControlTimers::KillTimer(Control control) {
    // The forgotten callbacks are destroyed after the lock is released: what they captured may use these
    // timers as it goes, and would otherwise wait for a lock its own thread holds.
    std::vector<Record> gone;
    std::unique_lock held(lock_);
    for (Record& r : records_)
        if (r.control == control) {
            r.window.KillTimer(r.systemId);
            r.killed = true;
        }
    WaitNotRunning(held, [&](const Record& r) { return r.control == control; });
    const auto kept = std::stable_partition(records_.begin(), records_.end(),
                                            [&](const Record& r) { return r.control != control; });
    std::move(kept, records_.end(), std::back_inserter(gone));
    records_.erase(kept, records_.end());
}

void ControlTimers::ClearTimers() {
    std::vector<Record> gone;  // destroyed after the lock is released, as in KillTimer
    std::unique_lock held(lock_);
    for (Record& r : records_) {
        r.window.KillTimer(r.systemId);
        r.killed = true;
    }
    WaitNotRunning(held, [](const Record&) { return true; });
    gone.swap(records_);
}

bool ControlTimers::OnTimer(WParam systemId) {
    const std::weak_ptr<int> life = life_;
    std::unique_lock held(lock_);
    std::vector<std::uint64_t> due;
    for (const Record& r : records_)
        if (!r.killed && r.systemId == systemId && r.window == window_) due.push_back(r.serial);
    bool ran = false;
    // Each is looked up again before its call: an earlier callback may have killed or removed it.
    for (std::uint64_t serial : due) {
        auto it = std::find_if(records_.begin(), records_.end(),
                               [&](const Record& r) { return r.serial == serial; });
        if (it == records_.end() || it->killed) continue;
        auto callback = it->onTimer;
        running_.push_back(serial);
        callbackThread_ = std::this_thread::get_id();
        held.unlock();
        if (*callback) (*callback)();
        // The callback may have destroyed these records with their owner (a dialog closed by its timer).
        if (life.expired()) {
            held.release();
            return true;
        }
        // Its record may be gone too, leaving this copy the last: it goes before the lock is taken again.
        callback.reset();
        held.lock();
        running_.erase(std::find(running_.begin(), running_.end(), serial));
        idle_.notify_all();
        ran = true;
    }
    return ran;
}

unsigned ControlTimers::GetSystemId(Control control, unsigned key) const {
    std::lock_guard held(lock_);
    auto it = std::find_if(records_.begin(), records_.end(), [&](const Record& r) {
        return r.control == control && r.window == window_ && r.key == key;
    });
    return it == records_.end() ? 0 : it->systemId;
}

}  // namespace Orv
