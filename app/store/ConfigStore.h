#pragma once

#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/ProfileChanges.h"
#include "store/SQLiteDB.h"
#include "store/StoreRecords.h"

namespace vantrel {

// The configuration store: one SQLite file per mouse model, "<user data folder>db/<model key>_datav1.db",
// holding the profiles, their settings, button assignments and lighting, and the model's macros.
//
// Every operation holds the store lock from start to end, opening, closing and switching included, so
// the device worker and the user-interface thread never see each other's half-done work and no
// operation runs on a connection that is being replaced. Every value reaches SQL as a bound parameter.
// An operation that writes more than one row is one transaction: on any failure nothing of it remains
// and it reports failure. Failures are reported by results: false, 0 or an empty list, and with no
// database open every operation fails that way; only opening also says on standard error why a file
// cannot be used.
class ConfigStore {
public:
    ConfigStore() = default;
    virtual ~ConfigStore();
    ConfigStore(const ConfigStore&) = delete;
    ConfigStore& operator=(const ConfigStore&) = delete;

    // --- The database file

    // The file of a model below the user data folder (which should end with '/'; one is added when it
    // does not). A '/' or null in the model key becomes '_' so the file stays in the "db" folder. Empty
    // when the folder is empty: without a user data folder nothing is stored.
    static std::string DatabaseFileFor(std::wstring_view folder, std::wstring_view modelKey);

    // Opens the model's file, or creates it with the full schema when there is none ("db" folder
    // included). An existing file is used as it is, except that an empty one (left by a creation that
    // never finished) gets its schema. A file that is not a sound database is refused and left byte for
    // byte as it was; the reason goes to standard error. Opening the file that is already open keeps
    // its connection; opening another file closes the current one first, and when that close fails
    // the result is false and the current database stays open.
    bool OpenDatabase(std::wstring_view folder, std::wstring_view modelKey);
    // Creates the file last given to OpenDatabase with the full schema, in one transaction. True when
    // a connection is already open.
    bool CreateDatabase();
    // False when the connection could not be closed; it then stays open and usable.
    bool CloseDatabase();
    // Replaces the open database by a model's file as one step under the lock: other threads see the
    // old model or the new one, never none in between. A close that fails fails the switch as a whole
    // and keeps the old model; a new file that cannot be opened leaves no database open, so no write
    // meant for the new model lands in the old one.
    bool SwitchModel(std::wstring_view folder, std::wstring_view modelKey);
    bool IsDatabaseOpen() const;
    // True when the open database can be read but not written (file or folder permissions): what it
    // holds shows, but every write fails.
    bool IsDatabaseReadOnly() const;
    // The UTF-8 path of the file last opened or created; empty before the first open.
    std::string DatabaseFile() const;

    // Runs fn(SQLiteDB&) under the store lock, for checks and maintenance that the operations below do
    // not cover. fn must not call other operations of the store.
    template <class Fn>
    decltype(auto) WithDatabase(Fn&& fn) {
        std::lock_guard lock(lock_);
        return fn(db_);
    }

    // Copies what the write-ahead log holds into the database file, when anything was written since the
    // last time. The device worker calls it when it is idle, so that the copy (several milliseconds)
    // never falls to a write made while the user drags a slider.
    void Checkpoint();

    static std::string ToUtf8(std::wstring_view text);
    static std::wstring FromUtf8(std::string_view text);

    // --- Profiles and configuration values

    // Adds a profile (name and app of the record; status and type 0) with every configuration key at
    // its default. The new profile id, or 0 when anything failed (then nothing was added).
    int AddProfile(const ProfileRecord& profile);
    // Replaces the list's contents by every profile in row order; the new count.
    int LoadProfiles(std::vector<ProfileRecord>& profiles);
    // Makes one profile the only active one. False for a profile that does not exist; the old one then
    // stays active.
    bool SetActiveProfile(int profile);
    // The active profile id, or 0 when none is active.
    int GetActiveProfile();
    // Whether the profile exists; commands check it before they send anything built from its values.
    bool HasProfile(int profile);
    // Inserts a row for every configuration key with its default; all or nothing.
    bool InsertDefaultConfig(int profile);
    // A profile back at its defaults, as a factory reset leaves the mouse, in one transaction: every
    // configuration key at its default and then at `values` (key, text), no button assignments, and
    // `lights` as its lighting rows with mode 0 active. Name and macros stay. False, with nothing
    // changed, for a profile that does not exist or any failure.
    bool ResetProfile(int profile, std::span<const std::pair<std::wstring, std::wstring>> values,
                      std::span<const LightRecord> lights);
    // When the model has no profile yet, creates the five default profiles named from `word` (language
    // text 60), each with its defaults, and makes the first one active, all in one transaction. True
    // when the model has profiles afterwards, made now or earlier.
    bool CreateDefaultProfiles(std::wstring_view word);
    // Stores a value; a key the profile has no row for gets one. False for an empty key or a profile
    // that does not exist.
    bool SetConfigValue(int profile, std::wstring_view key, std::wstring_view value);
    // Empties `value`, then reads the stored text; false when the profile has no such key.
    bool GetConfigValue(int profile, std::wstring_view key, std::wstring& value);
    // Applies every change in one transaction. False, with nothing changed, for a profile that does not
    // exist or any failure.
    bool ApplyProfileChanges(int profile, const ProfileChanges& changes);

