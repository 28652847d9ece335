/*
 * Keeps macros in t_macro_data and their recorded events in t_macrorecord, both keyed by macro_id,
 * behind the ConfigStore lock. Every public method takes lock_ before it touches db_, and the
 * helpers named Locked expect the caller to hold it already. Writes of more than one statement
 * (deleting a macro, adding or replacing a batch of events) run under an SQLiteAutoTransaction, so
 * a failure at any step undoes the earlier ones. Events are read back ordered by record_index
 * rather than by insertion order.
 */
#include "store/ConfigStore.h"
#include "store/StoreStatements.h"

namespace vantrel {

using namespace store_sql;

namespace {

constexpr const char* kRenameMacro = "UPDATE t_macro_data SET name = ? WHERE macro_id = ?";
// The parameters are bound in this order, and macro_id comes last because it is the WHERE value.
constexpr const char* kUpdateMacro =
    "UPDATE t_macro_data SET name = ?, play_type = ?, play_times = ?, delay_type = ?,delay_time = ? WHERE "
    "macro_id = ?";
constexpr const char* kDeleteMacro = "DELETE FROM t_macro_data WHERE macro_id = ?";
// SELECT * is read by position in ReadMacro, so the table's column order must match columns 0 to 5
// there.
constexpr const char* kSelectMacro = "SELECT * FROM t_macro_data WHERE macro_id = ?";
constexpr const char* kSelectMacros = "SELECT * FROM t_macro_data";
constexpr const char* kInsertEvent =
    "INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, delay_time) VALUES (?, ?, ?, ?, ?, "
    "?);";
constexpr const char* kSelectEvents =
    "SELECT * FROM t_macrorecord WHERE macro_id = ? ORDER BY record_index ASC";
constexpr const char* kDeleteEvents = "DELETE FROM t_macrorecord WHERE macro_id = ?";
// Button assignment type 4 plays the macro whose id is the assignment's value.
constexpr const char* kDeleteMacroButtons =
    "DELETE FROM t_key_macro_data WHERE macro_type = 4 AND macro_value = ?";

// The settings a macro made from a name alone starts with: played once.
constexpr int kNamedPlayType = 0;
constexpr int kNamedPlayTimes = 1;
constexpr int kNamedDelayType = 1;
constexpr int kNamedDelayTime = 0;

// A column the row lacks reads as 0 or as empty text through SQLiteStatement, so a shorter table
// still yields a record.
MacroRecord ReadMacro(const SQLiteStatement& statement) {
    MacroRecord record;
    record.macroId = statement.ColumnInt(0);
    record.name = ColumnString(statement, 1);
    record.playType = statement.ColumnInt(2);
    record.playTimes = statement.ColumnInt(3);
    record.delayType = statement.ColumnInt(4);
    record.delayTime = statement.ColumnInt(5);
    return record;
}

// Column 0 is the event row's own id and column 1 is the macro it belongs to; the remaining
// columns follow kInsertEvent's order.
MacroEventRecord ReadEvent(const SQLiteStatement& statement) {
    MacroEventRecord record;
    record.recordId = statement.ColumnInt(0);
    record.macroId = statement.ColumnInt(1);
    record.type = statement.ColumnInt(2);
    record.index = statement.ColumnInt(3);
    record.text = ColumnString(statement, 4);
    record.value = statement.ColumnInt(5);
    record.delayTime = statement.ColumnInt(6);
    return record;
}

}  // namespace

int ConfigStore::AddMacroNamed(std::wstring_view name) {
    std::lock_guard lock(lock_);
    return AddMacroLocked(name, kNamedPlayType, kNamedPlayTimes, kNamedDelayType, kNamedDelayTime);
}

int ConfigStore::AddMacro(const MacroRecord& record) {
    std::lock_guard lock(lock_);
    return AddMacroLocked(record.name, record.playType, record.playTimes, record.delayType, record.delayTime);
}

// The caller must hold lock_. Whatever RunInsert returns is passed back unchanged by both AddMacro
// and AddMacroNamed.
int ConfigStore::AddMacroLocked(std::wstring_view name, int playType, int playTimes, int delayType,
                                int delayTime) {
    return RunInsert(db_, kInsertMacro, Utf8(name), playType, playTimes, delayType, delayTime);
}

bool ConfigStore::RenameMacro(int macroId, std::wstring_view name) {
    // The name is converted before the lock is taken, which keeps the locked section to the
    // database work.
    const std::string name8 = Utf8(name);
    std::lock_guard lock(lock_);
    return RunUpdate(db_, kRenameMacro, name8, macroId);
}

bool ConfigStore::UpdateMacro(const MacroRecord& record) {
    const std::string name8 = Utf8(record.name);
    std::lock_guard lock(lock_);
    return RunUpdate(db_, kUpdateMacro, name8, record.playType, record.playTimes, record.delayType,
                     record.delayTime, record.macroId);
}

bool ConfigStore::DeleteMacro(int macroId) {
    std::lock_guard lock(lock_);
    // Together, so that a macro never survives without its events or events without their macro, and no
    // button is left playing a macro that is gone (a left button would then click no more).
    SQLiteAutoTransaction transaction(&db_);
    // The && chain stops at the first failing step and skips Commit, so the guard's destructor
    // rolls back. For example, if deleting the events fails, the macro row that was already
    // deleted comes back.
    return transaction.IsActive() && RunWrite(db_, kDeleteMacro, macroId) &&
           RunWrite(db_, kDeleteEvents, macroId) && RunWrite(db_, kDeleteMacroButtons, macroId) &&
           transaction.Commit();
}

bool ConfigStore::GetMacro(int macroId, MacroRecord& record) {
    std::lock_guard lock(lock_);
    SQLiteStatement statement;
    // False both when the prepare fails and when no row matches; in either case record is left
    // untouched.
    if (!PrepareBound(db_, statement, kSelectMacro, macroId) || statement.Step() != SQLITE_ROW) return false;
    record = ReadMacro(statement);
    return true;
}

int ConfigStore::ListMacros(std::vector<MacroRecord>& records) {
    std::lock_guard lock(lock_);
    // Cleared first, so a failed prepare gives an empty list and 0, which reads the same as a
    // store with no macros.
    records.clear();
    SQLiteStatement statement;
    if (!PrepareBound(db_, statement, kSelectMacros)) return 0;
    while (statement.Step() == SQLITE_ROW) records.push_back(ReadMacro(statement));
    return static_cast<int>(records.size());
}

int ConfigStore::AddMacroEvent(const MacroEventRecord& record) {
    std::lock_guard lock(lock_);
    return RunInsert(db_, kInsertEvent, record.macroId, record.type, record.index, Utf8(record.text),
                     record.value, record.delayTime);
}

bool ConfigStore::AddMacroEvents(std::span<const MacroEventRecord> events) {
    std::lock_guard lock(lock_);
    SQLiteAutoTransaction transaction(&db_);
    // std::nullopt lets each event keep its own macroId, so one batch may span several macros.
    return transaction.IsActive() && InsertEventsLocked(events, std::nullopt) && transaction.Commit();
}

// Every event is written under macroId, whatever macro id the records themselves carry.
bool ConfigStore::ReplaceMacroEvents(int macroId, std::span<const MacroEventRecord> events) {
    std::lock_guard lock(lock_);
    // The delete and the inserts are one step: a failure half-way must not leave the macro with none
    // or only some of its events.
    SQLiteAutoTransaction transaction(&db_);
    // Events of a macro that has gone (deleted while the page still showed it) would be orphans.
    return transaction.IsActive() && HasRow(db_, kSelectMacro, macroId) &&
           RunWrite(db_, kDeleteEvents, macroId) && InsertEventsLocked(events, macroId) &&
           transaction.Commit();
}

// One prepared insert, reset for each event: a thousand-event macro is written in one go.
bool ConfigStore::InsertEventsLocked(std::span<const MacroEventRecord> events, std::optional<int> macroId) {
    SQLiteStatement statement;
    // The caller must hold lock_ and have a transaction open. An empty span prepares the statement
    // and returns true without writing anything.
    if (db_.Prepare(statement, kInsertEvent) != SQLITE_OK) return false;
    for (const auto& event : events) {
        // Reset also clears the earlier bindings. When any event fails, false comes back and the
        // caller's guard undoes the events already inserted.
        if (statement.Reset() != SQLITE_OK ||
            !BindAll(statement, macroId.value_or(event.macroId), event.type, event.index, Utf8(event.text),
                     event.value, event.delayTime) ||
            !StepSucceeded(statement.Step()))
            return false;
    }
    return true;
}

int ConfigStore::ListMacroEvents(int macroId, std::vector<MacroEventRecord>& events) {
    std::lock_guard lock(lock_);
    events.clear();
    SQLiteStatement statement;
    // As in ListMacros, a failed prepare returns 0 with events left empty.
    if (!PrepareBound(db_, statement, kSelectEvents, macroId)) return 0;
    while (statement.Step() == SQLITE_ROW) events.push_back(ReadEvent(statement));
    return static_cast<int>(events.size());
}

bool ConfigStore::DeleteMacroEvents(int macroId) {
    std::lock_guard lock(lock_);
    // A single statement needs no transaction of its own.
    return RunWrite(db_, kDeleteEvents, macroId);
}

}  // namespace vantrel
