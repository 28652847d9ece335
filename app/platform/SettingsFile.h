#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// The per-user settings of the program: named text values in <folder>/settings.ini. The folder plays the
// part of a settings key: readers may create it, writers need it to exist. Every write replaces the
// file atomically, so a crash at any moment leaves the old or the new file, never a damaged one.
class SettingsFile {
public:
    explicit SettingsFile(std::string folder);

    enum class KeyState { Present, Missing, Unreadable };
    KeyState GetKeyState() const;
    // Creates the folder and its parents; true when it exists afterwards.
    bool CreateKey() const;

    enum class ReadResult { Ok, Missing, TooLong, Failed };
    // Values longer than kMaxValueLength characters do not fit a read and report TooLong.
    // Failed, with a word on standard error, when the file exists and cannot be read.
    ReadResult ReadValue(std::wstring_view name, std::wstring& value) const;
    // False when the key folder is missing, the file exists and cannot be read, or it cannot be
    // replaced; the old file stays.
    bool WriteValue(std::wstring_view name, std::wstring_view text) const;

    const std::string& folder() const { return folder_; }
    std::string FilePath() const { return folder_ + "/settings.ini"; }

    static constexpr std::size_t kMaxValueLength = 127;

private:
    std::string folder_;
};

// Tells the user once per run and file that a file of settings exists but cannot be read, so that the
// defaults in its place are explained.
void SayUnreadable(const std::string& path);

}  // namespace vantrel
