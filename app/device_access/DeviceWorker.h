#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <stop_token>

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
// Start once the catalogue is loaded and task 1 is queued. Stop (or destruction) cuts the running task
// short and joins the thread before anything it uses may go; Finish lets a running write end first.
// Either way the tasks still queued are dropped, their wait dialogs closed.
class DeviceWorker final : private CThreadBasic {
public:
    // How long the worker waits after its last task before it checkpoints the store.
    static constexpr std::chrono::milliseconds kCheckpointQuiet{1000};

    explicit DeviceWorker(const WorkerParts& parts);
    ~DeviceWorker();

    void Start();
    void Stop();
    // The end of the program: no further task starts and the polling ends, but a task that writes the
    // mouse runs to its end, so the mouse is never left with half an upload. Waits and downloads are cut
    // short as by Stop.
    void Finish();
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
    // No task is queued or running (what a running task handed to the window may still be on its way).
    bool IsIdle();

private:
    void Run() override;
    void DropQueued();

    // Taken around taking a task and around the end of a task, so Finish knows what runs.
    std::mutex passMutex_;
    bool ending_ = false;
    int runningCode_ = 0;
    // The running task's own stop, apart from the thread's, so that Finish can end the thread's loop
    // without cutting a write short.
    std::stop_source taskStop_;

    WorkerParts parts_;
    TaskQueue queue_;
    // Worker thread only.
    std::chrono::steady_clock::time_point lastTaskEnd_{};
    bool checkpointed_ = true;
    std::atomic<WaitTicket> lastTicket_{0};
    DeviceWrites writes_;
    NotificationPoll poll_;
    DeviceTasks tasks_;
};

}  // namespace vantrel
