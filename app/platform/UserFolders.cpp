#include "platform/UserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace vantrel {

namespace {

std::string AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return {};
    std::string path(value);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string Below(const std::string& base, const char* rest) {
    return base.empty() ? std::string() : base + rest;
}

// The lock and the socket of the running copy live in the runtime folder: another user who owns it, or
// may write to it, could pose as that copy and receive what a second start sends.
bool IsPrivateFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 0077) == 0;
}

}  // namespace

std::string ExecutablePath() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        if (buffer.size() >= (1u << 20)) return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string HomeFolder() {
    std::string home = AbsoluteEnv("HOME");
    if (!home.empty()) return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 4096);
    for (;;) {
        passwd entry{};
        passwd* result = nullptr;
        const int error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result);
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || !result || !result->pw_dir || result->pw_dir[0] != '/') return {};
        return result->pw_dir;
    }
}

std::string XdgDataHome() {
    std::string path = AbsoluteEnv("XDG_DATA_HOME");
    return path.empty() ? Below(HomeFolder(), "/.local/share") : path;
}

std::string XdgConfigHome() {
    std::string path = AbsoluteEnv("XDG_CONFIG_HOME");
    return path.empty() ? Below(HomeFolder(), "/.config") : path;
}

std::string XdgRuntimeDir() {
    std::string path = AbsoluteEnv("XDG_RUNTIME_DIR");
    if (!path.empty()) {
        if (IsPrivateFolder(path)) return path;
        // Said once: the folder is asked for at every start-up step that needs it.
        static std::once_flag told;
        std::call_once(told, [&path] {
            std::fprintf(stderr,
                         "vantrel: XDG_RUNTIME_DIR \"%s\" is not a folder of this user's alone; using a "
                         "private folder in /tmp instead\n",
                         path.c_str());
        });
    }
    // Without a runtime folder (some containers and su sessions) a shared /tmp is the only choice, so
    // the folder must be ours and private, or another user could take over our lock and socket.
    path = "/tmp/vantrel-" + std::to_string(::getuid());
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return IsPrivateFolder(path) ? path : std::string();
}

}  // namespace vantrel
