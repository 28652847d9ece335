/*
 * Unpacks a zip package with minizip in two walks over its central directory. ListEntries reads
 * every entry's name, type and announced size, and refuses the archive before any file exists.
 * UnzipAll then walks the entries again in the same order, and Extract and WriteEntry write each
 * one into a new file opened relative to the target folder's descriptor. The first walk's list is
 * paired with the second walk by index. Any failure removes every file written so far.
 */
#include "update/UnzipAll.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>

namespace vantrel::update {

namespace {

// The host that wrote an entry is in the high byte of "version made by"; 3 is Unix, whose file mode is
// in the high half of the external attributes.
constexpr unsigned kUnixHost = 3;
// The longest entry name accepted, matching the common limit for a single file name.
constexpr std::size_t kMaxNameLength = 255;

struct ZipCloser {
    void operator()(void* zip) const { unzClose(static_cast<unzFile>(zip)); }
};
using Zip = std::unique_ptr<void, ZipCloser>;

// Owns one descriptor and closes it on destruction unless Close already did.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now, so a failed close (a full disk) is seen.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || close(fd) == 0;
    }

private:
    int fd_;
};

// A plain name has no folder part and no control or separator characters. Names such as
// "bin/tool", "a\b" or "c:x" are refused, as are folder entries, whose names end in '/'.
bool PlainName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
    return true;
}

struct Entry {
    std::string name;
    std::uint64_t size = 0;
};

using Kind = UpdateProblem::Kind;

UnzipResult Fail(UpdateProblem problem) {
    UnzipResult result;
    result.problem = std::move(problem);
    return result;
}

UpdateProblem NotUnpacked(int error) {
    return {Kind::NotUnpacked, std::strerror(error)};
}

// Reads the central directory and checks every entry; nothing is written.
bool ListEntries(unzFile zip, const UnzipLimits& limits, std::vector<Entry>& entries,
                 UpdateProblem& problem) {
    // A second entry with the same name is refused; under O_EXCL it could not be written over the
    // first.
    std::set<std::string> seen;
    std::uint64_t total = 0;
    for (int status = unzGoToFirstFile(zip); status != UNZ_END_OF_LIST_OF_FILE;
         status = unzGoToNextFile(zip)) {
        if (status != UNZ_OK) {
            problem = {Kind::Damaged, {}};
            return false;
        }
        // The count is checked before the entry is read, so a maxEntries of 256 allows exactly 256
        // entries.
        if (int(entries.size()) >= limits.maxEntries) {
            problem = {Kind::TooLarge, {}};
            return false;
        }
        unz_file_info64 info{};
        std::array<char, kMaxNameLength + 2> buffer{};
        // A name longer than kMaxNameLength is refused as Damaged by the size_filename check
        // rather than used cut short.
        if (unzGetCurrentFileInfo64(zip, &info, buffer.data(), buffer.size(), nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            info.size_filename > kMaxNameLength) {
            problem = {Kind::Damaged, {}};
            return false;
        }
        const std::string name(buffer.data(), info.size_filename);
        if (!PlainName(name)) {
            problem = {Kind::UnsafeEntry, name};
            return false;
        }
        const unsigned mode = unsigned(info.external_fa >> 16);
        // Only entries written on Unix carry a file type. There, a symbolic link, folder or device
        // is refused; a mode without type bits, or an entry from another host, passes as a plain
        // file.
        if ((info.version >> 8) == kUnixHost && (mode & S_IFMT) != 0 && (mode & S_IFMT) != S_IFREG) {
            problem = {Kind::UnsafeEntry, name};
            return false;
        }
        if (!seen.insert(name).second) {
            problem = {Kind::UnsafeEntry, name};
            return false;
        }
        // The limit is written as a subtraction so the sum cannot overflow, since total never
        // exceeds maxTotalBytes. With 1 GiB allowed and 900 MiB already counted, a 200 MiB entry
        // exceeds the remaining 124 MiB and is refused.
        if (info.uncompressed_size > limits.maxEntryBytes ||
            info.uncompressed_size > limits.maxTotalBytes - total) {
            problem = {Kind::TooLarge, {}};
            return false;
        }
        total += info.uncompressed_size;
        entries.push_back({name, info.uncompressed_size});
    }
    if (entries.empty()) {
        problem = {Kind::Empty, {}};
        return false;
    }
    return true;
}

bool WriteEntry(unzFile zip, int file, const Entry& entry, UpdateProblem& problem);

// Writes the current entry into a new file; never more than it announced. A file it made and could not
// finish is removed again.
bool Extract(unzFile zip, int folder, const Entry& entry, UpdateProblem& problem) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        problem = {Kind::Damaged, {}};
        return false;
    }
    // O_EXCL and O_NOFOLLOW, relative to the folder's descriptor, mean neither an existing file
    // nor a link in its place is used; mode 0600 leaves it to the owner.
    Fd file(openat(folder, entry.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.get() < 0) {
        unzCloseCurrentFile(zip);
        problem = NotUnpacked(errno);
        return false;
    }
    const bool written = WriteEntry(zip, file.get(), entry, problem);
    const bool closed = file.Close();
    // A failed close after a good write is still a failure, and errno is read right after Close.
    // When WriteEntry already failed, its problem is kept.
    if (written && !closed) problem = NotUnpacked(errno);
    if (!written || !closed) {
        // Only the file made here is removed; files from earlier entries are left for UnzipAll to
        // remove.
        unlinkat(folder, entry.name.c_str(), 0);
        return false;
    }
    return true;
}

