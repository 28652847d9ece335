#include "platform/PointerSettings.h"

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "orv/String.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/GLibPtr.h"
#include "platform/IniFile.h"
#include "platform/SettingsFile.h"

// Contents:
//   ranges and the common Apply path
//   FilePointerSettings: the per-user file
//   GnomePointerSettings: GSettings, with the mapping between GNOME's values and ours
//   CreatePointerSettings: the choice between the two

namespace vantrel {

namespace {

int ClampTo(long long value, int low, int high) {
    return static_cast<int>(std::clamp<long long>(value, low, high));
}

}  // namespace

int ClampPointerSpeed(long long speed) {
    return ClampTo(speed, kMinPointerSpeed, kMaxPointerSpeed);
}
int ClampWheelLines(long long lines) {
    return ClampTo(lines, kMinWheelLines, kMaxWheelLines);
}
int ClampDoubleClickTime(long long milliseconds) {
    return ClampTo(milliseconds, kMinDoubleClickMs, kMaxDoubleClickMs);
}

bool PointerSettings::Apply(const PointerSettingChanges& changes) {
    PointerSettingChanges clamped = changes;
    if (clamped.speed) clamped.speed = ClampPointerSpeed(*clamped.speed);
    if (clamped.wheel) clamped.wheel->lines = ClampWheelLines(clamped.wheel->lines);
    if (clamped.doubleClickMs) clamped.doubleClickMs = ClampDoubleClickTime(*clamped.doubleClickMs);
    return Write(clamped);
}

bool PointerSettings::ApplyAll(const PointerSettingValues& values) {
    return Apply({values.speed, values.enhancedPrecision, values.wheel, values.doubleClickMs});
}

bool PointerSettings::ApplySpeed(int speed) {
    return Apply({.speed = speed});
}
bool PointerSettings::ApplyEnhancedPrecision(bool on) {
    return Apply({.enhancedPrecision = on});
}
bool PointerSettings::ApplyWheel(WheelScrolling wheel) {
    return Apply({.wheel = wheel});
}
bool PointerSettings::ApplyDoubleClickTime(int milliseconds) {
    return Apply({.doubleClickMs = milliseconds});
}

// ---- FilePointerSettings ----

namespace {

constexpr std::wstring_view kSection = L"Pointer";
constexpr std::wstring_view kSpeedKey = L"speed";
constexpr std::wstring_view kPrecisionKey = L"enhanced_precision";
constexpr std::wstring_view kWheelModeKey = L"wheel_mode";
constexpr std::wstring_view kWheelLinesKey = L"wheel_lines";
constexpr std::wstring_view kDoubleClickKey = L"double_click_ms";

// The file is ours and tiny; anything bigger is not a pointer file and is not read.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

// A whole decimal number with an optional sign and nothing else. Far too large numbers saturate, so they
// clamp like any other out-of-range value instead of counting as malformed.
std::optional<long long> ParseWholeNumber(std::wstring_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == L'+' || text.front() == L'-')) {
        negative = text.front() == L'-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
        value = std::min(value * 10 + (c - L'0'), 1'000'000'000'000LL);
    }
    return negative ? -value : value;
}

// Each key stands alone: a bad one falls back to its default without taking the others with it.
PointerSettingValues ValuesFromIni(const IniFile& ini) {
    PointerSettingValues values;
    if (auto speed = ParseWholeNumber(ini.GetValue(kSection, kSpeedKey)))
        values.speed = ClampPointerSpeed(*speed);
    const std::wstring precision = ini.GetValue(kSection, kPrecisionKey);
    if (precision == L"1" || precision == L"0") values.enhancedPrecision = precision == L"1";
    const std::wstring mode = ini.GetValue(kSection, kWheelModeKey);
    if (mode == L"lines" || mode == L"screen")
        values.wheel.mode = mode == L"lines" ? WheelMode::Lines : WheelMode::Screen;
    if (auto lines = ParseWholeNumber(ini.GetValue(kSection, kWheelLinesKey))) {
        values.wheel.lines = ClampWheelLines(*lines);
    }
    if (auto time = ParseWholeNumber(ini.GetValue(kSection, kDoubleClickKey))) {
        values.doubleClickMs = ClampDoubleClickTime(*time);
    }
    return values;
}

