#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "file/FileIo.h"

// Only pointers to these cross the interface; the GLib headers stay inside the implementation.
typedef struct _GSettingsBackend GSettingsBackend;
typedef struct _GSettingsSchemaSource GSettingsSchemaSource;

namespace vantrel {

// The ranges every pointer value is held to, whoever supplies it.
inline constexpr int kMinPointerSpeed = 1;
inline constexpr int kMaxPointerSpeed = 20;
inline constexpr int kDefaultPointerSpeed = 10;
inline constexpr int kMinWheelLines = 1;
inline constexpr int kMaxWheelLines = 20;
inline constexpr int kDefaultWheelLines = 3;
inline constexpr int kMinDoubleClickMs = 200;
inline constexpr int kMaxDoubleClickMs = 900;
inline constexpr int kDefaultDoubleClickMs = 550;

int ClampPointerSpeed(long long speed);
int ClampWheelLines(long long lines);
int ClampDoubleClickTime(long long milliseconds);

enum class WheelMode { Lines, Screen };

struct WheelScrolling {
    WheelMode mode = WheelMode::Lines;
    // Kept in screen mode as well, so it is always a usable line count.
    int lines = kDefaultWheelLines;
    bool operator==(const WheelScrolling&) const = default;
};

// The five desktop pointer settings; the member initialisers are the defaults.
struct PointerSettingValues {
    int speed = kDefaultPointerSpeed;
    // Pointer acceleration.
    bool enhancedPrecision = true;
    WheelScrolling wheel;
    int doubleClickMs = kDefaultDoubleClickMs;
    bool operator==(const PointerSettingValues&) const = default;
};

// A partial update: only the engaged values are applied, the others stay as the desktop has them.
struct PointerSettingChanges {
    std::optional<int> speed = std::nullopt;
    std::optional<bool> enhancedPrecision = std::nullopt;
    std::optional<WheelScrolling> wheel = std::nullopt;
    std::optional<int> doubleClickMs = std::nullopt;
    bool operator==(const PointerSettingChanges&) const = default;
};

// The desktop's pointer settings. They belong to the user session and outlive the program. The user
// interface thread and the device worker may both call one instance.
class PointerSettings {
public:
    virtual ~PointerSettings() = default;

    // The values in effect now, each within its range; a value that cannot be read is its default.
    virtual PointerSettingValues Read() const = 0;

    // Every Apply clamps the values to their ranges first. False when a value could not be stored; the
    // values that could be stored stay applied.
    bool Apply(const PointerSettingChanges& changes);
    bool ApplyAll(const PointerSettingValues& values);
    bool ApplySpeed(int speed);
    bool ApplyEnhancedPrecision(bool on);
    bool ApplyWheel(WheelScrolling wheel);
    bool ApplyDoubleClickTime(int milliseconds);

protected:
    // Receives only values within their ranges.
    virtual bool Write(const PointerSettingChanges& changes) = 0;
};

// The settings kept in a small per-user INI file, for desktops whose own settings we cannot reach. A
// missing, unreadable or malformed file (or key) reads as the defaults; writes replace the file
// atomically, so a failed write leaves the old file as it was. A file that exists and cannot be read is
// never replaced: a change to it fails.
class FilePointerSettings final : public PointerSettings {
public:
    explicit FilePointerSettings(std::string path);

    PointerSettingValues Read() const override;
    const std::string& path() const { return path_; }

    static constexpr const char* kFileName = "pointer.ini";

protected:
    bool Write(const PointerSettingChanges& changes) override;

private:
    // The defaults unless the file was read.
    ReadStatus ReadFile(PointerSettingValues& values) const;

    std::string path_;
    mutable std::mutex lock_;
};

// GNOME's mouse settings through GSettings. GNOME has no wheel setting, so the wheel values (and the
// double-click time, should no installed schema hold it) live in the per-user file.
class GnomePointerSettings final : public PointerSettings {
public:
    // Null when the schemas lack GNOME's mouse speed or acceleration key (or hold them with other types). A
    // null backend is the session's default one and a null schema source the installed schemas.
    static std::unique_ptr<GnomePointerSettings> Create(std::string filePath,
                                                        GSettingsBackend* backend = nullptr,
                                                        GSettingsSchemaSource* schemas = nullptr);
    ~GnomePointerSettings() override;

    PointerSettingValues Read() const override;
    // Whether the double-click time is GNOME's rather than the file's.
    bool HasDesktopDoubleClick() const;

protected:
    bool Write(const PointerSettingChanges& changes) override;

private:
    struct Desktop;
    GnomePointerSettings(std::unique_ptr<Desktop> desktop, std::string filePath);

    std::unique_ptr<Desktop> desktop_;
    FilePointerSettings file_;
    mutable std::mutex lock_;
};

// GNOME's settings when their schema is installed and the default settings backend keeps what is
// written; otherwise <fileFolder>/pointer.ini.
std::unique_ptr<PointerSettings> CreatePointerSettings(const std::string& fileFolder);
// The same choice over a given backend (null counts as one that forgets) and schema source (null: the
// installed schemas), so tests can make it without touching the session's settings.
std::unique_ptr<PointerSettings> CreatePointerSettings(const std::string& fileFolder,
                                                       GSettingsBackend* backend,
                                                       GSettingsSchemaSource* schemas);

}  // namespace vantrel
