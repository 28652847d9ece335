#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// Start with the session: an XDG autostart entry "<config home>/autostart/<application name>.desktop"
// whose Exec line starts the program from its folder with "-autorun".

// Switching on writes the entry; switching off removes it and clears the start-minimised option.
// False when the entry could not be written or removed; a program path that is not UTF-8 cannot be
// written, and standard error says so.
bool SetAutorun(bool on);
// True while an entry of ours exists and the desktop has not been told to skip it.
bool IsAutorunOn();

std::string AutostartEntryPath();

// One argument of an Exec line, quoted when it holds characters the desktop would otherwise split or
// interpret; nullopt for text that an Exec line cannot carry (control characters).
std::optional<std::string> QuoteExecArgument(std::string_view argument);
// The whole entry; nullopt when the program path cannot be written into an Exec line, or when any of the
// three is not UTF-8 (a desktop entry is UTF-8 text).
std::optional<std::string> BuildAutostartEntry(std::string_view applicationName, std::string_view programPath,
                                               std::string_view iconPath);

}  // namespace vantrel
