/*
 * Keeps one fault plan per call kind behind one mutex, so plans can change while another thread
 * does I/O.
 */
#include "device_access/IoFaults.h"

namespace vantrel {

void IoFaults::FailNth(Call call, int nth, bool persistent) {
    std::lock_guard lock(mutex_);
    plans_[Slot(call)] = Plan{nth > 0 ? nth : 0, persistent, false, 0};
}

void IoFaults::Clear() {
    std::lock_guard lock(mutex_);
    plans_.fill(Plan{});
}

bool IoFaults::ShouldFail(Call call) {
    std::lock_guard lock(mutex_);
    Plan& plan = plans_[Slot(call)];
    ++plan.calls;
    if (plan.failing) return true;
    // Countdown 0 means no plan; FailNth(Write, 2) sets 2, so the first write drops it to 1 and
    // passes, and the second reaches 0 and fails.
    if (plan.countdown == 0 || --plan.countdown > 0) return false;
    plan.failing = plan.persistent;
    return true;
}

int IoFaults::Calls(Call call) const {
    std::lock_guard lock(mutex_);
    return plans_[Slot(call)].calls;
}

}  // namespace vantrel
