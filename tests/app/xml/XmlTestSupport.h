#pragma once

// Helpers shared by the XML document tests: a guard that restores the file system call table whatever a
// test did to it, and shortcuts into the decoder. Temporary folders and files are support/TempDir.h's.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "xml/XmlDocument.h"
#include "file/FileIo.h"

namespace vantrel::xml_test {

// Restores the real system calls when the test ends.
class FileCallsGuard {
public:
    FileCallsGuard() = default;
    ~FileCallsGuard() { FileSystemCalls() = RealFileCalls(); }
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
