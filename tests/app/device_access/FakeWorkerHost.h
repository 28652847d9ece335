#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <vector>

#include "device_access/WorkerHost.h"

namespace vantrel::test {

// A main window that records, in order, what the worker hands it. Tests wait for a call rather than
// for a time, so they hold on a loaded machine.
class FakeWorkerHost final : public WorkerHost {
public:
    enum class Kind { Refresh, CloseWait, WriteFinished, DpiStage, ReportRate, Battery, Update };
    struct Call {
        Kind kind{};
        // Refresh: the page; CloseWait: the ticket; DpiStage, ReportRate: the profile; Battery: the model;
        // Update: the package.
        long long a = 0;
        // DpiStage: the stage; ReportRate: the rate; Battery: the level.
        int b = 0;
        bool charging = false;
        DeviceWriteResult write{};
    };
    using Predicate = std::function<bool(const Call&)>;

    void RefreshPage(DevicePage page) override { Add({Kind::Refresh, static_cast<int>(page)}); }
    void CloseWait(WaitTicket ticket) override { Add({Kind::CloseWait, static_cast<long long>(ticket)}); }
    void DeviceWriteFinished(const DeviceWriteResult& result) override {
        Add({.kind = Kind::WriteFinished, .a = result.task, .write = result});
    }
    void ShowDpiStage(int profile, int stage) override { Add({Kind::DpiStage, profile, stage}); }
    void ShowReportRate(int profile, int rate) override { Add({Kind::ReportRate, profile, rate}); }
    void ShowBattery(int deviceType, int level, bool charging) override {
        Add({Kind::Battery, deviceType, level, charging});
    }
    void RunUpdateDownload(UpdatePackage package, std::stop_token stop) override {
        Add({Kind::Update, static_cast<int>(package)});
        // A download that takes long, as a slow server makes it, and ends on the stop.
        if (slowDownloads) {
            std::mutex m;
            std::condition_variable_any cv;
            std::unique_lock lock(m);
            cv.wait_for(lock, stop, std::chrono::seconds(30), [] { return false; });
        }
    }

    std::vector<Call> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::vector<Call> Calls(Kind kind) const {
        std::vector<Call> found;
        for (const Call& call : Calls())
            if (call.kind == kind) found.push_back(call);
        return found;
    }
    // Waits until `count` calls match; the first `count` matching ones, or fewer on timeout.
    std::vector<Call> WaitFor(const Predicate& match, std::size_t count = 1,
                              std::chrono::milliseconds timeout = std::chrono::seconds(20)) const {
        std::unique_lock lock(mutex_);
        std::vector<Call> found;
        changed_.wait_for(lock, timeout, [&] {
            found.clear();
            for (const Call& call : calls_)
                if (match(call)) found.push_back(call);
            return found.size() >= count;
        });
        return found;
    }
    bool WaitForWrite(int task, std::size_t count = 1,
                      std::chrono::milliseconds timeout = std::chrono::seconds(20)) const {
        return WaitFor([task](const Call& c) { return c.kind == Kind::WriteFinished && c.a == task; }, count,
                       timeout)
                   .size() >= count;
    }
    bool WaitForClose(WaitTicket ticket, std::chrono::milliseconds timeout = std::chrono::seconds(20)) const {
        return !WaitFor(
                    [ticket](const Call& c) {
                        return c.kind == Kind::CloseWait && c.a == static_cast<long long>(ticket);
                    },
                    1, timeout)
                    .empty();
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

    std::atomic<bool> slowDownloads{false};

private:
    void Add(Call call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Call> calls_;
};

}  // namespace vantrel::test
