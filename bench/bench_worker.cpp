// What users feel of the device worker: the time from plugging the mouse in to the window hearing that
// it is there. The arrival task waits 1.5 s on purpose (the system settles the new interface first),
// so the figure is shown beside that floor; the goal is less than 1 s above it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "device_access/DeviceCatalogue.h"
#include "device_access/DeviceWorker.h"
#include "shell/Folders.h"
#include "shell/Language.h"
#include "sim/StandIn.h"
#include "store/ConfigStore.h"
#include "text/Utf8.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using namespace vantrel;

// The arrival task's own sleeps.
constexpr auto kArrivalFloor = 1500ms;

// A user of its own below the temporary folder, so the figures never touch the real settings.
class BenchUser {
public:
    BenchUser() : root_(std::filesystem::temp_directory_path() / "vantrel-bench-worker") {
        std::filesystem::remove_all(root_);
        for (const char* name : {"data", "config", "runtime"})
            std::filesystem::create_directories(root_ / name);
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root_ / "runtime").c_str(), 1);
        SetProgramFolderForTesting(VANTREL_SOURCE_DIR "/data");
        std::filesystem::create_directories(GetSettingsFolder());
        std::filesystem::create_directories(text::ToUtf8(GetUserDataFolder()));
        SetLanguageId(kLanguageEnglish);
    }
    ~BenchUser() {
        SetProgramFolderForTesting("");
        std::filesystem::remove_all(root_);
    }

private:
    std::filesystem::path root_;
};

// The window, reduced to what the timing needs: device changes are taken on the reporting thread as the
// window's thread would take them, and the connection shown is what is waited for.
class BenchWindow final : public DeviceHost, public WorkerHost {
public:
    void Wire(DeviceCatalogue& catalogue, DeviceWorker& worker) {
        catalogue_ = &catalogue;
        worker_ = &worker;
    }
    bool WaitPresent(bool present, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return present_ == present; });
    }

    void ShowModelChoice(const std::vector<ModelChoice>&, int, bool) override {}
    void ShowDeviceList(const std::vector<DeviceListRow>&, int) override {}
    void SetModel(int, const std::wstring&) override {}
    void ShowDescription(const DeviceDescription&) override {}
    void ShowConnection(const ConnectionView& view) override {
        std::lock_guard lock(mutex_);
        present_ = view.devicePresent;
        changed_.notify_all();
    }
    void SetLastChangedKind(int) override {}
    void QueueTask(int code) override { worker_->QueueTask(code); }
    void PostDeviceChange(const DeviceInterfaceChange& change) override {
        catalogue_->UpdateUSBDevice(change);
    }

    void RefreshPage(DevicePage) override {}
    void CloseWait(WaitTicket ticket) override {
        std::lock_guard lock(mutex_);
        closed_ = std::max(closed_, ticket);
        changed_.notify_all();
    }
    // Runs a task that does nothing through the queue: everything queued before it has been done.
    bool Drain(std::chrono::milliseconds timeout) {
        const WaitTicket ticket = worker_->QueueWaitedTask({.code = kTaskNothing10});
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return closed_ >= ticket; });
    }
    void DeviceWriteFinished(const DeviceWriteResult&) override {}
    void ShowDpiStage(int, int) override {}
    void ShowReportRate(int, int) override {}
    void ShowBattery(int, int, bool) override {}
    void RunUpdateDownload(UpdatePackage, std::stop_token) override {}

private:
    DeviceCatalogue* catalogue_ = nullptr;
    DeviceWorker* worker_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool present_ = false;
    WaitTicket closed_ = 0;
};

void BM_PlugToDevicePresent(benchmark::State& state) {
    BenchUser user;
    const auto standIn = sim::StandIn::Create();
    HidDeviceManager transport(standIn->MakeBackend());
    ConfigStore store;
    BenchWindow window;
    DeviceCatalogue catalogue(window, transport, store, MakeEnumerationProbe(standIn->MakeBackend()));
    DeviceWorker worker(WorkerParts{transport, store, catalogue, window, nullptr});
    window.Wire(catalogue, worker);
    catalogue.LoadDeviceCatalogue();
    standIn->SetPlugListener(catalogue.Hotplug().MakePlugListener());
    worker.QueueTask(kTaskInitialise);
    worker.Start();
    if (!window.Drain(20s)) state.SkipWithError("the first scan never ended");
    std::this_thread::sleep_for(200ms);

    double worst = 0;
    for (auto _ : state) {
        const auto plugged = Clock::now();
        standIn->Plug(kConnectionUsb);
        if (!window.WaitPresent(true, 20s)) {
            state.SkipWithError("the mouse was never shown as present");
            break;
        }
        const std::chrono::duration<double> took = Clock::now() - plugged;
        state.SetIterationTime(took.count());
        worst = std::max(worst, took.count());
        state.PauseTiming();
        // The removal, and the arrival's second look should the mouse be there, run their course before
        // the next plug.
        standIn->Unplug(kConnectionUsb);
        window.WaitPresent(false, 20s);
        window.Drain(20s);
        // The pause that follows a closed wait dialog, which a plug would otherwise wait out.
        std::this_thread::sleep_for(200ms);
        state.ResumeTiming();
    }
    worker.Stop();
    state.counters["floor_ms"] = std::chrono::duration<double, std::milli>(kArrivalFloor).count();
    state.counters["worst_ms"] = worst * 1000;
    state.SetLabel("mean of " + std::to_string(state.iterations()) + " plugs");
}
BENCHMARK(BM_PlugToDevicePresent)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
