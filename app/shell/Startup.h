#pragma once

namespace vantrel {

// The program from its first step to its last: prepares the process, runs the main window and returns
// the process exit code.
int RunStartup();

// Whether the program scales its window itself (decided from the screen at start-up).
bool IsProcessDpiAware();

}  // namespace vantrel
