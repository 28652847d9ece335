#pragma once

namespace vantrel {

class SingleInstance;

// Start-up's last step: the main window with its device side, the tray icon, the second-start and
// termination wiring, run until the program ends; then the one shutdown. Returns the process exit code.
int RunMainWindow(SingleInstance& instance);

}  // namespace vantrel
