#include "store/SQLiteDB.h"

#include <cstring>

namespace vantrel {

namespace {

// Another process (a user's sqlite3 shell, a backup tool) may hold the file's lock for a moment; waiting
// a little is better than failing the write. Longer would freeze the window.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kBeginSql = "SAVEPOINT vantrel_write";
constexpr const char* kCommitSql = "RELEASE vantrel_write";
constexpr const char* kRollbackSql = "ROLLBACK TO vantrel_write; RELEASE vantrel_write";

}  // namespace

SQLiteDB::~SQLiteDB() {
    if (!handle_) return;
    sqlite3_interrupt(handle_);
    // close_v2 frees the connection once the last statement is finalised instead of leaking it.
    sqlite3_close_v2(handle_);
    handle_ = nullptr;
}

bool SQLiteDB::Open(const char* path, int flags) {
    if (handle_) {
        sqlite3_interrupt(handle_);
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
    }
    openError_.clear();
    if (!path) {
        openError_ = "no file name";
        return false;
    }
    sqlite3* handle = nullptr;
    const int opened = sqlite3_open_v2(path, &handle, flags, nullptr);
    if (opened != SQLITE_OK) {
        openError_ = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(opened);
        sqlite3_close(handle);
        return false;
    }
    handle_ = handle;
    sqlite3_busy_timeout(handle_, kBusyTimeoutMs);

    auto refuse = [this](std::string reason) {
        openError_ = std::move(reason);
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
        return false;
    };
    // Checked before the journal mode is touched, because switching it writes to the file: a file that
    // is not a sound database must stay exactly as the user left it.
    {
        SQLiteStatement check;
        if (Prepare(check, "PRAGMA quick_check") != SQLITE_OK) return refuse(sqlite3_errmsg(handle_));
        const int stepped = check.Step();
        if (stepped != SQLITE_ROW) return refuse(sqlite3_errmsg(handle_));
        const char* verdict = check.ColumnText(0);
        if (!verdict || std::strcmp(verdict, "ok") != 0)
            return refuse(std::string("damaged: ") + (verdict ? verdict : "no verdict"));
    }
    // A file that cannot be written keeps its journal mode; it can still be read.
    bool logged = false;
    {
        SQLiteStatement journal;
        if (Prepare(journal, "PRAGMA journal_mode=WAL") == SQLITE_OK && journal.Step() == SQLITE_ROW) {
            const char* mode = journal.ColumnText(0);
            logged = mode && std::strcmp(mode, "wal") == 0;
        }
    }
    readOnly_ = !logged || sqlite3_db_readonly(handle_, "main") == 1;
    Execute("PRAGMA synchronous=NORMAL");
    // The owner checkpoints when it is idle; the log's own checkpoint, which would fall to whichever
    // write crosses the limit, is only a bound for a log that is never idle.
    if (logged) Execute("PRAGMA wal_autocheckpoint=4000");
    if (Execute("SELECT count(*) FROM sqlite_master") != SQLITE_OK) return refuse(sqlite3_errmsg(handle_));
    return true;
}

bool SQLiteDB::Close() {
    if (!handle_) return true;
    if (sqlite3_close(handle_) != SQLITE_OK) return false;
    handle_ = nullptr;
    return true;
}

long long SQLiteDB::TotalChanges() const {
    return handle_ ? sqlite3_total_changes64(handle_) : 0;
}

bool SQLiteDB::IsReadOnly() const {
    return handle_ && readOnly_;
}

int SQLiteDB::Prepare(SQLiteStatement& statement, const char* sql, int length) {
    statement.Finalize();
    if (!handle_ || !sql) return SQLITE_MISUSE;
    return sqlite3_prepare_v2(handle_, sql, length < 0 ? -1 : length, &statement.handle_, nullptr);
}

int SQLiteDB::Execute(const char* sql, int (*callback)(void*, int, char**, char**), void* argument) {
    if (!handle_ || !sql) return SQLITE_MISUSE;
    return sqlite3_exec(handle_, sql, callback, argument, nullptr);
}

std::int64_t SQLiteDB::LastInsertRowId() const {
    return handle_ ? sqlite3_last_insert_rowid(handle_) : -1;
}

int SQLiteDB::Changes() const {
    return handle_ ? sqlite3_changes(handle_) : 0;
}

std::string SQLiteDB::LastError() const {
    return handle_ ? sqlite3_errmsg(handle_) : openError_;
}

SQLiteStatement::~SQLiteStatement() {
    Finalize();
}

int SQLiteStatement::BindInt(int index, int value) {
    return handle_ ? sqlite3_bind_int(handle_, index, value) : SQLITE_MISUSE;
}

int SQLiteStatement::BindText(int index, std::string_view utf8) {
    if (!handle_) return SQLITE_MISUSE;
    // A null pointer would bind NULL; empty text is stored as empty text.
    return sqlite3_bind_text64(handle_, index, utf8.data() ? utf8.data() : "", utf8.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
}

int SQLiteStatement::Step() {
    return handle_ ? sqlite3_step(handle_) : SQLITE_MISUSE;
}

int SQLiteStatement::Reset() {
    if (!handle_) return SQLITE_MISUSE;
    sqlite3_clear_bindings(handle_);
    return sqlite3_reset(handle_);
}

bool SQLiteStatement::HasColumn(int column) const {
    return handle_ && column >= 0 && column < sqlite3_data_count(handle_);
}

int SQLiteStatement::ColumnInt(int column) const {
    return HasColumn(column) ? sqlite3_column_int(handle_, column) : 0;
}

const char* SQLiteStatement::ColumnText(int column) const {
    return HasColumn(column) ? reinterpret_cast<const char*>(sqlite3_column_text(handle_, column)) : nullptr;
}

std::string SQLiteStatement::ColumnBytes(int column) const {
    const char* text = ColumnText(column);
    if (!text) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(handle_, column)));
}

int SQLiteStatement::Finalize() {
    if (!handle_) return SQLITE_OK;
    const int result = sqlite3_finalize(handle_);
    handle_ = nullptr;
    return result;
}

SQLiteAutoTransaction::SQLiteAutoTransaction(SQLiteDB* db) : db_(db) {
    if (db_ && db_->IsOpen()) active_ = db_->Execute(kBeginSql) == SQLITE_OK;
}

SQLiteAutoTransaction::~SQLiteAutoTransaction() {
    Rollback();
}

bool SQLiteAutoTransaction::Begin() {
    if (!db_ || active_ || !db_->IsOpen()) return false;
    active_ = db_->Execute(kBeginSql) == SQLITE_OK;
    return active_;
}

bool SQLiteAutoTransaction::Commit() {
    if (!db_ || !active_) return false;
    if (db_->Execute(kCommitSql) != SQLITE_OK) return false;
    active_ = false;
    return true;
}

bool SQLiteAutoTransaction::Rollback() {
    if (!active_) return false;
    active_ = false;
    // SQLite itself undoes the whole transaction after some failures (a full disk, an I/O error); the
    // savepoint is gone then and there is nothing left to undo, so the result does not matter.
    db_->Execute(kRollbackSql);
    return true;
}

}  // namespace vantrel
