#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "device_access/HotplugPath.h"

namespace vantrel {

// Follows hidraw devices arriving and leaving, as udev announces them, on a thread of its own, and
// hands each change to one sink. Everything that reports a change goes through Deliver: the udev
// thread, the stand-in mouse's plugging, and tests. The sink is called on the reporting thread; the
// owner's sink posts the change to the user-interface thread and returns, and must not call back into
// the monitor.
class HidHotplugMonitor {
public:
    using Sink = std::function<void(const DeviceInterfaceChange&)>;
    // Called with the interface path and true for an arrival, false for a removal.
    using PlugListener = std::function<void(const std::string& path, bool arrived)>;

    explicit HidHotplugMonitor(Sink sink);
    // Stops.
    ~HidHotplugMonitor();
    HidHotplugMonitor(const HidHotplugMonitor&) = delete;
    HidHotplugMonitor& operator=(const HidHotplugMonitor&) = delete;

    // Starts listening to udev. False when udev cannot be reached; the program goes on without it, and
    // changes still arrive through Deliver. Where udev announces nothing (containers), listening starts
    // and simply never hears anything. True, with nothing done, while already listening; a monitor whose
    // connection failed since starts anew.
    bool Start();
    // False again once the connection to udev has failed for good.
    bool IsListening() const { return listening_; }
    // Ends listening and closes the sink for good: once it returns, no change reaches the sink, also
    // none from a plug listener handed out earlier. Safe to call more than once.
    void Stop();

    // Passes one change to the sink, unless the monitor has stopped.
    void Deliver(const DeviceInterfaceChange& change);
    // A listener for the stand-in mouse's plugging that delivers its changes; it may outlive the
    // monitor and then does nothing.
    PlugListener MakePlugListener();

private:
    struct Channel;
    class Udev;

    void Run();

    std::shared_ptr<Channel> channel_;
    std::unique_ptr<Udev> udev_;
    std::thread thread_;
    std::atomic<bool> listening_ = false;
};

}  // namespace vantrel