bool WriteEntry(unzFile zip, int file, const Entry& entry, UpdateProblem& problem) {
    std::array<char, 65536> block{};
    std::uint64_t written = 0;
    for (;;) {
        const int read = unzReadCurrentFile(zip, block.data(), unsigned(block.size()));
        if (read < 0) {
            unzCloseCurrentFile(zip);
            problem = {Kind::Damaged, {}};
            return false;
        }
        if (read == 0) break;
        written += unsigned(read);
        // More bytes than the directory announced stops the entry before the excess is written.
        if (written > entry.size) {
            unzCloseCurrentFile(zip);
            problem = {Kind::Damaged, {}};
            return false;
        }
        for (int done = 0; done < read;) {
            const ssize_t n = write(file, block.data() + done, std::size_t(read - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                unzCloseCurrentFile(zip);
                problem = NotUnpacked(errno);
                return false;
            }
            done += int(n);
        }
    }
    // The checksum is checked as the entry is closed.
    if (unzCloseCurrentFile(zip) != UNZ_OK || written != entry.size) {
        problem = {Kind::Damaged, {}};
        return false;
    }
    // The file is flushed before it is closed, so a full disk shows up here rather than in a file
    // that looks complete.
    if (fsync(file) != 0) {
        problem = NotUnpacked(errno);
        return false;
    }
    return true;
}

}  // namespace

UnzipResult UnzipAll(const std::string& archive, const std::string& folder, const UnzipLimits& limits) {
    Zip zip(unzOpen64(archive.c_str()));
    if (!zip) return Fail({Kind::Damaged, {}});
    std::vector<Entry> entries;
    UpdateProblem problem;
    if (!ListEntries(zip.get(), limits, entries, problem)) return Fail(problem);

    // O_NOFOLLOW refuses a link in the folder's place, and every file is then made relative to
    // this descriptor.
    Fd dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.get() < 0) return Fail(NotUnpacked(errno));
    UnzipResult result;
    std::size_t index = 0;
    // The second walk pairs each entry with its listed name and size through index.
    for (int status = unzGoToFirstFile(zip.get()); status == UNZ_OK && index < entries.size();
         status = unzGoToNextFile(zip.get()), ++index) {
        if (!Extract(zip.get(), dir.get(), entries[index], problem)) {
            // What was written before may belong to a package that is not what it claims: none of it stays.
            for (const std::string& name : result.files) unlinkat(dir.get(), name.c_str(), 0);
            return Fail(problem);
        }
        result.files.push_back(entries[index].name);
    }
    // Fewer files than listed means the second walk ended early. This counts as Damaged, and every
    // file written is removed.
    result.ok = result.files.size() == entries.size();
    if (!result.ok) {
        for (const std::string& name : result.files) unlinkat(dir.get(), name.c_str(), 0);
        result.files.clear();
        result.problem = {Kind::Damaged, {}};
    }
    return result;
}

}  // namespace vantrel::update
