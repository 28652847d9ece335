#pragma once

#include <string>

namespace vantrel {

// Where the system keeps things for this user and this program. Every function returns an absolute
// path without a trailing '/', or an empty string when the system cannot tell.

// The running executable (/proc/self/exe), whatever the length of its path.
std::string ExecutablePath();
// $HOME when it is absolute, else the password database entry of the user.
std::string HomeFolder();
// $XDG_DATA_HOME when absolute, else <home>/.local/share.
std::string XdgDataHome();
// $XDG_CONFIG_HOME when absolute, else <home>/.config.
std::string XdgConfigHome();
// $XDG_RUNTIME_DIR when it is absolute and a folder this user owns that no one else may enter; else a
// private folder /tmp/vantrel-<uid> that this user owns with mode 0700 (created when missing); empty when
// no such folder can be had safely.
std::string XdgRuntimeDir();

}  // namespace vantrel
