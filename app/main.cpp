#include "platform/TerminationSignals.h"
#include "shell/Startup.h"
#include "ui/MainWindowRun.h"

// The command line is not read: a start from the session's autostart entry (with "-autorun") behaves
// like any other start.
int main() {
    // Before any thread exists, so that every thread leaves SIGTERM and SIGINT to the program's own
    // watcher and the program ends through its shutdown.
    vantrel::TerminationSignals::Block();
    return vantrel::RunStartup(vantrel::RunMainWindow);
}
