/*
 * Writes, removes and inspects an XDG autostart desktop entry. SetAutorun resolves the program and
 * icon paths and rejects non-UTF-8 ones with a message. It builds the text through
 * BuildAutostartEntry, which quotes the Exec argument and escapes values, and writes it
 * atomically. IsAutorunOn reads the file back through IniFile.
 */
#include "shell/Autorun.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>

#include "orv/Manager.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/UserFolders.h"
#include "shell/AppSettings.h"
#include "shell/Folders.h"
#include "shell/LangText.h"
#include "text/Utf8.h"

namespace vantrel {

namespace {

bool HasControlCharacter(std::string_view text) {
    for (char c : text) {
        // Bytes below 0x20 and DEL count; bytes 0x80 and above, as in UTF-8 sequences, do not.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// Values of a desktop entry are themselves escaped: a backslash is written twice.
std::string EscapeValue(std::string_view text) {
    std::string out;
    for (char c : text) {
        // For example a\b becomes a\\b.
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// A desktop entry is UTF-8 text: a path that is not cannot be written into one, and the same path
// rewritten as UTF-8 would name a program that does not exist. Said once per path.
void SayNotUtf8(const std::string& path) {
    static std::mutex lock;
    static std::set<std::string> told;
    std::lock_guard guard(lock);
    // A second insert of the same path fails, so each path is reported once.
    if (!told.insert(path).second) return;
    std::fprintf(stderr,
                 "vantrel: starting with the session cannot be switched on: the path \"%s\" is not UTF-8, "
                 "and an autostart entry can name only UTF-8 paths\n",
                 path.c_str());
}

}  // namespace

std::optional<std::string> QuoteExecArgument(std::string_view argument) {
    // Empty text is refused like control characters.
    if (argument.empty() || HasControlCharacter(argument)) return std::nullopt;
    std::string out;
    bool quote = false;
    for (char c : argument) {
        // Any one of these characters makes the whole argument quoted.
        if (std::string_view(" \t\"'\\><~|&;$*?#()`").find(c) != std::string_view::npos) quote = true;
        // Inside quotes these four keep their meaning unless escaped; '%' starts a field code anywhere.
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        // A percent sign is doubled anywhere: 50% becomes 50%%.
        if (c == '%') out += '%';
        out += c;
    }
    // For example /opt/my app/vantrel becomes "/opt/my app/vantrel" with the quotes, and /opt/a$b
    // becomes "/opt/a\$b".
    return quote ? "\"" + out + "\"" : out;
}

std::optional<std::string> BuildAutostartEntry(std::string_view applicationName, std::string_view programPath,
                                               std::string_view iconPath) {
    const auto program = QuoteExecArgument(programPath);
    // The program path's control characters are already caught by QuoteExecArgument; the name and
    // icon are checked here.
    if (!program || HasControlCharacter(applicationName) || HasControlCharacter(iconPath))
        return std::nullopt;
    if (!text::IsValidUtf8(programPath) || !text::IsValidUtf8(applicationName) ||
        !text::IsValidUtf8(iconPath))
        return std::nullopt;
    std::string entry = "[Desktop Entry]\nType=Application\n";
    entry += "Name=" + EscapeValue(applicationName) + "\n";
    // A backslash passes through both steps: a\b is quoted as "a\\b", and then escaped to
    // "a\\\\b".
    entry += "Exec=" + EscapeValue(*program) + " -autorun\n";
    // An empty icon path leaves out the Icon key.
    if (!iconPath.empty()) entry += "Icon=" + EscapeValue(iconPath) + "\n";
    entry += "Terminal=false\nX-GNOME-Autostart-enabled=true\n";
    return entry;
}

std::string AutostartEntryPath() {
    const std::string base = XdgConfigHome();
    // Without a config home the path is empty, and both SetAutorun and IsAutorunOn treat that as
    // failure or off.
    if (base.empty()) return {};
    return base + "/autostart/" + AppFileName(Orv::Manager::GetDeviceName()) + ".desktop";
}

bool SetAutorun(bool on) {
    const std::string path = AutostartEntryPath();
    if (!on) {
        // Start-minimised is cleared even when the removal then fails.
        SetAutorunMinimize(false);
        // ENOENT means the entry was already gone, which counts as switched off.
        return !path.empty() && (::unlink(path.c_str()) == 0 || errno == ENOENT);
    }
    if (path.empty()) return false;
    const std::string program = Orv::PathToBytes(GetModuleFolder()) + "vantrel";
    const std::string icon = Orv::PathToBytes(GetSkinFolder()) + "vantrel.png";
    // Checked here so standard error can name the path; BuildAutostartEntry would only answer
    // nullopt.
    for (const std::string& named : {program, icon}) {
        if (!text::IsValidUtf8(named)) {
            SayNotUtf8(named);
            return false;
        }
    }
    const auto entry = BuildAutostartEntry(Orv::ToUtf8(Orv::Manager::GetDeviceName()), program, icon);
    if (!entry) return false;
    // The autostart folder, the part of the path before its last slash, must exist before the
    // atomic write.
    if (!CreateFolderTree(Orv::PathFromBytes(path.substr(0, path.find_last_of('/'))))) return false;
    return WriteFileAtomically(path, *entry, 0644);
}

bool IsAutorunOn() {
    IniFile entry;
    if (entry.Load(AutostartEntryPath()) != ReadStatus::Ok) return false;
    constexpr std::wstring_view kGroup = L"Desktop Entry";
    // Only the exact texts "true" for Hidden and "false" for X-GNOME-Autostart-enabled switch the
    // entry off; an empty Exec does too.
    return !entry.GetValue(kGroup, L"Exec").empty() && entry.GetValue(kGroup, L"Hidden") != L"true" &&
           entry.GetValue(kGroup, L"X-GNOME-Autostart-enabled") != L"false";
}

}  // namespace vantrel
