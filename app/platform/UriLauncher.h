#pragma once

#include <string>

namespace vantrel {

// Opens an address in the user's browser (or whatever the desktop opens it with) through GIO, never
// through a shell: the address is one argument, whatever it holds. Only http and https addresses are
// opened. False when refused or when the desktop could not open it.
bool OpenWebAddress(const std::string& address);

}  // namespace vantrel
