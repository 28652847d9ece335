#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

#include "device_access/DeviceTask.h"

namespace vantrel {

// The hand-over point between the user-interface thread, which appends, and the worker, which takes
// from the front. First in, first out, no coalescing: a code queued twice runs twice. The lock guards
// the list only and is never held while a task runs.
class TaskQueue {
public:
    void Append(DeviceTask task);
    // The front task, removed; nothing when the queue is empty.
    std::optional<DeviceTask> TakeFront();
    bool Empty() const;
    std::size_t Size() const;
    // Every task still waiting, removed, in order.
    std::vector<DeviceTask> TakeAll();
    // Returns once a task is waiting or a stop is requested (or `until` has come, when given): an idle
    // worker sleeps here instead of waking every pass.
    void WaitWhileEmpty(const std::stop_token& stop,
                        std::optional<std::chrono::steady_clock::time_point> until = std::nullopt);

private:
    mutable std::mutex mutex_;
    std::condition_variable_any appended_;
    std::deque<DeviceTask> tasks_;
};

}  // namespace vantrel
