#pragma once

#include <chrono>
#include <stop_token>
#include <thread>

namespace vantrel {

// Sleeps for `duration`, waking at once when a stop is requested. False when it was: whatever the
// sleep was a pause of should end too.
bool SleepUnlessStopped(std::chrono::milliseconds duration, const std::stop_token& stop);

// A thread that calls Run, pass after pass with a pause between them, until it is stopped.
//
// Stop requests the end and joins the thread, however long the pass under way takes to notice: work
// done in a pass must watch StopToken() in its waits and loops, so that the wait stays short, but
// nothing the pass uses is freed before it has ended. A class that derives must call Stop() first in
// its own destructor, while everything Run reaches still exists.
class CThreadBasic {
public:
    CThreadBasic(const CThreadBasic&) = delete;
    CThreadBasic& operator=(const CThreadBasic&) = delete;

    // Starts the thread unless it runs. With loop false Run is called once.
    void Start(std::chrono::milliseconds interval = std::chrono::milliseconds(30), bool loop = true);
    // Requests the end and waits for it. Safe to call more than once; from the thread itself it only
    // requests the end.
    void Stop();
    bool IsRunning() const { return thread_.joinable(); }
    std::stop_token StopToken() const { return stop_.get_token(); }
    bool StopRequested() const { return stop_.stop_requested(); }

protected:
    CThreadBasic() = default;
    ~CThreadBasic();

    // One pass, on the thread.
    virtual void Run() = 0;

private:
    void Procedure(std::chrono::milliseconds interval, bool loop);

    std::stop_source stop_;
    std::thread thread_;
};

}  // namespace vantrel
