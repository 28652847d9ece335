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

void DeviceWorker::Start() {
    CThreadBasic::Start(kPassInterval, true);
}

void DeviceWorker::Stop() {
    CThreadBasic::Stop();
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

void DeviceWorker::Run() {
    // The system timer needs no raising here: waits are exact enough on their own.
    const std::stop_token stop = StopToken();
    if (std::optional<DeviceTask> task = queue_.TakeFront()) tasks_.Run(*task, stop);
    if (stop.stop_requested() || !queue_.Empty()) return;
    if (parts_.catalogue.DevicePresent()) poll_.Poll(stop);
}

}  // namespace vantrel
