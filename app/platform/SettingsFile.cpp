#include "platform/SettingsFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>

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

void SayUnreadable(const std::string& path) {
    static std::mutex lock;
    static std::set<std::string> told;
    std::lock_guard guard(lock);
    if (!told.insert(path).second) return;
    std::fprintf(stderr, "vantrel: cannot read \"%s\"; its settings are not used or changed in this run\n",
                 path.c_str());
}

SettingsFile::SettingsFile(std::string folder) : folder_(std::move(folder)) {}

SettingsFile::KeyState SettingsFile::GetKeyState() const {
    if (folder_.empty()) return KeyState::Unreadable;
    struct stat info {};
    if (::stat(folder_.c_str(), &info) != 0)
        return errno == ENOENT ? KeyState::Missing : KeyState::Unreadable;
    return S_ISDIR(info.st_mode) ? KeyState::Present : KeyState::Unreadable;
}

bool SettingsFile::CreateKey() const {
    return !folder_.empty() && CreateFolderTree(Orv::PathFromBytes(folder_));
}

SettingsFile::ReadResult SettingsFile::ReadValue(std::wstring_view name, std::wstring& value) const {
    value.clear();
    IniFile ini;
    switch (ini.Load(FilePath())) {
        case ReadStatus::Ok:
            break;
        case ReadStatus::Missing:
            return GetKeyState() == KeyState::Present ? ReadResult::Missing : ReadResult::Failed;
        case ReadStatus::Failed:
            SayUnreadable(FilePath());
            return ReadResult::Failed;
    }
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

    // Only a file that is not there may start empty: rewriting one that could not be read would keep
    // the new value and lose every other.
    IniFile ini;
    switch (ini.Load(FilePath())) {
        case ReadStatus::Ok:
        case ReadStatus::Missing:
            break;
        case ReadStatus::Failed:
            SayUnreadable(FilePath());
            return false;
    }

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