    // --- Button assignments (layer 0 only is read)

    // Replaces the row of the record's profile, layer and key code. A record whose macro value and
    // macro value 2 are both 0 is the button's default: its row is removed and the result is 0.
    // Otherwise the new key id, or 0 on failure with the old row kept.
    int SaveKeyAssignment(const KeyAssignmentRecord& record);
    // Fills `record` when the button has a row; otherwise leaves it as it was and returns false.
    bool GetKeyAssignment(int profile, int keyCode, KeyAssignmentRecord& record);
    int ListKeyAssignments(int profile, std::vector<KeyAssignmentRecord>& records);
    // False when the button has no row.
    bool SetKeyMacroText(int profile, int keyCode, std::wstring_view text);
    bool DeleteKeyAssignments(int profile);

    // --- Lighting: one row per mode and profile

    int CountLights(int profile);
    // The new light id, or 0.
    int AddLight(const LightRecord& record);
    // Adds every row (each with its own profile) and makes `activeMode` the active one of the first
    // row's profile, in one transaction; false, with none added, on any failure.
    bool AddLights(std::span<const LightRecord> records, int activeMode);
    // Sets brightness, speed, direction, colorful, colour index, colour value, config function and
    // reserved from the record; name and status stay. False when the profile has no such mode.
    bool UpdateLight(int profile, int mode, const LightRecord& record);
    // Makes one mode the profile's only active one. False for a mode the profile does not have; the old
    // one then stays active.
    bool SetActiveLightMode(int profile, int mode);
    // 0 when no mode is active.
    int GetActiveLightMode(int profile);
    bool GetLight(int profile, int mode, LightRecord& record);
    int ListLights(int profile, std::vector<LightRecord>& records);

    // --- Macros, shared by the model's profiles

    // A macro that plays once (play type 0, play times 1, delay type 1, delay time 0); its id or 0.
    int AddMacroNamed(std::wstring_view name);
    int AddMacro(const MacroRecord& record);
    // Adds a macro with its events (stored under the new id) in one transaction, unless the model
    // already has `maxMacros` macros. The new id, or 0 with nothing added.
    int AddMacroWithEvents(const MacroRecord& record, std::span<const MacroEventRecord> events,
                           int maxMacros);
    // False when there is no such macro.
    bool RenameMacro(int macroId, std::wstring_view name);
    bool UpdateMacro(const MacroRecord& record);
    // Deletes the macro and its events together; the buttons of every profile that played it go back to
    // their defaults.
    bool DeleteMacro(int macroId);
    bool GetMacro(int macroId, MacroRecord& record);
    int ListMacros(std::vector<MacroRecord>& records);

    // --- Macro events

    // The new record id, or 0.
    int AddMacroEvent(const MacroEventRecord& record);
    // Inserts every event (each with its own macro id) in one transaction; false, with none inserted,
    // when any insert fails.
    bool AddMacroEvents(std::span<const MacroEventRecord> events);
    // Replaces all events of a macro by `events` (stored under macroId whatever their own macro id) in
    // one transaction; on failure the old events stay. False for a macro that does not exist.
    bool ReplaceMacroEvents(int macroId, std::span<const MacroEventRecord> events);
    // In ascending event index.
    int ListMacroEvents(int macroId, std::vector<MacroEventRecord>& events);
    bool DeleteMacroEvents(int macroId);

private:
    bool OpenLocked(std::string path);
    bool CreateDatabaseLocked();
    bool CreateSchema();
    int AddProfileLocked(std::wstring_view name, std::wstring_view app);
    bool InsertDefaultConfigLocked(int profile);
    bool SetActiveProfileLocked(int profile);
    int AddMacroLocked(std::wstring_view name, int playType, int playTimes, int delayType, int delayTime);
    bool InsertEventsLocked(std::span<const MacroEventRecord> events, std::optional<int> macroId);

    // First member, as the connection is what the store is about.
    SQLiteDB db_;
    mutable std::mutex lock_;
    std::string path_;
    // The connection's change count at the last checkpoint.
    long long checkpointedChanges_ = 0;
};

// The program's one store, made on first use and closed at exit.
ConfigStore& GetConfigStore();

}  // namespace vantrel
