/*
 * Thin wrappers over file/FileIo.h that discard the error text, so callers only see success, or
 * the read status.
 */
#include "platform/AtomicFile.h"

#include "file/FileIo.h"

namespace vantrel {

bool WriteFileAtomically(const std::string& path, std::string_view contents, unsigned mode) {
    std::string error;
    // Masking with 07777 passes on only the permission and special mode bits.
    return WriteFileBytes(path, contents, false, error, int(mode & 07777));
}

ReadStatus ReadWholeFile(const std::string& path, std::string& contents, std::size_t maxBytes) {
    std::string error;
    return ReadFileStatus(path, maxBytes, contents, error);
}

}  // namespace vantrel
