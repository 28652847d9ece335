/*
 * A mutex-guarded deque with a condition variable: Append pushes and wakes the waiters, and the
 * worker sleeps in WaitWhileEmpty and removes tasks with TakeFront or TakeAll.
 */
#include "device_access/TaskQueue.h"

namespace vantrel {

void TaskQueue::Append(DeviceTask task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    // Notifying after the lock is released lets a woken waiter take the lock at once; the
    // predicate makes a spurious wake harmless.
    appended_.notify_all();
}

void TaskQueue::WaitWhileEmpty(const std::stop_token& stop,
                               std::optional<std::chrono::steady_clock::time_point> until) {
    std::unique_lock lock(mutex_);
    const auto waiting = [this] { return !tasks_.empty(); };
    // Without `until`, the wait lasts until a task or a stop arrives.
    if (until)
        appended_.wait_until(lock, stop, *until, waiting);
    else
        appended_.wait(lock, stop, waiting);
}

std::optional<DeviceTask> TaskQueue::TakeFront() {
    std::lock_guard lock(mutex_);
    if (tasks_.empty()) return std::nullopt;
    DeviceTask task = std::move(tasks_.front());
    tasks_.pop_front();
    return task;
}

bool TaskQueue::Empty() const {
    std::lock_guard lock(mutex_);
    return tasks_.empty();
}

std::size_t TaskQueue::Size() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

std::vector<DeviceTask> TaskQueue::TakeAll() {
    std::lock_guard lock(mutex_);
    std::vector<DeviceTask> all(std::make_move_iterator(tasks_.begin()),
                                std::make_move_iterator(tasks_.end()));
    tasks_.clear();
    return all;
}

}  // namespace vantrel
