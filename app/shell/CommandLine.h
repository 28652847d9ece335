#pragma once

#include <span>
#include <string>
#include <string_view>

#include "exchange/ExchangeRequest.h"

namespace vantrel {

// What the program was asked to do by its arguments: run its window (with the options the session's
// autostart entry and scripts/run pass), print its help, or perform one profile or macro file operation
// from a shell.
struct CommandLine {
    enum class Kind { Window, Help, Exchange, Wrong };
    Kind kind = Kind::Window;
    // Window.
    bool autorun = false;
    std::string tourFolder;
    // Exchange: the operation, its file as given (not yet made absolute).
    ExchangeRequest request;
    // Wrong: what was wrong, a phrase for the user.
    std::string problem;
};

// The arguments after the program's name. A file operation is the first argument followed by exactly its
// own arguments. Otherwise the window runs with "-autorun" and "--tour FOLDER"; other arguments starting
// with '-' are ignored (a desktop launcher may add its own), while any other word is an unknown command.
CommandLine ParseCommandLine(std::span<const std::string> arguments);

// The one line said on standard error with a wrong command line.
std::string UsageLine();
// What "--help" prints.
std::string HelpText();

}  // namespace vantrel
