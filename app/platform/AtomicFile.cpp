#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace vantrel {

namespace {

using Step = AtomicFileSteps::Step;

std::mutex& StepsLock() {
    static std::mutex lock;
    return lock;
}

AtomicFileSteps& Steps() {
    static AtomicFileSteps steps;
    return steps;
}

bool Allowed(Step step) {
    std::function<bool(Step)> hook;
    {
        std::lock_guard lock(StepsLock());
        hook = Steps().beforeStep;
    }
    return !hook || hook(step);
}

// Owns a file descriptor; closes it on every path out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

void SetAtomicFileStepsForTesting(AtomicFileSteps steps) {
    std::lock_guard lock(StepsLock());
    Steps() = std::move(steps);
}

bool WriteFileAtomically(const std::string& path, std::string_view contents, unsigned mode) {
    if (path.empty()) return false;
    std::string temp = path + ".XXXXXX";
    std::vector<char> pattern(temp.begin(), temp.end());
    pattern.push_back('\0');

    if (!Allowed(Step::Open)) return false;
    Fd fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (fd.get() < 0) return false;
    temp.assign(pattern.data());

    // Whatever fails from here on, the temporary file must not stay behind.
    struct TempGuard {
        std::string path;
        bool keep = false;
        ~TempGuard() {
            if (!keep) ::unlink(path.c_str());
        }
    } guard{temp};

    if (::fchmod(fd.get(), mode) != 0) return false;
    if (!Allowed(Step::Write) || !WriteAll(fd.get(), contents)) return false;
    if (!Allowed(Step::Fsync) || ::fsync(fd.get()) != 0) return false;
    if (!fd.Close()) return false;
    if (!Allowed(Step::Rename) || ::rename(temp.c_str(), path.c_str()) != 0) return false;
    guard.keep = true;

    // The rename is durable only once the folder entry is on disk; the new contents are in place
    // either way, so a failure here is not reported as a failed write.
    if (Allowed(Step::SyncFolder)) {
        Fd folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() >= 0) ::fsync(folder.get());
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& contents, std::size_t maxBytes) {
    contents.clear();
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return false;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) return false;
    // Read until end of file rather than trusting the size: the file may change while it is read.
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            contents.clear();
            return false;
        }
        if (n == 0) break;
        if (contents.size() + static_cast<std::size_t>(n) > maxBytes) {
            contents.clear();
            return false;
        }
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace vantrel
