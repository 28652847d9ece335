/*
 * Gives a test a unique folder made by mkdtemp under the system's temporary folder, deleted
 * recursively when the object is destroyed. The helpers below write and read whole files in binary
 * mode.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace vantrel::test {

// A fresh folder below the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-test-XXXXXX").string();
        // mkdtemp fills in the XXXXXX of pattern in place; on failure path_ is empty.
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ignored;
        // The folder's own owner permissions are restored first, so a test that removed them
        // cannot block the removal; errors are ignored.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(std::string_view rest) const { return path_ + "/" + std::string(rest); }

private:
    std::string path_;
};

inline void WriteFile(const std::string& path, std::string_view contents) {
    // Missing parent folders are made first; a failed open writes nothing, silently.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace vantrel::test
