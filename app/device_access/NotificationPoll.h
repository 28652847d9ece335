#pragma once

#include <chrono>
#include <optional>
#include <stop_token>

#include "device_access/DeviceCatalogue.h"
#include "device_access/DeviceWrites.h"
#include "device_access/HidDeviceManager.h"
#include "device_access/WorkerHost.h"
#include "store/ConfigStore.h"

namespace vantrel {

// The idle worker's listening: what the mouse reports on its own (its DPI button, its report-rate switch,
// its battery, the receiver's link) is stored for the active profile and shown. Only a live mouse sends
// these, so the first one also shows a receiver-attached mouse as connected, and what it is owed is
// sent then. Used by the worker thread only.
class NotificationPoll {
public:
    // Reads happen at most this often; a read waits at most 50 ms, so a task queued meanwhile is taken
    // soon.
    static constexpr std::chrono::milliseconds kInterval{200};

    NotificationPoll(HidDeviceManager& transport, ConfigStore& store, DeviceCatalogue& catalogue,
                     WorkerHost& host, DeviceWrites& writes);

    // One poll, unless the last one was less than kInterval ago.
    void Poll(const std::stop_token& stop);
    // When the next poll is due, so an idle worker can sleep until then.
    std::chrono::steady_clock::time_point NextDue() const;
    // After a rebuild or a profile load the pages show the store again, so the next report is news
    // whatever it says.
    void Forget();

private:
    void Handle(const std::stop_token& stop);
    int StageCount(int profile);

    HidDeviceManager& transport_;
    ConfigStore& store_;
    DeviceCatalogue& catalogue_;
    WorkerHost& host_;
    DeviceWrites& writes_;
    std::optional<std::chrono::steady_clock::time_point> lastPoll_;
    std::optional<int> lastStage_;
    std::optional<int> lastRate_;
};

}  // namespace vantrel
