#pragma once

#include <functional>

namespace vantrel {

class SingleInstance;

// The program from its first step to its last: prepares the process, runs the main window (the last
// step, given by the caller, as the window lives in a layer above this one) and returns the process exit
// code. Without a window step the start-up ends after preparing everything.
int RunStartup(const std::function<int(SingleInstance& instance)>& runMainWindow = {});

// Whether the program scales its window itself (decided from the screen at start-up).
bool IsProcessDpiAware();

}  // namespace vantrel
