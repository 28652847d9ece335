#include "file/FileIo.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace vantrel {

namespace {

int RealOpen(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

std::string Reason(int error) {
    return std::strerror(error);
}

// Owns a descriptor opened through the call table and closes it through the table on every path out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // True when the descriptor closed cleanly (a delayed write error shows up here).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || FileSystemCalls().close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view data, std::string& error) {
    while (!data.empty()) {
        const ssize_t n = FileSystemCalls().write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Reason(errno);
            return false;
        }
        if (n == 0) {
            error = "nothing written";
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The file a path finally names, so that writing through a symbolic link replaces the linked file and
// keeps the link. A path that does not resolve (a new file) is used as it is.
std::string ResolvedTarget(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    std::string result(resolved);
    std::free(resolved);
    return result;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string TemporaryNameFor(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const auto slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "." + base + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool AppendToFile(const std::string& path, std::string_view bytes, std::string& error) {
    Fd fd(FileSystemCalls().open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0666));
    if (fd.get() < 0) {
        error = Reason(errno);
        return false;
    }
    if (!WriteAll(fd.get(), bytes, error)) return false;
    if (!fd.Close()) {
        error = Reason(errno);
        return false;
    }
    return true;
}

}  // namespace

FileCalls RealFileCalls() {
    return {RealOpen, ::fstat, ::read, ::write, ::fsync, ::close, ::rename, ::unlink};
}

FileCalls& FileSystemCalls() {
    static FileCalls calls = RealFileCalls();
    return calls;
}

bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& error) {
    return ReadFileStatus(path, maxBytes, bytes, error) == ReadStatus::Ok;
}

ReadStatus ReadFileStatus(const std::string& path, std::size_t maxBytes, std::string& bytes,
                          std::string& error) {
    bytes.clear();
    const FileCalls& calls = FileSystemCalls();
    // O_NONBLOCK keeps open() from waiting for a writer when the path names a FIFO; it does not change
    // how regular files are read.
    Fd fd(calls.open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0));
    if (fd.get() < 0) {
        const int openError = errno;
        error = Reason(openError);
        return openError == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    }
    struct stat info {};
    if (calls.fstat(fd.get(), &info) != 0) {
        error = Reason(errno);
        return ReadStatus::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "is a directory" : "not a regular file";
        return ReadStatus::Failed;
    }
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) {
        error = "file too large";
        return ReadStatus::Failed;
    }
    const std::size_t size = static_cast<std::size_t>(info.st_size);
    bytes.resize(size);
    std::size_t done = 0;
    // One byte more than the measured size is asked for, so a file that grew is noticed too.
    char extra = 0;
    for (;;) {
        char* target = done < size ? bytes.data() + done : &extra;
        const std::size_t want = done < size ? size - done : 1;
        const ssize_t n = calls.read(fd.get(), target, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Reason(errno);
            bytes.clear();
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        if (done >= size || static_cast<std::size_t>(n) > want) {
            error = "file changed while it was read";
            bytes.clear();
            return ReadStatus::Failed;
        }
        done += static_cast<std::size_t>(n);
    }
    if (done != size) {
        error = "file changed while it was read";
        bytes.clear();
        return ReadStatus::Failed;
    }
    return ReadStatus::Ok;
}

bool WriteFileBytes(const std::string& path, std::string_view bytes, bool append, std::string& error,
                    int mode) {
    if (path.empty()) {
        error = "empty path";
        return false;
    }
    if (append) return AppendToFile(path, bytes, error);

    const FileCalls& calls = FileSystemCalls();
    const std::string target = ResolvedTarget(path);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        error = "is a directory";
        return false;
    }

    const std::string temp = TemporaryNameFor(target);
    Fd fd(calls.open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
    if (fd.get() < 0) {
        error = Reason(errno);
        return false;
    }
    // Whatever fails from here on, the temporary file must not stay behind.
    struct TempGuard {
        const std::string& path;
        bool keep = false;
        ~TempGuard() {
            if (!keep) FileSystemCalls().unlink(path.c_str());
        }
    } guard{temp};

    if (mode >= 0) {
        if (::fchmod(fd.get(), mode_t(mode) & 07777) != 0) {
            error = Reason(errno);
            return false;
        }
    } else if (exists) {
        ::fchmod(fd.get(), existing.st_mode & 07777);
    }
    if (!WriteAll(fd.get(), bytes, error)) return false;
    if (calls.fsync(fd.get()) != 0 || !fd.Close()) {
        error = Reason(errno);
        return false;
    }
    if (calls.rename(temp.c_str(), target.c_str()) != 0) {
        error = Reason(errno);
        return false;
    }
    guard.keep = true;
    // The new content is in place either way; syncing the folder only makes the rename durable.
    Fd folder(calls.open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (folder.get() >= 0) calls.fsync(folder.get());
    return true;
}

}  // namespace vantrel
