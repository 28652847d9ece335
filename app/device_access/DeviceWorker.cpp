#include "device_access/DeviceWorker.h"

namespace vantrel {

DeviceWorker::DeviceWorker(const WorkerParts& parts)
    : parts_(parts),
      writes_(parts.transport, parts.store),
      poll_(parts.transport, parts.store, parts.catalogue, parts.host, writes_),
      tasks_(parts, writes_, poll_) {}

DeviceWorker::~DeviceWorker() {
    Stop();
}

namespace {

// What Finish does not wait for: a pause before a scan, and downloads that may take minutes. Every
// other task is short or writes the mouse.
bool CutShortAtTheEnd(int code) {
    return code == kTaskArrived || code == kTaskDriverUpdate || code == kTaskFirmwareUpdate;
}

}  // namespace

void DeviceWorker::Start() {
    if (IsRunning()) return;
    taskStop_ = std::stop_source();
    ending_ = false;
    // No pause between passes: an idle pass sleeps on the queue until a task or its next poll is due, so
    // a task the user has just given starts at once.
    CThreadBasic::Start(std::chrono::milliseconds{0}, true);
}

void DeviceWorker::Stop() {
    taskStop_.request_stop();
    CThreadBasic::Stop();
    DropQueued();
}

void DeviceWorker::Finish() {
    int running = 0;
    {
        std::lock_guard lock(passMutex_);
        ending_ = true;
        running = runningCode_;
    }
    if (CutShortAtTheEnd(running)) taskStop_.request_stop();
    CThreadBasic::Stop();
    DropQueued();
}

void DeviceWorker::DropQueued() {
    // Dropped, not run; the window is going away, but a dialog of theirs must not stay up meanwhile.
    for (const DeviceTask& dropped : queue_.TakeAll()) {
        if (dropped.wait != 0) parts_.host.CloseWait(dropped.wait);
    }
}

void DeviceWorker::QueueTask(int code) {
    QueueTask(DeviceTask{.code = code});
}

void DeviceWorker::QueueTask(DeviceTask task) {
    queue_.Append(std::move(task));
}

WaitTicket DeviceWorker::QueueWaitedTask(DeviceTask task) {
    task.wait = ++lastTicket_;
    const WaitTicket ticket = task.wait;
    queue_.Append(std::move(task));
    return ticket;
}

WaitTicket DeviceWorker::QueueModelChoice(int deviceType) {
    return QueueWaitedTask(DeviceTask{.code = kTaskModel, .deviceType = deviceType});
}

bool DeviceWorker::IsIdle() {
    std::lock_guard lock(passMutex_);
    return runningCode_ == 0 && queue_.Empty();
}

void DeviceWorker::Run() {
    // The system timer needs no raising here: waits are exact enough on their own.
    std::optional<DeviceTask> task;
    {
        std::lock_guard lock(passMutex_);
        if (ending_) return;
        task = queue_.TakeFront();
        runningCode_ = task ? task->code : 0;
    }
    if (task) {
        tasks_.Run(*task, taskStop_.get_token());
        std::lock_guard lock(passMutex_);
        runningCode_ = 0;
    }
    const std::stop_token stop = StopToken();
    if (stop.stop_requested() || !queue_.Empty()) return;
    const auto now = std::chrono::steady_clock::now();
    if (task) lastTaskEnd_ = now;
    // The store's log is copied into its file once the user has left the pages alone for a moment, so
    // the copy never stalls a write made on the window's thread.
    const auto quietFrom = lastTaskEnd_ + kCheckpointQuiet;
    if (quietFrom <= now && !checkpointed_) {
        parts_.store.Checkpoint();
        checkpointed_ = true;
    } else if (task) {
        checkpointed_ = false;
    }
    std::optional<std::chrono::steady_clock::time_point> until;
    if (!checkpointed_) until = quietFrom;
    if (parts_.catalogue.DevicePresent()) {
        poll_.Poll(stop);
        // Until the next poll only a task can give work: a mouse that is listened to five times a second
        // does not wake the worker thirty times.
        const auto due = poll_.NextDue();
        queue_.WaitWhileEmpty(stop, until ? std::min(*until, due) : due);
        return;
    }
    // Nothing to listen to and nothing to do: sleep until a task comes (an arrival queues one), so an
    // idle program without a mouse costs no CPU at all.
    queue_.WaitWhileEmpty(stop, until);
}

}  // namespace vantrel
