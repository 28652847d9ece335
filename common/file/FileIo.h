#pragma once

// Whole-file reading and writing, shared by the XML documents and the program's settings files. Paths
// are UTF-8 (the bytes Linux file names are made of). Failures return false with a short English message;
// nothing is thrown.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel {

// The system calls used for files, one indirection so tests can make any of them fail or return
// short counts. Production code never changes them; tests restore them when done.
struct FileCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*fstat)(int fd, struct stat* info);
    ssize_t (*read)(int fd, void* buffer, std::size_t size);
    ssize_t (*write)(int fd, const void* buffer, std::size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
};

// The process-wide table, initially the real system calls.
FileCalls& FileSystemCalls();
// The real system calls, for restoring the table.
FileCalls RealFileCalls();

// Reads a whole regular file of at most maxBytes. Fails for missing files, directories and other
// non-regular files (without blocking on FIFOs), files above maxBytes, read errors, and files that
// shrink or grow while they are read.
bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& error);

// What a read found. Only a path that names nothing is Missing: a file that exists but cannot be read
// (another user's, too large, an I/O error) is Failed, so callers never take it for a fresh start.
enum class ReadStatus { Ok, Missing, Failed };
ReadStatus ReadFileStatus(const std::string& path, std::size_t maxBytes, std::string& bytes,
                          std::string& error);

// Writes `bytes` as the whole new content of `path`. The bytes go to a temporary file beside the target,
// which is flushed and then renamed over it and the folder synced, so a crash or power loss at any moment
// leaves the old file or the new one, never half a file. A `mode` of 0 or more is the new file's exact
// permission bits (private settings must not depend on the umask); with -1 an existing file keeps its
// bits and a new one gets 0666 less the umask. With `append` the bytes are added at the end of the file
// instead (created when missing), which cannot be made atomic.
bool WriteFileBytes(const std::string& path, std::string_view bytes, bool append, std::string& error,
                    int mode = -1);

}  // namespace vantrel
