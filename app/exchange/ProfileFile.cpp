/*
 * Exports a profile's stored settings to an XML profile file and imports such a file back onto a
 * profile. Export builds profile/profileinfo with key assignments, the lights when the model has
 * lighting, the DPI stages and two groups of plain values, each read from ConfigStore. Import
 * loads the file and lets ProfileReader walk the same sections, checking every value and
 * collecting it into one ProfileChanges. Only a fully sound file reaches ApplyProfileChanges, so a
 * single bad value leaves the profile untouched. Button macro ids are matched again by macro name,
 * because an id belongs to one store.
 */
#include "exchange/ProfileFile.h"

#include <array>
#include <climits>
#include <optional>
#include <set>
#include <vector>

#include "exchange/ExchangeFile.h"
#include "exchange/ExchangeValues.h"
#include "protocol/ButtonMap.h"
#include "store/ProfileNames.h"

namespace vantrel {

namespace {

using Kind = ExchangeProblem::Kind;

// Keys of the Mouse element, each written as a child element with a value attribute; every one has
// a range in ExchangeValues.
constexpr std::array<std::wstring_view, 9> kMouseKeys = {
    L"button_respondtime", L"report_rate",   L"report_rate_wireless", L"sensor_flag", L"liftoff_height",
    L"scroll_flag",        L"e-sports_flag", L"leftbtn_lock",         L"sleep_light"};
// The desktop pointer settings of mouse_properties, written and read the same way as the Mouse
// keys.
constexpr std::array<std::wstring_view, 5> kPointerKeys = {
    L"mouse_speed", L"mouse_sensitivity", L"wheel_scrollflag", L"wheel_scrolllines", L"doubleclick_time"};
// These travel as attributes of Mouse_DPI itself, not as child elements, and are read back in the
// same order.
constexpr std::array<std::wstring_view, 3> kDpiKeys = {L"dpi_flag", L"dpi_index", L"dpi_count"};
// Stages 0 to 5 in the store's keys appear as DPI1 to DPI6 in the file.
constexpr int kDpiStages = 6;

// More buttons than any mouse has; a longer list is not a profile of ours.
constexpr std::size_t kMaxKeyItems = 64;
constexpr ValueRange kKeyCodeRange{0, 255};
constexpr ValueRange kMacroTypeRange{0, 255};
// Macro values are checked only for being ints.
constexpr ValueRange kAnyNumber{INT_MIN, INT_MAX};
// Lighting modes 0-6; the other values are single bytes on the mouse, the colour 24 bits.
constexpr ValueRange kLightModeRange{0, 6};
constexpr ValueRange kLightByteRange{0, 255};
constexpr ValueRange kColourRange{0, 0xFFFFFF};
constexpr std::size_t kMaxLightItems = 64;

// E.g. stage 2 gives "dpi_group2_value", the same spelling as the key in kRanges.
std::wstring DpiValueKey(int stage) {
    return L"dpi_group" + std::to_wstring(stage) + L"_value";
}
std::wstring DpiColourKey(int stage) {
    return L"dpi_group" + std::to_wstring(stage) + L"_rgb";
}

// The result of GetConfigValue is not checked, so whatever text it leaves is written. On import,
// an empty value reads as missing and keeps the stored one.
std::wstring StoredValue(ConfigStore& store, int profile, std::wstring_view key) {
    std::wstring value;
    store.GetConfigValue(profile, key, value);
    return value;
}

// --- Writing

void AddValueElement(XmlDocument& document, std::wstring_view name, const std::wstring& value) {
    document.AddElement(name);
    document.SetAttribute(L"value", value);
}

void AddKeyItems(XmlDocument& document, ConfigStore& store, int profile) {
    // Each section ends with LeaveElement, so the sections that follow are added as siblings
    // inside profileinfo.
    document.AddElement(L"keyitems");
    document.EnterElement();
    std::vector<KeyAssignmentRecord> keys;
    store.ListKeyAssignments(profile, keys);
    for (const KeyAssignmentRecord& key : keys) {
        document.AddElement(L"item");
        document.SetAttribute(L"key_code", std::to_wstring(key.keyCode));
        document.SetAttribute(L"macro_type", std::to_wstring(key.macroType));
        document.SetAttribute(L"macro_value", std::to_wstring(key.macroValue));
        document.SetAttribute(L"macro_value2", std::to_wstring(key.macroValue2));
        document.SetAttribute(L"macro_value3", std::to_wstring(key.macroValue3));
        // The description carries the macro's name, which import uses to find the matching macro
        // in another store.
        document.SetAttribute(L"macro_desc", key.macroText);
    }
    document.LeaveElement();
}

void AddLightItems(XmlDocument& document, ConfigStore& store, int profile) {
    document.AddElement(L"Lightitems");
    // The active light mode travels on the list element, while each item carries the settings of
    // one mode.
    document.SetAttribute(L"lightmode", std::to_wstring(store.GetActiveLightMode(profile)));
    document.EnterElement();
    std::vector<LightRecord> lights;
    store.ListLights(profile, lights);
    for (const LightRecord& light : lights) {
        document.AddElement(L"item");
        document.SetAttribute(L"light_mode", std::to_wstring(light.mode));
        document.SetAttribute(L"brightness", std::to_wstring(light.brightness));
        document.SetAttribute(L"speed", std::to_wstring(light.speed));
        document.SetAttribute(L"direction", std::to_wstring(light.direction));
        document.SetAttribute(L"colorful", std::to_wstring(light.colorful));
        document.SetAttribute(L"colorindex", std::to_wstring(light.colorIndex));
        document.SetAttribute(L"color_value", std::to_wstring(light.colorValue));
    }
    document.LeaveElement();
}

void AddDpi(XmlDocument& document, ConfigStore& store, int profile) {
    document.AddElement(L"Mouse_DPI");
    for (const auto key : kDpiKeys) document.SetAttribute(key, StoredValue(store, profile, key));
    document.EnterElement();
    for (int stage = 0; stage < kDpiStages; ++stage) {
        // File elements are numbered from 1, while the store's keys count from 0.
        document.AddElement(L"DPI" + std::to_wstring(stage + 1));
        document.SetAttribute(L"value", StoredValue(store, profile, DpiValueKey(stage)));
        document.SetAttribute(L"color", StoredValue(store, profile, DpiColourKey(stage)));
    }
    document.LeaveElement();
}

template <std::size_t N>
void AddValueGroup(XmlDocument& document, std::wstring_view name,
                   const std::array<std::wstring_view, N>& keys, ConfigStore& store, int profile) {
    document.AddElement(name);
    document.EnterElement();
    for (const auto key : keys) AddValueElement(document, key, StoredValue(store, profile, key));
    document.LeaveElement();
}

// The profile's shown name, built with the language's profile word; empty when the profile is not
// among those loaded. Import does not read it back.
std::wstring DisplayName(ConfigStore& store, int profile, std::wstring_view word) {
    std::vector<ProfileRecord> profiles;
    store.LoadProfiles(profiles);
    for (const ProfileRecord& record : profiles)
        if (record.profile == profile) return ProfileDisplayName(record.name, word);
    return {};
}

// --- Reading: everything is gathered and checked before anything is stored.

class ProfileReader {
public:
    // The reader keeps references to the document and the store, which must outlive it; the store
    // is only read here, and changes are collected for the caller.
    ProfileReader(XmlDocument& document, ConfigStore& store, int profile)
        : document_(document), store_(store), profile_(profile) {}

