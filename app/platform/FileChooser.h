#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vantrel {

// What the user is asked to choose: a file to read, or a file to write (the chooser asks before it
// replaces one). Texts are UTF-8.
struct FileChoice {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    std::string title;
    // One filter, e.g. "Mouse (*.xml)" with "*.xml".
    std::string filterName;
    std::string pattern;
    // Save only: the name proposed in the name field.
    std::string suggestedName;
    // Where the chooser starts; empty leaves it to the chooser.
    std::string folder;
    // The window the chooser belongs to, as the desktop portal names windows ("x11:1a00007"); may be
    // empty.
    std::string parentWindow;
};

// How a question ended. A cancelled question has neither path nor error.
struct FileChoiceResult {
    std::string path;
    // Set when no chooser could be shown at all; a sentence for the user.
    std::string error;
    bool Chosen() const { return !path.empty(); }
};

// The desktop's file chooser. It asks without blocking the caller: `done` runs exactly once, on a thread
// of the chooser's own, so the caller hands the result to its own thread.
//
// Threads: Choose from any one thread. Destroying the chooser abandons an open question; `done` is not
// called once the destructor has returned.
class FileChooser {
public:
    using Done = std::function<void(const FileChoiceResult& result)>;
    virtual ~FileChooser() = default;
    // False (and `done` never called) while another question is still open: one at a time.
    virtual bool Choose(const FileChoice& choice, Done done) = 0;
};

// The desktop portal's FileChooser over the session bus; where no portal answers, zenity from PATH (with
// a display to show it on). When neither can ask, the result's error says so.
//
// The environment variable VANTREL_FILE_CHOOSER=portal|zenity|none allows only that way (none: every
// question ends with the error), for tests and for desktops whose portal misbehaves.
std::unique_ptr<FileChooser> CreateFileChooser();

}  // namespace vantrel
