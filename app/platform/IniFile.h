#pragma once

#include <map>
#include <string>
#include <string_view>

#include "file/FileIo.h"

namespace vantrel {

// A read-only INI document: "[section]" lines and "key=value" lines, as language files and the settings
// file are written. Section and key names compare without regard to ASCII case; values are trimmed of
// surrounding blanks and of one pair of matching surrounding quotes. Lines before the first section
// belong to the section named "". Files may be UTF-8 (with or without byte-order mark) or UTF-16 LE/BE
// with a byte-order mark; anything undecodable becomes U+FFFD instead of failing.
class IniFile {
public:
    // Anything but Ok leaves an empty document: Missing when there is no file, Failed when it cannot be
    // read or is larger than the cap.
    ReadStatus Load(const std::string& path);
    void LoadText(std::wstring_view text);
    static std::wstring DecodeBytes(std::string_view bytes);

    // Empty when the section or key is missing.
    std::wstring GetValue(std::wstring_view section, std::wstring_view key) const;
    bool HasValue(std::wstring_view section, std::wstring_view key) const;
    bool HasSection(std::wstring_view section) const;
    // Keys of one section with their values, in key order (keys are stored lower-cased).
    const std::map<std::wstring, std::wstring>* Section(std::wstring_view section) const;
    // A key as the file spells it, for writers that rewrite the file; the lower-cased key when unknown.
    std::wstring KeySpelling(std::wstring_view section, const std::wstring& lowerKey) const;

    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

private:
    std::map<std::wstring, std::map<std::wstring, std::wstring>> sections_;
    std::map<std::pair<std::wstring, std::wstring>, std::wstring> spellings_;
};

}  // namespace vantrel
