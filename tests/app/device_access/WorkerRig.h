#pragma once

#include <chrono>
#include <string>

#include "CatalogueRig.h"
#include "FakeWorkerHost.h"
#include "device_access/DeviceWorker.h"
#include "support/FakePointerSettings.h"

namespace vantrel::test {

// The worker as the main window wires it: the catalogue over the stand-in, a model store with its five
// profiles, the desktop's pointer settings in memory, and a window that records what it is handed.
struct WorkerRig {
    explicit WorkerRig(const std::string& programFolder = SourceDataFolder()) : parts(programFolder) {
        parts.catalogue.LoadDeviceCatalogue();
        parts.store.CreateDefaultProfiles(L"Profile");
        profile = parts.store.GetActiveProfile();
    }
    ~WorkerRig() { worker.Stop(); }

    // Queues the task tied to a wait dialog and waits until the worker hands back the dialog's close,
    // which it does last, whichever way the task ends.
    bool RunTask(DeviceTask task, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        const WaitTicket ticket = worker.QueueWaitedTask(std::move(task));
        return host.WaitForClose(ticket, timeout);
    }
    bool RunTask(int code) { return RunTask(DeviceTask{.code = code}); }

    std::wstring Stored(std::wstring_view key) {
        std::wstring value;
        parts.store.GetConfigValue(profile, key, value);
        return value;
    }
    void Store(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> values, int which = 0) {
        for (const auto& [key, value] : values)
            parts.store.SetConfigValue(which ? which : profile, key, value);
    }

    CatalogueRig parts;
    FakeWorkerHost host;
    FakePointerSettings pointer;
    int profile = 0;
    // Last, so it stops before anything it reaches goes.
    DeviceWorker worker{WorkerParts{parts.transport, parts.store, parts.catalogue, host, &pointer}};
};

}  // namespace vantrel::test
