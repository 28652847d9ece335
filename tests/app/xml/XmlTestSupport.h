#pragma once

// Helpers shared by the XML document tests: a private temporary folder, raw file bytes, and a guard that
// restores the file system call table whatever a test did to it.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "xml/XmlDocument.h"
#include "xml/XmlFileIo.h"

namespace vantrel::xml_test {

// A folder of its own below the system temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-xml-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Restores the real system calls when the test ends.
class FileCallsGuard {
public:
    FileCallsGuard() = default;
    ~FileCallsGuard() { XmlFileSystemCalls() = RealXmlFileCalls(); }
    FileCallsGuard(const FileCallsGuard&) = delete;
    FileCallsGuard& operator=(const FileCallsGuard&) = delete;
};

inline void Decode(std::string_view bytes, std::wstring& text, std::wstring& results, std::uint32_t& flags) {
    XmlDocument::DecodeBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), text, results,
                             flags);
}

inline std::wstring DecodedText(std::string_view bytes) {
    std::wstring text, results;
    std::uint32_t flags = 0;
    Decode(bytes, text, results, flags);
    return text;
}

inline bool HasResult(const std::wstring& results, std::wstring_view name) {
    return results.find(L"<" + std::wstring(name) + L" ") != std::wstring::npos ||
           results.find(L"<" + std::wstring(name) + L"/>") != std::wstring::npos;
}

}  // namespace vantrel::xml_test
