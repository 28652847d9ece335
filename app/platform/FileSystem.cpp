#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace vantrel {

namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Deeper trees than this are not ours to delete: the scratch folders the program empties are shallow,
// and a limit keeps a hostile tree from exhausting descriptors or the stack.
constexpr int kMaxDepth = 64;

// Empties the folder open as dirFd. Works through descriptors only, so a folder that is swapped for a
// link while we work can never send us outside the tree.
bool EmptyFolder(int dirFd, int depth) {
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return false;
    }
    bool ok = true;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            const int child = depth < kMaxDepth ? ::openat(dirFd, name.c_str(),
                                                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                                                : -1;
            if (child < 0 || !EmptyFolder(child, depth + 1) ||
                ::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0) {
                ok = false;
            }
        } else if (::unlinkat(dirFd, name.c_str(), 0) != 0) {
            ok = false;
        }
    }
    ::closedir(dir);  // also closes dirFd
    return ok;
}

}  // namespace

bool CreateFolderTree(const Orv::CString& widePath) {
    const std::string path = Orv::PathToBytes(widePath);
    if (path.empty()) return false;
    if (IsFolder(path)) return true;
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    }
    ::mkdir(path.c_str(), 0700);
    return IsFolder(path);
}

bool DeleteFolder(const Orv::CString& widePath) {
    std::string path = Orv::PathToBytes(widePath);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty()) return false;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode)) return ::unlink(path.c_str()) == 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool emptied = EmptyFolder(fd, 0);
    return ::rmdir(path.c_str()) == 0 && emptied;
}

}  // namespace vantrel
