/*
 * Manages profiles in t_profile_data and each profile's key/value configuration rows in
 * t_configdata. Adding a profile also writes every default configuration row inside the same
 * savepoint. Exactly one profile is meant to be active: status 1 marks it and every other row has
 * 0. ResetProfile rebuilds a profile's configuration and light rows in one transaction. Helpers
 * ending in Locked assume lock_ is held, and their own savepoints nest inside the caller's.
 */
#include "store/ConfigDefaults.h"
#include "store/ConfigStore.h"
#include "store/ProfileNames.h"
#include "store/StoreStatements.h"

namespace vantrel {

using namespace store_sql;

namespace {

constexpr const char* kInsertProfile =
    "INSERT INTO t_profile_data(name, status, app, type) VALUES (?, ?, ?, ?);";
constexpr const char* kSelectProfiles = "SELECT * FROM t_profile_data";
constexpr const char* kCountProfiles = "SELECT count(*) FROM t_profile_data";
constexpr const char* kClearActiveProfile = "UPDATE t_profile_data SET status = ?";
constexpr const char* kSetActiveProfile = "UPDATE t_profile_data SET status = ? WHERE profile = ?";
constexpr const char* kSelectActiveProfile = "SELECT profile FROM t_profile_data WHERE status = ?";
constexpr const char* kSelectConfig = "SELECT value FROM t_configdata WHERE profile = ? and key = ?";

// The caller holds lock_. The result is true only when kProfileExists returns a row.
bool ProfileExists(SQLiteDB& db, int profile) {
    SQLiteStatement statement;
    return PrepareBound(db, statement, kProfileExists, profile) && statement.Step() == SQLITE_ROW;
}

// -1 when the table cannot be read.
int CountProfiles(SQLiteDB& db) {
    SQLiteStatement statement;
    // -1 keeps a read failure apart from an empty table, which gives 0.
    if (db.Prepare(statement, kCountProfiles) != SQLITE_OK || statement.Step() != SQLITE_ROW) return -1;
    return statement.ColumnInt(0);
}

}  // namespace

int ConfigStore::AddProfile(const ProfileRecord& profile) {
    std::lock_guard lock(lock_);
    return AddProfileLocked(profile.name, profile.app);
}

// The profile row and its configuration rows together: a profile without its defaults (or defaults
// written for a profile that was never added) would read as zeros everywhere.
int ConfigStore::AddProfileLocked(std::wstring_view name, std::wstring_view app) {
    SQLiteAutoTransaction transaction(&db_);
    // Status and type are stored as 0, so a new profile is never the active one.
    if (!transaction.IsActive() || !RunWrite(db_, kInsertProfile, Utf8(name), 0, Utf8(app), 0)) return 0;
    // An id of 0 counts as failure and returns before the defaults are written.
    const int id = InsertedId(db_);
    if (id == 0 || !InsertDefaultConfigLocked(id) || !transaction.Commit()) return 0;
    return id;
}

int ConfigStore::LoadProfiles(std::vector<ProfileRecord>& profiles) {
    std::lock_guard lock(lock_);
    profiles.clear();
    SQLiteStatement statement;
    if (!PrepareBound(db_, statement, kSelectProfiles)) return 0;
    while (statement.Step() == SQLITE_ROW) {
        ProfileRecord& record = profiles.emplace_back();
        // The columns are read by position: profile, name, status, app, type.
        record.profile = statement.ColumnInt(0);
        record.name = ColumnString(statement, 1);
        record.status = statement.ColumnInt(2);
        record.app = ColumnString(statement, 3);
        record.type = statement.ColumnInt(4);
    }
    return static_cast<int>(profiles.size());
}

bool ConfigStore::SetActiveProfile(int profile) {
    std::lock_guard lock(lock_);
    return SetActiveProfileLocked(profile);
}

bool ConfigStore::SetActiveProfileLocked(int profile) {
    SQLiteAutoTransaction transaction(&db_);
    // Every status is cleared first and then the chosen profile is set to 1, all in one
    // transaction. If the update reports failure, the clear is rolled back and the old active
    // profile stays.
    return transaction.IsActive() && RunWrite(db_, kClearActiveProfile, 0) &&
           RunUpdate(db_, kSetActiveProfile, 1, profile) && transaction.Commit();
}

int ConfigStore::GetActiveProfile() {
    std::lock_guard lock(lock_);
    SQLiteStatement statement;
    // Returns 0 when no profile is marked active or the read fails. If several are marked, the
    // first row SQLite returns wins.
    if (!PrepareBound(db_, statement, kSelectActiveProfile, 1) || statement.Step() != SQLITE_ROW) return 0;
    return statement.ColumnInt(0);
}

bool ConfigStore::HasProfile(int profile) {
    std::lock_guard lock(lock_);
    // Ids of 0 or below are rejected without a query.
    return profile > 0 && ProfileExists(db_, profile);
}

bool ConfigStore::InsertDefaultConfig(int profile) {
    std::lock_guard lock(lock_);
    return InsertDefaultConfigLocked(profile);
}

bool ConfigStore::ResetProfile(int profile, std::span<const std::pair<std::wstring, std::wstring>> values,
                               std::span<const LightRecord> lights) {
    std::lock_guard lock(lock_);
    SQLiteAutoTransaction transaction(&db_);
    SQLiteStatement exists;
    // The existence check runs inside the transaction, so the rewrite below applies only to a
    // profile present at that moment.
    if (!transaction.IsActive() || !PrepareBound(db_, exists, kProfileExists, profile) ||
        exists.Step() != SQLITE_ROW)
        return false;
    // The check statement is finished here rather than at the end of the scope.
    exists.Finalize();
    // All configuration rows are deleted, the defaults are written back and the given values are
    // laid over them. Keys missing from values end with their default.
    if (!RunWrite(db_, "DELETE FROM t_configdata WHERE profile = ?", profile) ||
        !InsertDefaultConfigLocked(profile))
        return false;
    for (const auto& [key, value] : values)
        if (!RunUpdate(db_, kUpdateConfig, Utf8(value), profile, Utf8(key))) return false;
    if (!RunWrite(db_, kDeleteProfileKeys, profile) ||
        !RunWrite(db_, "DELETE FROM t_light_data WHERE profile = ?", profile))
        return false;
    for (const LightRecord& light : lights) {
        LightRecord row = light;
        row.profile = profile;
        // The light with mode 0 gets status 1 and every other light gets 0. For example, lights
        // with modes 0, 2 and 5 get statuses 1, 0 and 0.
        row.status = light.mode == 0 ? 1 : 0;
        if (!InsertLight(db_, row)) return false;
    }
    // Any earlier return skips this, and the guard then undoes everything, including the
    // configuration delete.
    return transaction.Commit();
}

void ConfigStore::Checkpoint() {
    std::lock_guard lock(lock_);
    // TotalChanges counts from the moment the connection opened, so an equal count means nothing
    // has been written since the last checkpoint that succeeded.
    if (!db_.IsOpen() || db_.IsReadOnly() || db_.TotalChanges() == checkpointedChanges_) return;
    if (db_.Execute("PRAGMA wal_checkpoint(PASSIVE)") == SQLITE_OK) checkpointedChanges_ = db_.TotalChanges();
}

bool ConfigStore::InsertDefaultConfigLocked(int profile) {
    // Opens its own savepoint so it works both when called alone through InsertDefaultConfig and
    // when nested inside AddProfileLocked or ResetProfile.
    SQLiteAutoTransaction transaction(&db_);
    SQLiteStatement statement;
    if (!transaction.IsActive() || db_.Prepare(statement, kInsertConfig) != SQLITE_OK) return false;
    // One prepared insert is reset and rebound for each default pair.
    for (const auto& [key, value] : ConfigDefaults()) {
        if (statement.Reset() != SQLITE_OK || !BindAll(statement, profile, Utf8(key), Utf8(value)) ||
            !StepSucceeded(statement.Step()))
            return false;
    }
    statement.Finalize();
    return transaction.Commit();
}

bool ConfigStore::CreateDefaultProfiles(std::wstring_view word) {
    std::lock_guard lock(lock_);
    // Checked under the same lock as the creation, so two threads loading the list at once cannot both
    // find the table empty and make ten profiles.
    const int existing = CountProfiles(db_);
    // -1 (unreadable) returns false and a positive count returns true without creating anything;
    // only an empty table goes on.
    if (existing != 0) return existing > 0;
    SQLiteAutoTransaction transaction(&db_);
    if (!transaction.IsActive()) return false;
    int first = 0;
    for (const auto& name : DefaultProfileNames(word)) {
        // When any profile fails, false comes back and the outer guard removes the profiles
        // already made.
        const int id = AddProfileLocked(name, L"");
        if (id == 0) return false;
        if (first == 0) first = id;
    }
    // The first profile made now, which is id 1 in a new file but need not be in one whose profiles
    // were removed by hand.
    return SetActiveProfileLocked(first) && transaction.Commit();
}

bool ConfigStore::SetConfigValue(int profile, std::wstring_view key, std::wstring_view value) {
    // An empty key is refused before any conversion or locking.
    if (key.empty()) return false;
    const std::string key8 = Utf8(key);
    const std::string value8 = Utf8(value);
    std::lock_guard lock(lock_);
    SQLiteAutoTransaction transaction(&db_);
    // An update that touches no row leaves Changes() at 0. That case falls through to an insert,
    // but only for a profile that exists.
    if (!transaction.IsActive() || !RunWrite(db_, kUpdateConfig, value8, profile, key8)) return false;
    // A key the profile lacks (a file from a version with fewer keys) would otherwise swallow every
    // write while reporting success.
    if (db_.Changes() == 0 &&
        (!ProfileExists(db_, profile) || !RunWrite(db_, kInsertConfig, profile, key8, value8)))
        return false;
    return transaction.Commit();
}

bool ConfigStore::GetConfigValue(int profile, std::wstring_view key, std::wstring& value) {
    // Cleared first, so a false return always leaves value empty.
    value.clear();
    const std::string key8 = Utf8(key);
    std::lock_guard lock(lock_);
    SQLiteStatement statement;
    if (!PrepareBound(db_, statement, kSelectConfig, profile, key8) || statement.Step() != SQLITE_ROW)
        return false;
    value = ColumnString(statement, 0);
    return true;
}

}  // namespace vantrel
