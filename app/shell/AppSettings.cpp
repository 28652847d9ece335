/*
 * Reads and writes named values of the per-user settings file, opening a fresh SettingsFile on the
 * settings folder for each call. Readers check the key state first and turn each failure into a
 * fixed number. Writers pass their text straight to WriteValue.
 */
#include "shell/AppSettings.h"

#include <climits>

#include "platform/SettingsFile.h"
#include "shell/Folders.h"

namespace vantrel {

namespace {

SettingsFile Settings() {
    return SettingsFile(GetSettingsFolder());
}

// Saturates rather than wraps: 3000000000 reads as INT_MAX.
int ToInt(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// A value that is missing, too long or unreadable counts as 0, like a number that does not parse.
int ReadNumber(const SettingsFile& settings, std::wstring_view name) {
    std::wstring text;
    // Any result other than Ok reads as 0.
    if (settings.ReadValue(name, text) != SettingsFile::ReadResult::Ok) return 0;
    return ToInt(Orv::ParseDecimal(text));
}

// Kept apart from 0 so a caller can tell an unusable folder from a language that was never stored.
constexpr int kLanguageIdWhenUnavailable = 2052;

}  // namespace

int ReadLanguageId() {
    const SettingsFile settings = Settings();
    switch (settings.GetKeyState()) {
        case SettingsFile::KeyState::Missing:
            // When the folder has just been created, no language can be stored yet, so 0.
            return settings.CreateKey() ? 0 : kLanguageIdWhenUnavailable;
        case SettingsFile::KeyState::Unreadable:
            return kLanguageIdWhenUnavailable;
        case SettingsFile::KeyState::Present:
            break;
    }
    return ReadNumber(settings, L"LCID");
}

void WriteLanguageId(int languageId) {
    Settings().WriteValue(L"LCID", std::to_wstring(languageId));
}

int ReadDeviceType() {
    const SettingsFile settings = Settings();
    // Missing and Unreadable both give 0 here, and nothing is created.
    if (settings.GetKeyState() != SettingsFile::KeyState::Present) return 0;
    return ReadNumber(settings, L"DeviceType");
}

void WriteDeviceType(int deviceType) {
    Settings().WriteValue(L"DeviceType", std::to_wstring(deviceType));
}

int GetRegistryInt(std::wstring_view name) {
    const SettingsFile settings = Settings();
    switch (settings.GetKeyState()) {
        case SettingsFile::KeyState::Missing:
            // The result of CreateKey is ignored; the answer is 0 either way.
            settings.CreateKey();
            return 0;
        case SettingsFile::KeyState::Unreadable:
            return 0;
        case SettingsFile::KeyState::Present:
            break;
    }
    return ReadNumber(settings, name);
}

void SetRegistryString(std::wstring_view name, std::wstring_view text) {
    Settings().WriteValue(name, text);
}

void SetAutorunMinimize(bool on) {
    // Stored as the text "1" or "0", which GetRegistryInt reads back as 1 or 0.
    SetRegistryString(L"autorun_minimize", on ? L"1" : L"0");
}

void SetExitMode(bool hideToTray) {
    SetRegistryString(L"exit_mode", hideToTray ? L"1" : L"0");
}

}  // namespace vantrel
