/*
 * Reads and writes the lighting rows of t_light_data, one per profile and mode, where status 1
 * marks the profile's active mode. Writes touching more than one row, adding several lights or
 * moving the active mode, run as one transaction; single updates rely on RunUpdate to fail when no
 * row matched. ReadLight maps rows by column position.
 */
#include "store/ConfigStore.h"
#include "store/StoreStatements.h"

namespace vantrel {

using namespace store_sql;

namespace {

constexpr const char* kCountLights = "select count(*) FROM t_light_data WHERE profile = ?";
constexpr const char* kUpdateLight =
    "UPDATE t_light_data SET brightness = ?, speed = ?, direction = ?, colorful = ?, colorindex = ?, "
    "color_value = ?, config_func = ?, reserved = ? WHERE profile = ? and mode = ?";
constexpr const char* kSelectActiveLight = "SELECT mode FROM t_light_data WHERE profile = ? and status = ?";
constexpr const char* kSelectLight = "SELECT * FROM t_light_data WHERE profile = ? AND mode = ?";
constexpr const char* kSelectLights = "SELECT * FROM t_light_data WHERE profile = ?";

// Indexes 0 to 12 follow t_light_data's column order from light_id to status.
LightRecord ReadLight(const SQLiteStatement& statement) {
    LightRecord record;
    record.lightId = statement.ColumnInt(0);
    record.profile = statement.ColumnInt(1);
    record.name = ColumnString(statement, 2);
    record.mode = statement.ColumnInt(3);
    record.brightness = statement.ColumnInt(4);
    record.speed = statement.ColumnInt(5);
    record.direction = statement.ColumnInt(6);
    record.colorful = statement.ColumnInt(7);
    record.colorIndex = statement.ColumnInt(8);
    record.colorValue = statement.ColumnInt(9);
    record.configFunc = statement.ColumnInt(10);
    record.reserved = statement.ColumnInt(11);
    record.status = statement.ColumnInt(12);
    return record;
}

}  // namespace

int ConfigStore::CountLights(int profile) {
    std::lock_guard lock(lock_);
    SQLiteStatement statement;
    if (!PrepareBound(db_, statement, kCountLights, profile) || statement.Step() != SQLITE_ROW) return 0;
    // A failed query and a profile without lights both give 0.
    return statement.ColumnInt(0);
}

int ConfigStore::AddLight(const LightRecord& record) {
    std::lock_guard lock(lock_);
    // A transaction even for one row, so an id of 0 leaves the insert uncommitted.
    SQLiteAutoTransaction transaction(&db_);
    if (!transaction.IsActive() || !InsertLight(db_, record)) return 0;
    const int id = InsertedId(db_);
    return id != 0 && transaction.Commit() ? id : 0;
}

bool ConfigStore::AddLights(std::span<const LightRecord> records, int activeMode) {
    std::lock_guard lock(lock_);
    // Empty input is refused before any transaction, since there is no first row to take the
    // profile from.
    if (records.empty()) return false;
    SQLiteAutoTransaction transaction(&db_);
    if (!transaction.IsActive()) return false;
    for (const LightRecord& record : records) {
        if (!InsertLight(db_, record)) return false;
    }
    // Only the first row's profile gets an active mode; rows of other profiles in the same call
    // stay as inserted. If activeMode matches no row of that profile, the update fails and every
    // insert is undone.
    const int profile = records.front().profile;
    return RunWrite(db_, kClearActiveLight, 0, profile) &&
           RunUpdate(db_, kSetActiveLight, 1, profile, activeMode) && transaction.Commit();
}

bool ConfigStore::UpdateLight(int profile, int mode, const LightRecord& record) {
    std::lock_guard lock(lock_);
    // Name and status are not in the SET list, so renaming or activating goes through other calls;
    // RunUpdate makes a missing mode a failure.
    return RunUpdate(db_, kUpdateLight, record.brightness, record.speed, record.direction, record.colorful,
                     record.colorIndex, record.colorValue, record.configFunc, record.reserved, profile, mode);
}

bool ConfigStore::SetActiveLightMode(int profile, int mode) {
    std::lock_guard lock(lock_);
    // Clearing and setting together, so a mode that does not exist leaves the old one active rather
    // than none.
    SQLiteAutoTransaction transaction(&db_);
    return transaction.IsActive() && RunWrite(db_, kClearActiveLight, 0, profile) &&
           RunUpdate(db_, kSetActiveLight, 1, profile, mode) && transaction.Commit();
}

// 0 is returned both when no mode is active and when mode 0 is active; with several active rows
// the first one found is returned.
int ConfigStore::GetActiveLightMode(int profile) {
    std::lock_guard lock(lock_);
    SQLiteStatement statement;
    if (!PrepareBound(db_, statement, kSelectActiveLight, profile, 1) || statement.Step() != SQLITE_ROW)
        return 0;
    return statement.ColumnInt(0);
}

bool ConfigStore::GetLight(int profile, int mode, LightRecord& record) {
    std::lock_guard lock(lock_);
    SQLiteStatement statement;
    if (!PrepareBound(db_, statement, kSelectLight, profile, mode) || statement.Step() != SQLITE_ROW)
        return false;
    record = ReadLight(statement);
    return true;
}

int ConfigStore::ListLights(int profile, std::vector<LightRecord>& records) {
    std::lock_guard lock(lock_);
    // Cleared before the query, so a failed prepare leaves an empty list and 0.
    records.clear();
    SQLiteStatement statement;
    if (!PrepareBound(db_, statement, kSelectLights, profile)) return 0;
    while (statement.Step() == SQLITE_ROW) records.push_back(ReadLight(statement));
    return static_cast<int>(records.size());
}

}  // namespace vantrel
