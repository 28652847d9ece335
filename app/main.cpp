#include <cstring>

#include "platform/TerminationSignals.h"
#include "shell/Startup.h"
#include "ui/MainWindowRun.h"

// The program knows "-autorun", which the session's autostart entry passes, and "--tour FOLDER", with
// which scripts/run shows the program on a machine without a screen; every other argument is ignored, as
// a desktop launcher may add its own.
int main(int argc, char** argv) {
    // Before any thread exists, so that every thread leaves SIGTERM and SIGINT to the program's own
    // watcher and the program ends through its shutdown.
    vantrel::TerminationSignals::Block();
    vantrel::MainWindowStart start;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-autorun") == 0) start.autorun = true;
        if (std::strcmp(argv[i], "--tour") == 0 && i + 1 < argc) start.tourFolder = argv[++i];
    }
    return vantrel::RunStartup(
        [start](vantrel::SingleInstance& instance) { return vantrel::RunMainWindow(instance, start); });
}
