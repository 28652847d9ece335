#pragma once

// The two ways the file chooser asks: the desktop portal and zenity. Each runs one question to its end
// on the calling thread and can be abandoned from another thread through `abandon`.

#include <gio/gio.h>

#include <string>
#include <vector>

#include "platform/FileChooser.h"

namespace vantrel {

struct ChooserAnswer {
    // False when this way could not ask at all (nobody serves the portal, zenity would not start), so
    // that the next way may; the result is then empty.
    bool asked = false;
    FileChoiceResult result;
};

// Asks through org.freedesktop.portal.FileChooser on the session bus. Once `abandon` is cancelled it
// closes the portal's dialog and returns; the result then means nothing.
ChooserAnswer AskPortal(const FileChoice& choice, GCancellable* abandon);

// Asks through the zenity program at `program`. Once `abandon` is cancelled it ends and reaps zenity
// and returns; the result then means nothing.
ChooserAnswer AskZenity(const FileChoice& choice, const std::string& program, GCancellable* abandon);

// zenity's command line for a question, each value one argument, the program name first.
std::vector<std::string> ZenityArguments(const FileChoice& choice);

// Texts on the bus and on zenity's command line must be valid UTF-8; anything else is mended.
std::string ValidUtf8(const std::string& text);

}  // namespace vantrel
