#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "file/FileIo.h"

namespace vantrel {

// Replaces a file so that a crash or power loss at any moment leaves either the old or the new
// contents, with exactly the given permission bits. Returns false (the old file untouched) on any
// failure. Tests make single steps fail through the shared file-call table (file/FileIo.h).
bool WriteFileAtomically(const std::string& path, std::string_view contents, unsigned mode = 0600);

// Reads a whole regular file, refusing files larger than maxBytes. Missing only when nothing is there.
ReadStatus ReadWholeFile(const std::string& path, std::string& contents, std::size_t maxBytes);

}  // namespace vantrel