std::string FileText(const PointerSettingValues& values) {
    auto line = [](std::wstring_view key, const std::string& value) {
        return Orv::ToUtf8(key) + "=" + value + "\n";
    };
    return "# Desktop pointer settings of this program; rewritten as a whole whenever one changes.\n[" +
           Orv::ToUtf8(kSection) + "]\n" + line(kSpeedKey, std::to_string(values.speed)) +
           line(kPrecisionKey, values.enhancedPrecision ? "1" : "0") +
           line(kWheelModeKey, values.wheel.mode == WheelMode::Lines ? "lines" : "screen") +
           line(kWheelLinesKey, std::to_string(values.wheel.lines)) +
           line(kDoubleClickKey, std::to_string(values.doubleClickMs));
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

FilePointerSettings::FilePointerSettings(std::string path) : path_(std::move(path)) {}

PointerSettingValues FilePointerSettings::Read() const {
    std::lock_guard lock(lock_);
    PointerSettingValues values;
    ReadFile(values);
    return values;
}

ReadStatus FilePointerSettings::ReadFile(PointerSettingValues& values) const {
    values = {};
    std::string bytes;
    const ReadStatus status = ReadWholeFile(path_, bytes, kMaxFileBytes);
    if (status == ReadStatus::Failed) SayUnreadable(path_);
    if (status != ReadStatus::Ok) return status;
    IniFile ini;
    ini.LoadText(IniFile::DecodeBytes(bytes));
    values = ValuesFromIni(ini);
    return status;
}

bool FilePointerSettings::Write(const PointerSettingChanges& changes) {
    // The user interface thread and the device worker both apply settings; the read-modify-write must
    // not interleave or one of the two changes would be lost.
    std::lock_guard lock(lock_);
    PointerSettingValues values;
    // A file that exists and cannot be read keeps what it holds; the change is refused.
    if (ReadFile(values) == ReadStatus::Failed) return false;
    if (changes.speed) values.speed = *changes.speed;
    if (changes.enhancedPrecision) values.enhancedPrecision = *changes.enhancedPrecision;
    if (changes.wheel) values.wheel = *changes.wheel;
    if (changes.doubleClickMs) values.doubleClickMs = *changes.doubleClickMs;
    // The first write of a new user finds no configuration folder yet.
    if (!CreateFolderTree(Orv::PathFromBytes(FolderOf(path_)))) return false;
    return WriteFileAtomically(path_, FileText(values), 0600);
}

// ---- GnomePointerSettings ----

namespace {

constexpr const char* kMouseSchema = "org.gnome.desktop.peripherals.mouse";
// Older GNOME releases keep the double-click time with the settings daemon instead.
constexpr const char* kDaemonMouseSchema = "org.gnome.settings-daemon.peripherals.mouse";
constexpr const char* kSpeedKeyName = "speed";
constexpr const char* kAccelKeyName = "accel-profile";
constexpr const char* kDoubleClickKeyName = "double-click";
constexpr const char* kFlatProfile = "flat";
constexpr const char* kDefaultProfile = "default";

// GNOME's speed runs from -1 (slowest) through 0 (its default) to 1 (fastest); ours from 1 through 10
// (the default) to 20. One of our steps is a tenth of GNOME's range on either side of the default:
// 10 <-> 0, 1 <-> -0.9, 20 <-> 1. GNOME's slider is continuous, so reading rounds to the nearest step
// (and -1, which no step reaches, reads as 1).
double GnomeSpeedFromSpeed(int speed) {
    return std::clamp((speed - kDefaultPointerSpeed) / 10.0, -1.0, 1.0);
}

int SpeedFromGnomeSpeed(double gnomeSpeed) {
    if (!std::isfinite(gnomeSpeed)) return kDefaultPointerSpeed;
    return ClampPointerSpeed(std::lround(std::clamp(gnomeSpeed, -1.0, 1.0) * 10.0) + kDefaultPointerSpeed);
}

// Enhanced precision is pointer acceleration, which GNOME turns off with the 'flat' profile only; both
// 'default' and 'adaptive' accelerate.
bool PrecisionFromProfile(const char* profile) {
    return std::strcmp(profile, kFlatProfile) != 0;
}

// A schema we may open: installed, at a fixed path (a relocatable one has no settings of its own).
GSettingsSchemaPtr LookUpSchema(GSettingsSchemaSource* source, const char* id) {
    GSettingsSchemaPtr schema(g_settings_schema_source_lookup(source, id, TRUE));
    if (schema && g_settings_schema_get_path(schema.get()) == nullptr) schema.reset();
    return schema;
}

// Reading a key of another type than expected is a programming error to GLib and aborts, so a schema
// whose key differs from what we know is treated as not having it.
bool HasKey(GSettingsSchema* schema, const char* name, const char* type) {
    if (!schema || !g_settings_schema_has_key(schema, name)) return false;
    GSettingsSchemaKeyPtr key(g_settings_schema_get_key(schema, name));
    return g_variant_type_equal(g_settings_schema_key_get_value_type(key.get()), G_VARIANT_TYPE(type));
}

bool AcceptsString(GSettingsSchema* schema, const char* name, const char* value) {
    GSettingsSchemaKeyPtr key(g_settings_schema_get_key(schema, name));
    GVariantPtr variant(g_variant_ref_sink(g_variant_new_string(value)));
    return g_settings_schema_key_range_check(key.get(), variant.get());
}

GCharPtr ProfileOf(GSettings* mouse) {
    return GCharPtr(g_settings_get_string(mouse, kAccelKeyName));
}

}  // namespace

struct GnomePointerSettings::Desktop {
    GObjectPtr<GSettings> mouse;
    // Null when no installed schema holds the double-click time.
    GObjectPtr<GSettings> doubleClick;
    // Writes to the session's backend are asynchronous; waiting for them is possible for the default
    // backend only, which is the only one that needs it.
    bool syncDefaultBackend = false;
};

std::unique_ptr<GnomePointerSettings> GnomePointerSettings::Create(std::string filePath,
                                                                   GSettingsBackend* backend,
                                                                   GSettingsSchemaSource* schemas) {
    if (!schemas) schemas = g_settings_schema_source_get_default();
    if (!schemas) return nullptr;

    GSettingsSchemaPtr mouse = LookUpSchema(schemas, kMouseSchema);
    if (!HasKey(mouse.get(), kSpeedKeyName, "d") || !HasKey(mouse.get(), kAccelKeyName, "s") ||
        !AcceptsString(mouse.get(), kAccelKeyName, kFlatProfile) ||
        !AcceptsString(mouse.get(), kAccelKeyName, kDefaultProfile)) {
        return nullptr;
    }
    GSettingsSchemaPtr doubleClick;
    if (HasKey(mouse.get(), kDoubleClickKeyName, "i")) {
        doubleClick.reset(g_settings_schema_ref(mouse.get()));
    } else if (GSettingsSchemaPtr daemon = LookUpSchema(schemas, kDaemonMouseSchema);
               HasKey(daemon.get(), kDoubleClickKeyName, "i")) {
        doubleClick = std::move(daemon);
    }

    auto desktop = std::make_unique<Desktop>();
    desktop->mouse.reset(g_settings_new_full(mouse.get(), backend, nullptr));
    if (doubleClick) desktop->doubleClick.reset(g_settings_new_full(doubleClick.get(), backend, nullptr));
    desktop->syncDefaultBackend = backend == nullptr;
    return std::unique_ptr<GnomePointerSettings>(
        new GnomePointerSettings(std::move(desktop), std::move(filePath)));
}

GnomePointerSettings::GnomePointerSettings(std::unique_ptr<Desktop> desktop, std::string filePath)
    : desktop_(std::move(desktop)), file_(std::move(filePath)) {}

GnomePointerSettings::~GnomePointerSettings() = default;

bool GnomePointerSettings::HasDesktopDoubleClick() const {
    return desktop_->doubleClick != nullptr;
}

PointerSettingValues GnomePointerSettings::Read() const {
    std::lock_guard lock(lock_);
    PointerSettingValues values = file_.Read();
    GSettings* mouse = desktop_->mouse.get();
    values.speed = SpeedFromGnomeSpeed(g_settings_get_double(mouse, kSpeedKeyName));
    values.enhancedPrecision = PrecisionFromProfile(ProfileOf(mouse).get());
    if (GSettings* doubleClick = desktop_->doubleClick.get()) {
        values.doubleClickMs = ClampDoubleClickTime(g_settings_get_int(doubleClick, kDoubleClickKeyName));
    }
    return values;
}

bool GnomePointerSettings::Write(const PointerSettingChanges& changes) {
    std::lock_guard lock(lock_);
    GSettings* mouse = desktop_->mouse.get();
    GSettings* doubleClick = desktop_->doubleClick.get();
    bool ok = true;
    bool wrote = false;
    auto write = [&](bool stored) {
        ok = ok && stored;
        wrote = true;
    };

    // A value that already reads as the requested one is left alone: rewriting it would round away a
    // finer value set by GNOME's own controls.
    if (changes.speed && SpeedFromGnomeSpeed(g_settings_get_double(mouse, kSpeedKeyName)) != *changes.speed) {
        write(g_settings_set_double(mouse, kSpeedKeyName, GnomeSpeedFromSpeed(*changes.speed)));
    }
    if (changes.enhancedPrecision &&
        PrecisionFromProfile(ProfileOf(mouse).get()) != *changes.enhancedPrecision) {
        // Turning acceleration on chooses GNOME's default profile; an 'adaptive' profile already
        // accelerates and so never gets here.
        write(g_settings_set_string(mouse, kAccelKeyName,
                                    *changes.enhancedPrecision ? kDefaultProfile : kFlatProfile));
    }
    PointerSettingChanges fileChanges{.wheel = changes.wheel};
    if (changes.doubleClickMs) {
        if (!doubleClick) {
            fileChanges.doubleClickMs = changes.doubleClickMs;
        } else if (g_settings_get_int(doubleClick, kDoubleClickKeyName) != *changes.doubleClickMs) {
            write(g_settings_set_int(doubleClick, kDoubleClickKeyName, *changes.doubleClickMs));
        }
    }
    if (wrote && desktop_->syncDefaultBackend) g_settings_sync();
    if (fileChanges.wheel || fileChanges.doubleClickMs) ok = file_.Apply(fileChanges) && ok;
    return ok;
}

// ---- CreatePointerSettings ----

namespace {

// Without dconf GLib falls back to a backend that forgets everything when the program ends (or to one
// that stores nothing at all); settings written there would never reach the desktop.
bool KeepsSettings(GSettingsBackend* backend) {
    const char* type = G_OBJECT_TYPE_NAME(backend);
    return std::strcmp(type, "GMemorySettingsBackend") != 0 && std::strcmp(type, "GNullSettingsBackend") != 0;
}

std::string PointerFilePath(const std::string& fileFolder) {
    return fileFolder + "/" + FilePointerSettings::kFileName;
}

}  // namespace

std::unique_ptr<PointerSettings> CreatePointerSettings(const std::string& fileFolder) {
    GObjectPtr<GSettingsBackend> backend(g_settings_backend_get_default());
    if (KeepsSettings(backend.get())) {
        if (auto gnome = GnomePointerSettings::Create(PointerFilePath(fileFolder))) return gnome;
    }
    return std::make_unique<FilePointerSettings>(PointerFilePath(fileFolder));
}

std::unique_ptr<PointerSettings> CreatePointerSettings(const std::string& fileFolder,
                                                       GSettingsBackend* backend,
                                                       GSettingsSchemaSource* schemas) {
    if (backend && KeepsSettings(backend)) {
        if (auto gnome = GnomePointerSettings::Create(PointerFilePath(fileFolder), backend, schemas))
            return gnome;
    }
    return std::make_unique<FilePointerSettings>(PointerFilePath(fileFolder));
}

}  // namespace vantrel