    // No problem when the whole file is sound; otherwise the first problem.
    ExchangeProblem Read(bool hasLighting) {
        // A section the file leaves out changes nothing in the profile.
        if (!document_.FindElement(L"profileinfo")) return {Kind::NoProfileSettings};
        document_.EnterElement();
        if (document_.FindElement(L"keyitems") && !ReadKeys()) return problem_;
        // On a model without lighting, a Lightitems section is passed over unchecked.
        if (document_.FindElement(L"Lightitems") && hasLighting && !ReadLights()) return problem_;
        if (document_.FindElement(L"Mouse_DPI") && !ReadDpi()) return problem_;
        if (document_.FindElement(L"Mouse") && !ReadValueGroup(kMouseKeys)) return problem_;
        if (document_.FindElement(L"mouse_properties") && !ReadValueGroup(kPointerKeys)) return problem_;
        return {};
    }

    const ProfileChanges& changes() const { return changes_; }

private:
    // The attribute as a checked number; nullopt (with the problem set) when out of range, `absent`
    // when missing.
    std::optional<int> Number(std::wstring_view attribute, ValueRange range, int absent) {
        const std::wstring text = document_.GetAttribute(attribute);
        // An empty attribute counts as missing and yields `absent`.
        if (text.empty()) return absent;
        ExchangeProblem problem = CheckRange(document_.GetTagName(), attribute, text, range);
        if (problem.kind != Kind::None) {
            problem_ = std::move(problem);
            return std::nullopt;
        }
        // Reached only after CheckRange accepted the text, so the parse always has a value.
        return ParseExchangeNumber(text);
    }

