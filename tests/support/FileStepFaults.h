#pragma once

// Makes single steps of a file replacement fail, or stops the process there, through the shared
// file-call table: what a full disk, a lost mount or a crash would do at that moment.

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <functional>

#include "file/FileIo.h"

namespace vantrel::test {

// The steps of a replacement, each the system call a test makes fail or stops the process at.
enum class FileStep { Open, Write, Fsync, Rename, SyncFolder };

inline std::function<bool(FileStep)>& FileStepHook() {
    static std::function<bool(FileStep)> hook;
    return hook;
}

inline bool FileStepAllowed(FileStep step) {
    if (FileStepHook()(step)) return true;
    errno = EIO;
    return false;
}

// Puts the hook in front of the file calls: returning false makes that call fail as the system would.
inline void SetAtomicFileStepsForTesting(std::function<bool(FileStep)> hook) {
    FileStepHook() = std::move(hook);
    FileCalls& calls = FileSystemCalls();
    calls = RealFileCalls();
    if (!FileStepHook()) return;
    calls.open = [](const char* path, int flags, mode_t mode) {
        // The folder is opened only to sync the rename to disk.
        const FileStep step = (flags & O_DIRECTORY) ? FileStep::SyncFolder : FileStep::Open;
        return FileStepAllowed(step) ? ::open(path, flags, mode) : -1;
    };
    calls.write = [](int fd, const void* data, std::size_t size) -> ssize_t {
        return FileStepAllowed(FileStep::Write) ? ::write(fd, data, size) : -1;
    };
    calls.fsync = [](int fd) { return FileStepAllowed(FileStep::Fsync) ? ::fsync(fd) : -1; };
    calls.rename = [](const char* from, const char* to) {
        return FileStepAllowed(FileStep::Rename) ? ::rename(from, to) : -1;
    };
}

// Makes every open for reading fail with `error`, as a file of another user's or a failing disk would;
// 0 restores the real calls.
inline void SetReadFailureForTesting(int error) {
    static int failure = 0;
    failure = error;
    FileCalls& calls = FileSystemCalls();
    calls = RealFileCalls();
    if (!error) return;
    calls.open = [](const char* path, int flags, mode_t mode) {
        if ((flags & O_ACCMODE) == O_RDONLY && !(flags & O_DIRECTORY)) {
            errno = failure;
            return -1;
        }
        return ::open(path, flags, mode);
    };
}

}  // namespace vantrel::test
