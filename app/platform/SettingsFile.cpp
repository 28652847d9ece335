#include "platform/SettingsFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <mutex>

#include "orv/String.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"

namespace vantrel {

namespace {

constexpr std::wstring_view kSection = L"Settings";

// The user-interface thread and the device worker both write settings; the read-modify-write of the
// file must not interleave or one of the two changes would be lost.
std::mutex& WriteLock() {
    static std::mutex lock;
    return lock;
}

// Values are kept on one line; a value that the reader would trim or unquote is written in quotes.
std::wstring Encode(std::wstring_view text) {
    std::wstring value(text);
    for (auto& c : value) {
        if (c == L'\n' || c == L'\r' || c == 0) c = L' ';
    }
    const bool needsQuotes =
        !value.empty() && (value.front() == L' ' || value.front() == L'\t' || value.back() == L' ' ||
                           value.back() == L'\t' || value.front() == L'"' || value.front() == L'\'');
    return needsQuotes ? L"\"" + value + L"\"" : value;
}

}  // namespace

SettingsFile::SettingsFile(std::string folder) : folder_(std::move(folder)) {}

SettingsFile::KeyState SettingsFile::GetKeyState() const {
    if (folder_.empty()) return KeyState::Unreadable;
    struct stat info {};
    if (::stat(folder_.c_str(), &info) != 0)
        return errno == ENOENT ? KeyState::Missing : KeyState::Unreadable;
    return S_ISDIR(info.st_mode) ? KeyState::Present : KeyState::Unreadable;
}

bool SettingsFile::CreateKey() const {
    return !folder_.empty() && CreateFolderTree(Orv::FromUtf8(folder_));
}

SettingsFile::ReadResult SettingsFile::ReadValue(std::wstring_view name, std::wstring& value) const {
    value.clear();
    IniFile ini;
    if (!ini.Load(FilePath()))
        return GetKeyState() == KeyState::Present ? ReadResult::Missing : ReadResult::Failed;
    if (!ini.HasValue(kSection, name)) return ReadResult::Missing;
    std::wstring stored = ini.GetValue(kSection, name);
    if (stored.size() > kMaxValueLength) return ReadResult::TooLong;
    value = std::move(stored);
    return ReadResult::Ok;
}

bool SettingsFile::WriteValue(std::wstring_view name, std::wstring_view text) const {
    if (name.empty() || name.find_first_of(L"=[]\n\r") != std::wstring_view::npos) return false;
    if (GetKeyState() != KeyState::Present) return false;
    std::lock_guard lock(WriteLock());

    IniFile ini;
    std::string old;
    if (ReadWholeFile(FilePath(), old, IniFile::kMaxFileBytes)) ini.LoadText(IniFile::DecodeBytes(old));

    std::wstring lowered(name);
    for (auto& c : lowered) {
        if (c >= L'A' && c <= L'Z') c = c - L'A' + L'a';
    }
    std::wstring out =
        L"# Settings of this program; rewritten as a whole whenever one changes.\n[Settings]\n";
    bool written = false;
    if (const auto* values = ini.Section(kSection)) {
        for (const auto& [key, value] : *values) {
            const bool replaced = key == lowered;
            out += (replaced ? std::wstring(name) : ini.KeySpelling(kSection, key)) + L"=" +
                   (replaced ? Encode(text) : Encode(value)) + L"\n";
            written |= replaced;
        }
    }
    if (!written) out += std::wstring(name) + L"=" + Encode(text) + L"\n";
    return WriteFileAtomically(FilePath(), Orv::ToUtf8(out));
}

}  // namespace vantrel