    // This store's macro named `name`: the one with `fileId` when two share the name, else the first.
    // 0 when none has it.
    int LocalMacro(const std::wstring& name, int fileId) {
        // The store's macros are listed once, on the first button that needs them, and reused for
        // every later button.
        if (!macrosRead_) {
            store_.ListMacros(macros_);
            macrosRead_ = true;
        }
        int found = 0;
        for (const MacroRecord& macro : macros_) {
            if (macro.name != name) continue;
            // An exact id match wins at once. E.g. with two macros named "Fire", ids 3 and 7, file
            // id 7 gives 7, while file id 9 gives 3, the first in list order.
            if (macro.macroId == fileId) return fileId;
            if (!found) found = macro.macroId;
        }
        return found;
    }

    bool Fail(ExchangeProblem problem) {
        problem_ = std::move(problem);
        return false;
    }

    bool ReadKeys() {
        document_.EnterElement();
        std::vector<KeyAssignmentRecord> keys;
        std::set<int> codes;
        while (document_.FindElement(L"item")) {
            // The limit is checked before each item, so 64 items pass and a 65th fails.
            if (keys.size() == kMaxKeyItems) return Fail({Kind::TooManyButtons});
            // Unlike the other attributes, a missing key code is an error rather than 0, because
            // it names the button.
            if (document_.GetAttribute(L"key_code").empty()) return Fail({Kind::ButtonWithoutCode});
            KeyAssignmentRecord key;
            key.profile = profile_;
            const auto code = Number(L"key_code", kKeyCodeRange, 0);
            const auto type = Number(L"macro_type", kMacroTypeRange, 0);
            const auto value = Number(L"macro_value", kAnyNumber, 0);
            const auto value2 = Number(L"macro_value2", kAnyNumber, 0);
            const auto value3 = Number(L"macro_value3", kAnyNumber, 0);
            // Any bad attribute rejects the whole file; Number has already recorded the problem.
            if (!code || !type || !value || !value2 || !value3) return false;
            // A key code may appear once; e.g. a second item for code 5 fails as ButtonTwice with
            // detail "5".
            if (!codes.insert(*code).second) return Fail({Kind::ButtonTwice, std::to_wstring(*code)});
            key.keyCode = *code;
            key.macroType = *type;
            key.macroValue = *value;
            key.macroValue2 = *value2;
            key.macroValue3 = *value3;
            key.macroText = document_.GetAttribute(L"macro_desc");
            // A macro id means something only in the store it was written from; the button takes this
            // store's macro of the same name, or keeps its default when there is none.
            if (key.macroType == protocol::kButtonMacro) {
                key.macroValue = LocalMacro(key.macroText, key.macroValue);
                // The code is already in `codes`, so a later item for the same button still fails
                // as ButtonTwice even though this one is dropped.
                if (key.macroValue == 0) continue;
            }
            keys.push_back(std::move(key));
        }
        document_.LeaveElement();
        // The collected list goes into the changes only after every item has passed.
        changes_.keys = std::move(keys);
        return true;
    }

    bool ReadLights() {
        // The active mode is taken only when the attribute is present; otherwise activeLightMode
        // stays as ProfileChanges left it.
        const std::wstring active = document_.GetAttribute(L"lightmode");
        if (!active.empty()) {
            const auto mode = Number(L"lightmode", kLightModeRange, 0);
            if (!mode) return false;
            changes_.activeLightMode = *mode;
        }
        document_.EnterElement();
        std::size_t count = 0;
        while (document_.FindElement(L"item")) {
            // The count rises before the check, so the 65th item fails, the same limit of 64 as
            // for the keys.
            if (++count > kMaxLightItems) return Fail({Kind::TooManyLights});
            if (document_.GetAttribute(L"light_mode").empty()) return Fail({Kind::LightWithoutMode});
            const auto mode = Number(L"light_mode", kLightModeRange, 0);
            if (!mode) return false;
            LightRecord light;
            // A mode the profile has no row for is skipped; missing values keep the stored ones.
            const bool stored = store_.GetLight(profile_, *mode, light);
            const auto brightness = Number(L"brightness", kLightByteRange, light.brightness);
            const auto speed = Number(L"speed", kLightByteRange, light.speed);
            const auto direction = Number(L"direction", kLightByteRange, light.direction);
            const auto colorful = Number(L"colorful", kLightByteRange, light.colorful);
            const auto colorIndex = Number(L"colorindex", kLightByteRange, light.colorIndex);
            const auto colorValue = Number(L"color_value", kColourRange, light.colorValue);
            // Values are checked even for a mode that will be skipped, so a bad value there still
            // rejects the file.
            if (!brightness || !speed || !direction || !colorful || !colorIndex || !colorValue) return false;
            if (!stored) continue;
            light.mode = *mode;
            light.brightness = *brightness;
            light.speed = *speed;
            light.direction = *direction;
            light.colorful = *colorful;
            light.colorIndex = *colorIndex;
            light.colorValue = *colorValue;
            changes_.lights.push_back(light);
        }
        document_.LeaveElement();
        return true;
    }

