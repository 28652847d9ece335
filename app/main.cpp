#include <cstdio>
#include <string>
#include <vector>

#include "platform/TerminationSignals.h"
#include "shell/CommandLine.h"
#include "shell/Startup.h"
#include "shell/commands/ExchangeCommand.h"
#include "ui/MainWindowRun.h"

// Without a command the program runs its window; with one of the file commands it performs it and ends,
// without a display.
int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const vantrel::CommandLine command = vantrel::ParseCommandLine(arguments);
    switch (command.kind) {
        case vantrel::CommandLine::Kind::Help:
            std::fputs(vantrel::HelpText().c_str(), stdout);
            return 0;
        case vantrel::CommandLine::Kind::Wrong:
            std::fprintf(stderr, "vantrel: %s; %s\n", command.problem.c_str(), vantrel::UsageLine().c_str());
            return 2;
        case vantrel::CommandLine::Kind::Exchange:
            return vantrel::RunExchangeCommand(command.request);
        case vantrel::CommandLine::Kind::Window:
            break;
    }
    // Before any thread exists, so that every thread leaves SIGTERM and SIGINT to the program's own
    // watcher and the program ends through its shutdown.
    vantrel::TerminationSignals::Block();
    vantrel::MainWindowStart start;
    start.autorun = command.autorun;
    start.tourFolder = command.tourFolder;
    return vantrel::RunStartup(
        [start](vantrel::SingleInstance& instance) { return vantrel::RunMainWindow(instance, start); });
}
