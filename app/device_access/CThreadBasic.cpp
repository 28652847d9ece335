#include "device_access/CThreadBasic.h"

#include <condition_variable>
#include <mutex>

namespace vantrel {

bool SleepUnlessStopped(std::chrono::milliseconds duration, const std::stop_token& stop) {
    if (duration.count() <= 0) return !stop.stop_requested();
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // Nothing but the stop wakes it early.
    wake.wait_for(lock, stop, duration, [] { return false; });
    return !stop.stop_requested();
}

CThreadBasic::~CThreadBasic() {
    // Only a safety net: by now the derived parts that Run uses are gone, which is why the derived class
    // stops the thread in its own destructor.
    Stop();
}

void CThreadBasic::Start(std::chrono::milliseconds interval, bool loop) {
    if (thread_.joinable()) return;
    stop_ = std::stop_source();
    thread_ = std::thread([this, interval, loop] { Procedure(interval, loop); });
}

void CThreadBasic::Stop() {
    stop_.request_stop();
    if (!thread_.joinable()) return;
    if (thread_.get_id() == std::this_thread::get_id()) return;
    thread_.join();
}

void CThreadBasic::Procedure(std::chrono::milliseconds interval, bool loop) {
    const std::stop_token stop = stop_.get_token();
    if (!loop) {
        Run();
        return;
    }
    while (!stop.stop_requested()) {
        Run();
        if (!SleepUnlessStopped(interval, stop)) break;
    }
}

}  // namespace vantrel
