#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "orv/MessageLoop.h"

namespace vantrel {

class DeviceMainDlg;

// A walk through the window for a machine without a screen of its own (scripts/run under Xvfb): once a
// mouse is connected (or after a while without one), the home page with the device list and then each
// tab are rendered into PNG files in `folder`, one after another, and the program is asked to end.
// Every step runs on the window's thread; the tour's own thread only paces them.
class WindowTour {
public:
    WindowTour(DeviceMainDlg& window, Orv::LoopRef loop, std::string folder);
    // Stops the pacing; no step runs afterwards.
    ~WindowTour();
    WindowTour(const WindowTour&) = delete;
    WindowTour& operator=(const WindowTour&) = delete;

    // The file a step writes, by its name ("home", "buttons", ...).
    std::string FileFor(const std::string& step) const;

private:
    void Step(int index);

    DeviceMainDlg& window_;
    Orv::LoopRef loop_;
    std::string folder_;
    std::atomic<bool> connected_{false};
    std::jthread pacing_;
};

}  // namespace vantrel
