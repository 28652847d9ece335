#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vantrel {

// Replaces a file so that a crash or power loss at any moment leaves either the old or the new
// contents: the data goes to a temporary file beside the target, is flushed with fsync, renamed over
// the target, and the folder is synced. Returns false (the old file untouched) on any failure.
bool WriteFileAtomically(const std::string& path, std::string_view contents, unsigned mode = 0600);

// Reads a whole file, refusing files larger than maxBytes. False when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& contents, std::size_t maxBytes);

// The system calls of WriteFileAtomically, one indirection so tests can make any step fail or stop
// the process there. Production code never changes them.
struct AtomicFileSteps {
    enum class Step { Open, Write, Fsync, Rename, SyncFolder };
    // Called before each step; returning false makes that step fail as if the system call had.
    std::function<bool(Step)> beforeStep;
};
void SetAtomicFileStepsForTesting(AtomicFileSteps steps);

}  // namespace vantrel
