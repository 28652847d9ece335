/*
 * Turns the bytes or text of an INI file into a map from lower-cased section to lower-cased key to
 * value, plus a side map of how each kept key was spelled. Load reads and decodes the file and
 * passes the text to LoadText, which rebuilds both maps from scratch. The lookup methods
 * lower-case the names they are given so they match the stored ones.
 */
#include "platform/IniFile.h"

#include "orv/String.h"
#include "platform/AtomicFile.h"

namespace vantrel {

namespace {

// Only ASCII letters change, so names that differ only in non-ASCII case stay distinct.
std::wstring Lower(std::wstring_view text) {
    std::wstring out(text);
    for (auto& c : out) {
        if (c >= L'A' && c <= L'Z') c = c - L'A' + L'a';
    }
    return out;
}

std::wstring_view Trim(std::wstring_view text) {
    const auto blank = [](wchar_t c) {
        // Newline is not in the set because LoadText splits on it before trimming; a carriage
        // return left by CRLF endings is removed here.
        return c == L' ' || c == L'\t' || c == L'\r' || c == L'\v' || c == L'\f';
    };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::wstring DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::wstring out;
    out.reserve(bytes.size() / 2);
    // Reads two bytes per code unit. A high surrogate followed by a low one combines: D83D DE00
    // gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        const char32_t unit = bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const auto c0 = static_cast<unsigned char>(bytes[i + 2]);
            const auto c1 = static_cast<unsigned char>(bytes[i + 3]);
            const char32_t low = bigEndian ? (c0 << 8 | c1) : (c1 << 8 | c0);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                out.push_back(wchar_t(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                i += 2;
                continue;
            }
        }
        // A surrogate that is not part of a valid pair becomes U+FFFD.
        out.push_back(unit >= 0xD800 && unit <= 0xDFFF ? wchar_t(0xFFFD) : wchar_t(unit));
    }
    // A trailing odd byte cannot form a code unit and also becomes U+FFFD.
    if (bytes.size() % 2 != 0) out.push_back(wchar_t(0xFFFD));
    return out;
}

}  // namespace

std::wstring IniFile::DecodeBytes(std::string_view bytes) {
    // The mark is stripped before decoding; bytes with no mark are taken as UTF-8.
    if (bytes.starts_with("\xEF\xBB\xBF")) return Orv::FromUtf8(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE")) return DecodeUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return DecodeUtf16(bytes.substr(2), true);
    return Orv::FromUtf8(bytes);
}

ReadStatus IniFile::Load(const std::string& path) {
    // Cleared before reading so that a failed read leaves an empty document, not the previous one.
    sections_.clear();
    spellings_.clear();
    std::string bytes;
    const ReadStatus status = ReadWholeFile(path, bytes, kMaxFileBytes);
    if (status == ReadStatus::Ok) LoadText(DecodeBytes(bytes));
    return status;
}

void IniFile::LoadText(std::wstring_view text) {
    sections_.clear();
    spellings_.clear();
    std::wstring section;
    while (!text.empty()) {
        const auto end = text.find(L'\n');
        std::wstring_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::wstring_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == L';' || line.front() == L'#') continue;
        if (line.front() == L'[') {
            const auto close = line.find(L']');
            section = Lower(Trim(line.substr(1, close == std::wstring_view::npos ? line.npos : close - 1)));
            // Creates the section even when no keys follow, so HasSection is true for a
            // header-only section.
            sections_[section];
            continue;
        }
        const auto equals = line.find(L'=');
        if (equals == std::wstring_view::npos) continue;
        const std::wstring_view spelling = Trim(line.substr(0, equals));
        const std::wstring key = Lower(spelling);
        std::wstring_view value = Trim(line.substr(equals + 1));
        // One pair is stripped only when both ends hold the same quote: "a" gives a, while a lone
        // " or 'a" stays as written.
        if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        // The first occurrence of a key wins, as in the INI files the texts were first written for.
        if (sections_[section].emplace(key, std::wstring(value)).second) {
            // The spelling is recorded only for the first occurrence that was kept, so KeySpelling
            // agrees with the value GetValue returns.
            spellings_.emplace(std::pair(section, key), std::wstring(spelling));
        }
    }
}

const std::map<std::wstring, std::wstring>* IniFile::Section(std::wstring_view section) const {
    const auto it = sections_.find(Lower(section));
    // The pointer refers into sections_ and becomes invalid at the next Load or LoadText.
    return it == sections_.end() ? nullptr : &it->second;
}

std::wstring IniFile::KeySpelling(std::wstring_view section, const std::wstring& lowerKey) const {
    // Only the section is lower-cased here, so lowerKey must already be lower-case to match.
    const auto it = spellings_.find(std::pair(Lower(section), lowerKey));
    return it == spellings_.end() ? lowerKey : it->second;
}

bool IniFile::HasSection(std::wstring_view section) const {
    return Section(section) != nullptr;
}

bool IniFile::HasValue(std::wstring_view section, std::wstring_view key) const {
    const auto* values = Section(section);
    return values && values->count(Lower(key)) != 0;
}

std::wstring IniFile::GetValue(std::wstring_view section, std::wstring_view key) const {
    const auto* values = Section(section);
    if (!values) return {};
    const auto it = values->find(Lower(key));
    return it == values->end() ? std::wstring() : it->second;
}

}  // namespace vantrel
