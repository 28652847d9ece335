#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "update/UpdateProblem.h"

namespace vantrel::update {

// Bounds an update package's archive is held to, against archives that unpack into far more than they
// weigh.
struct UnzipLimits {
    std::uint64_t maxEntryBytes = std::uint64_t(512) << 20;
    std::uint64_t maxTotalBytes = std::uint64_t(1) << 30;
    int maxEntries = 256;
};

struct UnzipResult {
    bool ok = false;
    // On failure the first problem found.
    UpdateProblem problem;
    // The files written, as plain names inside the folder.
    std::vector<std::string> files;
};

// Unpacks every entry of `archive` into `folder`, an existing empty folder of the caller's own. Every
// entry is checked before anything is written: only plain file names (no folders, no "..", no absolute
// paths, no symbolic links) within the size limits pass, or nothing is unpacked. Files are created anew
// (never through a link, never over an existing file), readable by the user only; their sizes and
// checksums must come out as the archive announced. On any failure the files written so far are removed
// again. An archive without a single file fails.
UnzipResult UnzipAll(const std::string& archive, const std::string& folder, const UnzipLimits& limits = {});

}  // namespace vantrel::update
