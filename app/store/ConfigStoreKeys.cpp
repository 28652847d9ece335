/*
 * Stores and reads button assignments in t_key_macro_data, one row per profile, layer and key
 * code. Reads and the text update are fixed to layer 0, while SaveKeyAssignment writes the
 * record's own layer. Rows become records by column position, so ReadKeyAssignment must follow the
 * table's column order.
 */
#include "store/ConfigStore.h"
#include "store/StoreStatements.h"

namespace vantrel {

using namespace store_sql;

namespace {

// The program only ever uses the first assignment layer.
constexpr int kLayer = 0;

constexpr const char* kDeleteKey =
    "DELETE FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?";
constexpr const char* kSelectKey =
    "SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?";
constexpr const char* kSelectKeys = "SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ?";
constexpr const char* kUpdateKeyText =
    "UPDATE t_key_macro_data SET macro_desc = ? WHERE profile = ? and fn_layer = ? and key_code = ?";

// Column numbers follow t_key_macro_data as SELECT * returns it, key_id at 0 through macro_desc at
// 10; adding or reordering columns in the table shifts them.
KeyAssignmentRecord ReadKeyAssignment(const SQLiteStatement& statement) {
    KeyAssignmentRecord record;
    record.keyId = statement.ColumnInt(0);
    record.profile = statement.ColumnInt(1);
    record.layer = statement.ColumnInt(2);
    record.keyCode = statement.ColumnInt(3);
    record.layoutValue = statement.ColumnInt(4);
    record.layoutText = ColumnString(statement, 5);
    record.macroType = statement.ColumnInt(6);
    record.macroValue = statement.ColumnInt(7);
    record.macroValue2 = statement.ColumnInt(8);
    record.macroValue3 = statement.ColumnInt(9);
    record.macroText = ColumnString(statement, 10);
    return record;
}

}  // namespace

int ConfigStore::SaveKeyAssignment(const KeyAssignmentRecord& record) {
    std::lock_guard lock(lock_);
    // Removing the old row and inserting the new one happen together, or the button would lose its
    // assignment when the insert fails.
    SQLiteAutoTransaction transaction(&db_);
    // Deleting first makes the save an overwrite; a button with no earlier row simply deletes
    // nothing.
    if (!transaction.IsActive() || !RunWrite(db_, kDeleteKey, record.profile, record.layer, record.keyCode))
        return 0;
    // Both values 0 means the button is back at its default, so only the delete is committed and 0
    // is returned, the same value a failure gives.
    if (record.macroValue == 0 && record.macroValue2 == 0) {
        transaction.Commit();
        return 0;
    }
    if (!RunWrite(db_, kInsertKey, record.profile, record.layer, record.keyCode, record.layoutValue,
                  Utf8(record.layoutText), record.macroType, record.macroValue, record.macroValue2,
                  record.macroValue3, Utf8(record.macroText)))
        return 0;
    const int id = InsertedId(db_);
    // The id is read before Commit; a 0 id or a failed commit leaves the transaction uncommitted,
    // so the old row stays.
    return id != 0 && transaction.Commit() ? id : 0;
}

bool ConfigStore::GetKeyAssignment(int profile, int keyCode, KeyAssignmentRecord& record) {
    std::lock_guard lock(lock_);
    SQLiteStatement statement;
    // Only the first matching row is read.
    if (!PrepareBound(db_, statement, kSelectKey, profile, kLayer, keyCode) || statement.Step() != SQLITE_ROW)
        return false;
    record = ReadKeyAssignment(statement);
    return true;
}

int ConfigStore::ListKeyAssignments(int profile, std::vector<KeyAssignmentRecord>& records) {
    std::lock_guard lock(lock_);
    // Cleared before the query, so a failed prepare leaves an empty list and 0.
    records.clear();
    SQLiteStatement statement;
    if (!PrepareBound(db_, statement, kSelectKeys, profile, kLayer)) return 0;
    while (statement.Step() == SQLITE_ROW) records.push_back(ReadKeyAssignment(statement));
    return static_cast<int>(records.size());
}

bool ConfigStore::SetKeyMacroText(int profile, int keyCode, std::wstring_view text) {
    // Converted before taking the lock to keep the locked section to database work; RunUpdate
    // turns a missing row into false.
    const std::string text8 = Utf8(text);
    std::lock_guard lock(lock_);
    return RunUpdate(db_, kUpdateKeyText, text8, profile, kLayer, keyCode);
}

bool ConfigStore::DeleteKeyAssignments(int profile) {
    std::lock_guard lock(lock_);
    // A single statement, so it needs no transaction to be all or nothing.
    return RunWrite(db_, kDeleteProfileKeys, profile);
}

}  // namespace vantrel
