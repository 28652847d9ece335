#pragma once

#include <atomic>
#include <chrono>

#include "device_access/CThreadBasic.h"
#include "device_access/DeviceTasks.h"
#include "device_access/DeviceWrites.h"
#include "device_access/NotificationPoll.h"
#include "device_access/TaskQueue.h"

namespace vantrel {

// The device worker: all device input and output, one queued task per pass, a pass every 30 ms, and
// while nothing is queued and a mouse is present, listening to the mouse. The window queues; the worker
// reports back only through the window's host interfaces, whose calls post to the window's thread.
//
// Start once the catalogue is loaded and task 1 is queued. Stop (or destruction) joins the thread
// before anything it uses may go; tasks still queued are dropped, their wait dialogs closed.
class DeviceWorker final : private CThreadBasic {
public:
    static constexpr std::chrono::milliseconds kPassInterval{30};

    explicit DeviceWorker(const WorkerParts& parts);
    ~DeviceWorker();

    void Start();
    void Stop();
    using CThreadBasic::IsRunning;

    // Any thread. Never refused; the same code queued twice runs twice.
    void QueueTask(int code);
    void QueueTask(DeviceTask task);
    // The same for a task the window shows a wait dialog for: the returned ticket names the dialog,
    // which the worker has the window close when the task ends.
    WaitTicket QueueWaitedTask(DeviceTask task);
    // The user chose a model (`deviceType`), with the wait dialog of the model selector.
    WaitTicket QueueModelChoice(int deviceType);

    std::size_t QueuedTasks() const { return queue_.Size(); }

private:
    void Run() override;

    WorkerParts parts_;
    TaskQueue queue_;
    std::atomic<WaitTicket> lastTicket_{0};
    DeviceWrites writes_;
    NotificationPoll poll_;
    DeviceTasks tasks_;
};

}  // namespace vantrel
