#pragma once

#include <functional>
#include <thread>

namespace vantrel {

// SIGTERM and SIGINT become a call on a thread of the program's own instead of interrupting whatever
// runs: the program then ends through its one shutdown (the worker finishes its task, the store closes,
// the tray icon goes), never from inside a handler.
class TerminationSignals {
public:
    // Holds both signals back for the whole process. Call it first thing in main, before any thread
    // starts: threads take the mask of the thread that made them.
    static void Block();

    // Calls onSignal with the signal's number, on a thread of its own, each time one arrives.
    explicit TerminationSignals(std::function<void(int signal)> onSignal);
    // Returns once the thread has ended; no call runs afterwards.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the signals could not be watched (they then keep their default action).
    bool IsWatching() const { return signalFd_ >= 0; }

private:
    void Watch();

    std::function<void(int)> onSignal_;
    int signalFd_ = -1;
    int stopFd_ = -1;
    std::thread thread_;
};

}  // namespace vantrel