    // A value the file carries, checked against its key's range; a missing one keeps the stored value.
    bool TakeValue(std::wstring_view attribute, const std::wstring& key) {
        const std::wstring text = document_.GetAttribute(attribute);
        if (text.empty()) return true;
        const auto range = ConfigValueRange(key);
        // Every key these tables produce has a range in ExchangeValues; a key without one would
        // fail as UnknownSetting instead of being stored unchecked.
        ExchangeProblem problem = range ? CheckRange(document_.GetTagName(), attribute, text, *range)
                                        : ExchangeProblem{Kind::UnknownSetting, std::wstring(attribute)};
        if (problem.kind != Kind::None) return Fail(std::move(problem));
        // The value is stored in its plain decimal form; e.g. "-0" becomes "0" and "007" becomes
        // "7".
        changes_.values.emplace_back(key, std::to_wstring(*ParseExchangeNumber(text)));
        return true;
    }

    bool ReadDpi() {
        for (const auto key : kDpiKeys)
            if (!TakeValue(key, std::wstring(key))) return false;
        document_.EnterElement();
        for (int stage = 0; stage < kDpiStages; ++stage) {
            // A missing stage element leaves that stage's stored value and colour as they are.
            if (!document_.FindElement(L"DPI" + std::to_wstring(stage + 1))) continue;
            if (!TakeValue(L"value", DpiValueKey(stage)) || !TakeValue(L"color", DpiColourKey(stage)))
                return false;
        }
        document_.LeaveElement();
        return true;
    }

    template <std::size_t N>
    bool ReadValueGroup(const std::array<std::wstring_view, N>& keys) {
        document_.EnterElement();
        for (const auto key : keys)
            if (document_.FindElement(key) && !TakeValue(L"value", std::wstring(key))) return false;
        document_.LeaveElement();
        return true;
    }

    XmlDocument& document_;
    ConfigStore& store_;
    int profile_;
    ProfileChanges changes_;
    // Filled once by LocalMacro, guarded by macrosRead_, so an empty macro list is not read again.
    std::vector<MacroRecord> macros_;
    bool macrosRead_ = false;
    // Holds the problem of the failure that stopped reading; Read returns it.
    ExchangeProblem problem_;
};

}  // namespace

ExchangeResult ExportProfile(ConfigStore& store, int profile, const std::string& path,
                             const ProfileFileOptions& options) {
    // The profile is checked before the document is built, so a missing profile creates no file.
    if (!store.HasProfile(profile)) return ExchangeResult::Failure(Kind::NoSuchProfile);
    XmlDocument document;
    document.SetDocText(kExchangeDeclaration);
    document.AddElement(L"profile");
    document.EnterElement();
    document.AddElement(L"profileinfo");
    // The name is there for whoever reads the file; import does not read it.
    document.SetAttribute(L"name", DisplayName(store, profile, options.profileWord));
    document.EnterElement();
    AddKeyItems(document, store, profile);
    // Lights are written only for models that have them, and import reads them only then.
    if (options.hasLighting) AddLightItems(document, store, profile);
    AddDpi(document, store, profile);
    AddValueGroup(document, L"Mouse", kMouseKeys, store, profile);
    AddValueGroup(document, L"mouse_properties", kPointerKeys, store, profile);
    return SaveExchangeFile(path, document);
}

ExchangeResult ImportProfile(ConfigStore& store, int profile, const std::string& path,
                             const ProfileFileOptions& options) {
    // The profile is checked before the file is opened.
    if (!store.HasProfile(profile)) return ExchangeResult::Failure(Kind::NoSuchProfile);
    XmlDocument document;
    if (auto loaded = LoadExchangeFile(path, L"profile", Kind::NotProfileFile, document); !loaded.ok)
        return loaded;
    // Entering the root lets ProfileReader find profileinfo among its children.
    document.EnterElement();
    ProfileReader reader(document, store, profile);
    if (ExchangeProblem problem = reader.Read(options.hasLighting); problem.kind != Kind::None)
        return ExchangeResult::Failure(std::move(problem));
    // All collected changes reach the store in one call; if the store refuses them, the result is
    // NotStored.
    if (!store.ApplyProfileChanges(profile, reader.changes()))
        return ExchangeResult::Failure(Kind::NotStored);
    return ExchangeResult::Success();
}

}  // namespace vantrel
