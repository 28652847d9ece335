/*
 * Applies a batch of profile edits, and adds a macro together with its events, each as a single
 * transaction under the store lock. ApplyProfileChanges runs three steps in order: configuration
 * values, then the optional full replacement of button assignments, then lighting. Any false
 * return leaves the transaction uncommitted, so none of the batch remains.
 */
#include "store/ConfigStore.h"
#include "store/StoreStatements.h"

namespace vantrel {

using namespace store_sql;

namespace {

constexpr const char* kLightExists = "SELECT mode FROM t_light_data WHERE profile = ? and mode = ?";
constexpr const char* kUpdateLightValues =
    "UPDATE t_light_data SET brightness = ?, speed = ?, direction = ?, colorful = ?, colorindex = ?, "
    "color_value = ? WHERE profile = ? and mode = ?";
constexpr const char* kCountMacros = "SELECT count(*) FROM t_macro_data";

// Updates first and inserts only when no row changed: for a key the profile lacks, the update
// touches 0 rows, Changes() is 0 and the insert runs. An empty key is refused before any SQL.
bool StoreValue(SQLiteDB& db, int profile, const std::wstring& key, const std::wstring& value) {
    if (key.empty()) return false;
    const std::string key8 = Utf8(key);
    const std::string value8 = Utf8(value);
    if (!RunWrite(db, kUpdateConfig, value8, profile, key8)) return false;
    return db.Changes() > 0 || RunWrite(db, kInsertConfig, profile, key8, value8);
}

// Deletes all of the profile's assignment rows and reinserts the list on layer 0; entries whose
// macro value and macro value 2 are both 0 are button defaults and get no row, as in
// SaveKeyAssignment.
bool ReplaceKeys(SQLiteDB& db, int profile, const std::vector<KeyAssignmentRecord>& keys) {
    if (!RunWrite(db, kDeleteProfileKeys, profile)) return false;
    for (const KeyAssignmentRecord& key : keys) {
        if (key.macroValue == 0 && key.macroValue2 == 0) continue;
        if (!RunWrite(db, kInsertKey, profile, 0, key.keyCode, key.layoutValue, Utf8(key.layoutText),
                      key.macroType, key.macroValue, key.macroValue2, key.macroValue3, Utf8(key.macroText)))
            return false;
    }
    return true;
}

bool ApplyLights(SQLiteDB& db, int profile, const ProfileChanges& changes) {
    // The active mode is switched only when that mode has a row; a missing mode is skipped and the
    // rest of the batch still applies. Clearing and setting run inside the caller's transaction.
    if (changes.activeLightMode && HasRow(db, kLightExists, profile, *changes.activeLightMode) &&
        (!RunWrite(db, kClearActiveLight, 0, profile) ||
         !RunUpdate(db, kSetActiveLight, 1, profile, *changes.activeLightMode)))
        return false;
    // RunWrite does not require a changed row, so a light for a mode the profile lacks updates
    // nothing without failing the batch. config_func and reserved keep their stored values.
    for (const LightRecord& light : changes.lights) {
        if (!RunWrite(db, kUpdateLightValues, light.brightness, light.speed, light.direction, light.colorful,
                      light.colorIndex, light.colorValue, profile, light.mode))
            return false;
    }
    return true;
}

}  // namespace

bool ConfigStore::ApplyProfileChanges(int profile, const ProfileChanges& changes) {
    std::lock_guard lock(lock_);
    SQLiteAutoTransaction transaction(&db_);
    // The transaction begins before the existence check, so the check and the writes see the same
    // state of the database.
    if (!transaction.IsActive() || profile <= 0 || !HasRow(db_, kProfileExists, profile)) return false;
    for (const auto& [key, value] : changes.values)
        if (!StoreValue(db_, profile, key, value)) return false;
    if (changes.keys && !ReplaceKeys(db_, profile, *changes.keys)) return false;
    return ApplyLights(db_, profile, changes) && transaction.Commit();
}

int ConfigStore::AddMacroWithEvents(const MacroRecord& record, std::span<const MacroEventRecord> events,
                                    int maxMacros) {
    std::lock_guard lock(lock_);
    SQLiteAutoTransaction transaction(&db_);
    // With maxMacros 16 and 16 macros stored the count test fails and 0 is returned; a maxMacros
    // of 0 or less refuses every macro.
    SQLiteStatement count;
    // Counted under the same lock as the insert, so two imports at once cannot both take the last place.
    if (!transaction.IsActive() || !PrepareBound(db_, count, kCountMacros) || count.Step() != SQLITE_ROW ||
        count.ColumnInt(0) >= maxMacros)
        return 0;
    count.Finalize();
    if (!RunWrite(db_, kInsertMacro, Utf8(record.name), record.playType, record.playTimes, record.delayType,
                  record.delayTime))
        return 0;
    const int id = InsertedId(db_);
    // Events are stored under the new id whatever their own macro id; an id of 0 is treated as a
    // failed insert and nothing is committed.
    return id != 0 && InsertEventsLocked(events, id) && transaction.Commit() ? id : 0;
}

}  // namespace vantrel
