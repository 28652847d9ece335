#pragma once

#include <climits>
#include <string>
#include <string_view>

#include "store/SQLiteDB.h"
#include "store/StoreRecords.h"
#include "text/Utf8.h"

// Helpers shared by the store's operations: binding by position, stepping and reading columns with the
// store's rules. Internal to the store.
namespace vantrel::store_sql {

// Statements that more than one group of operations runs.
inline constexpr const char* kUpdateConfig =
    "UPDATE t_configdata SET value = ? WHERE profile = ? and key = ?";
inline constexpr const char* kSetActiveLight =
    "UPDATE t_light_data SET status = ? WHERE profile = ? and mode = ?";
inline constexpr const char* kProfileExists = "SELECT profile FROM t_profile_data WHERE profile = ?";
inline constexpr const char* kInsertMacro =
    "INSERT INTO t_macro_data(name, play_type, play_times, delay_type, delay_time) VALUES (?, ?, ?, ?, ?);";
inline constexpr const char* kInsertKey =
    "INSERT INTO t_key_macro_data(profile, fn_layer, key_code, layout_value, layout_desc, macro_type, "
    "macro_value, macro_value2, macro_value3, macro_desc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";
inline constexpr const char* kInsertConfig =
    "INSERT INTO t_configdata(profile, key, value) VALUES (?, ?, ?);";
inline constexpr const char* kDeleteProfileKeys = "DELETE FROM t_key_macro_data WHERE profile = ?";
inline constexpr const char* kClearActiveLight = "UPDATE t_light_data SET status = ? WHERE profile = ?";

// A write succeeded when its step returned one of these.
inline bool StepSucceeded(int code) {
    return code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE;
}

inline int Bind(SQLiteStatement& statement, int index, int value) {
    return statement.BindInt(index, value);
}
inline int Bind(SQLiteStatement& statement, int index, const std::string& utf8) {
    return statement.BindText(index, utf8);
}

// Binds the arguments to parameters 1, 2, ... in order; false at the first that fails (text too long).
template <class... Args>
bool BindAll(SQLiteStatement& statement, const Args&... args) {
    int index = 0;
    bool bound = true;
    ((bound = bound && Bind(statement, ++index, args) == SQLITE_OK), ...);
    static_cast<void>(index);
    return bound;
}

// Prepares a statement and binds its arguments.
template <class... Args>
bool PrepareBound(SQLiteDB& db, SQLiteStatement& statement, const char* sql, const Args&... args) {
    return db.Prepare(statement, sql) == SQLITE_OK && BindAll(statement, args...);
}

// Whether a query finds at least one row.
template <class... Args>
bool HasRow(SQLiteDB& db, const char* sql, const Args&... args) {
    SQLiteStatement statement;
    return PrepareBound(db, statement, sql, args...) && statement.Step() == SQLITE_ROW;
}

// One write statement, stepped once.
template <class... Args>
bool RunWrite(SQLiteDB& db, const char* sql, const Args&... args) {
    SQLiteStatement statement;
    return PrepareBound(db, statement, sql, args...) && StepSucceeded(statement.Step());
}

// One UPDATE that must change at least one row: an update of a row that does not exist is a failure.
template <class... Args>
bool RunUpdate(SQLiteDB& db, const char* sql, const Args&... args) {
    return RunWrite(db, sql, args...) && db.Changes() > 0;
}

// The row id of the last insert as the program's 32-bit ids; 0 when it does not fit, which only a file
// edited by hand can bring about.
inline int InsertedId(const SQLiteDB& db) {
    const auto id = db.LastInsertRowId();
    return id > 0 && id <= INT_MAX ? static_cast<int>(id) : 0;
}

// One INSERT whose new row id is the result, or 0 with nothing inserted.
template <class... Args>
int RunInsert(SQLiteDB& db, const char* sql, const Args&... args) {
    SQLiteAutoTransaction transaction(&db);
    if (!transaction.IsActive() || !RunWrite(db, sql, args...)) return 0;
    const int id = InsertedId(db);
    return id != 0 && transaction.Commit() ? id : 0;
}

// A text column as an application string; NULL reads as empty.
inline std::wstring ColumnString(const SQLiteStatement& statement, int column) {
    return text::FromUtf8(statement.ColumnBytes(column));
}

inline std::string Utf8(std::wstring_view text) {
    return text::ToUtf8(text);
}

// One lighting row as it is, status included.
inline bool InsertLight(SQLiteDB& db, const LightRecord& record) {
    return RunWrite(
        db,
        "INSERT INTO t_light_data(profile, name, mode, brightness, speed, direction, colorful, "
        "colorindex, color_value, config_func, reserved, status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?);",
        record.profile, Utf8(record.name), record.mode, record.brightness, record.speed, record.direction,
        record.colorful, record.colorIndex, record.colorValue, record.configFunc, record.reserved,
        record.status);
}

}  // namespace vantrel::store_sql
