/*
 * Parses the program arguments into a CommandLine. An exchange verb in first place hands the rest
 * to ParseExchange, which wants an exact number of non-empty words. Otherwise the options are
 * scanned left to right, and the first help flag, a --tour without a folder, or a stray word ends
 * the scan. Every Wrong result carries a message, with the offending word wrapped by Quoted.
 */
#include "shell/CommandLine.h"

#include <vector>

namespace vantrel {

namespace {

// Every other field keeps its default.
CommandLine Wrong(std::string problem) {
    CommandLine line;
    line.kind = CommandLine::Kind::Wrong;
    line.problem = std::move(problem);
    return line;
}

std::string Quoted(std::string_view text) {
    // Appended rather than "\"" + string: g++ 12 at -O3 warns falsely (-Wrestrict) on a literal
    // prepended to a temporary string.
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

CommandLine ParseExchange(ExchangeVerb verb, std::span<const std::string> arguments) {
    // Drops the verb itself; the caller has already seen that arguments is not empty.
    const std::vector<std::string> words(arguments.begin() + 1, arguments.end());
    // A verb that takes a name needs NAME and FILE; any other verb needs FILE alone.
    const std::size_t wanted = ExchangeVerbTakesName(verb) ? 2 : 1;
    const std::string usage = std::string(ExchangeVerbName(verb)) + (wanted == 2 ? " NAME FILE" : " FILE");
    if (words.size() < wanted) return Wrong("missing arguments: " + usage);
    if (words.size() > wanted) return Wrong("too many arguments: " + usage);
    for (const std::string& word : words)
        if (word.empty()) return Wrong("an empty argument: " + usage);
    CommandLine line;
    line.kind = CommandLine::Kind::Exchange;
    // The count and emptiness of the words are already checked when the request is made.
    line.request = *ExchangeRequestFromWords(ExchangeVerbName(verb), words);
    return line;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string> arguments) {
    // No arguments gives the default CommandLine.
    if (arguments.empty()) return {};
    // A verb counts as a command only in first place.
    if (const std::optional<ExchangeVerb> verb = ExchangeVerbNamed(arguments.front()))
        return ParseExchange(*verb, arguments);
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Help ends the scan at once, so "--help bogus" is Help but "bogus --help" is Wrong.
        if (argument == "--help" || argument == "-h") {
            line.kind = CommandLine::Kind::Help;
            return line;
        }
        if (argument == "-autorun") {
            line.autorun = true;
        } else if (argument == "--tour") {
            // --tour as the last word or before an empty word is wrong. The next word is taken by
            // ++i, so a folder starting with '-' is accepted.
            if (i + 1 == arguments.size() || arguments[i + 1].empty()) return Wrong("--tour needs a folder");
            line.tourFolder = arguments[++i];
        } else if (ExchangeVerbNamed(argument)) {
            return Wrong(Quoted(argument) + " must come first, without options");
        } else if (!argument.starts_with('-')) {
            return Wrong("unknown command " + Quoted(argument));
        }
    }
    // -autorun and --tour may both be set in one line.
    return line;
}

std::string UsageLine() {
    return "usage: vantrel [-autorun] [--tour FOLDER] | export-profile FILE | import-profile FILE | "
           "export-macro NAME FILE | import-macro FILE | --help";
}

// The exit statuses named here are text only; this function does not set them.
std::string HelpText() {
    return "Usage:\n"
           "  vantrel [-autorun] [--tour FOLDER]  run the window\n"
           "  vantrel export-profile FILE         save the active profile of the selected mouse model\n"
           "  vantrel import-profile FILE         load a profile file into the active profile\n"
           "  vantrel export-macro NAME FILE      save the macro named NAME\n"
           "  vantrel import-macro FILE           add the macro of a macro file\n"
           "  vantrel --help                      show this help\n"
           "\n"
           "Options:\n"
           "  -autorun       started with the session: with \"start minimised\" chosen, the window waits\n"
           "                 in the tray\n"
           "  --tour FOLDER  render every page of the window into FOLDER as PNG files, then end\n"
           "\n"
           "The file commands act as the window's import and export buttons do. When the program is\n"
           "running, it performs them and its window shows the result. Exit status: 0 done, 1 the file\n"
           "was refused or could not be written (nothing was changed), 2 a wrong command line.\n";
}

}  // namespace vantrel
