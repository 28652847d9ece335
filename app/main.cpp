#include "shell/Startup.h"

// The command line is not read: a start from the session's autostart entry (with "-autorun") behaves
// like any other start.
int main() {
    return vantrel::RunStartup();
}
