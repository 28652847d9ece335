#pragma once

#include <string>

namespace vantrel {

class SingleInstance;

struct MainWindowStart {
    // Started by the session's autostart entry ("-autorun"): with "start minimised" chosen the window
    // stays in the tray (minimised where no tray can show it).
    bool autorun = false;
    // A folder for a walk through the window's pages, rendered to PNG files (a machine with no screen of
    // its own runs the program under Xvfb); the program ends when the walk is done.
    std::string tourFolder;
};

// Start-up's last step: the main window with its device side, the tray icon, the second-start and
// termination wiring, run until the program ends; then the one shutdown. Returns the process exit code.
int RunMainWindow(SingleInstance& instance, MainWindowStart start = {});

}  // namespace vantrel
