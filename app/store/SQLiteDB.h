#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

class SQLiteStatement;

// One SQLite connection. Every operation that needs the connection returns SQLITE_MISUSE (21) when there
// is none, so callers can treat "no database" like any other failure.
class SQLiteDB {
public:
    SQLiteDB() = default;
    // Closes the connection; statements still alive keep it until they are finalised.
    virtual ~SQLiteDB();
    SQLiteDB(const SQLiteDB&) = delete;
    SQLiteDB& operator=(const SQLiteDB&) = delete;

    // Closes any current connection first. The file must read as a healthy database ("PRAGMA
    // quick_check" says "ok") before anything is written to it, so a foreign, truncated or damaged
    // file is refused and left exactly as it was. An accepted file is switched to write-ahead logging
    // with synchronous=NORMAL: a crash or power loss can lose the last commits but never damage the
    // file. False (and no connection) on any failure; LastError() then says why.
    bool Open(const char* path, int flags);
    // False when SQLite refuses (statements still alive); the connection then stays as it was.
    bool Close();
    bool IsOpen() const { return handle_ != nullptr; }
    // True when the open file cannot take writes: SQLite opened it read-only, or it could not even
    // switch the file's journal (file or folder not writable).
    bool IsReadOnly() const;

    // A negative length reads the text up to its terminating null.
    int Prepare(SQLiteStatement& statement, const char* sql, int length = -1);
    int Execute(const char* sql, int (*callback)(void*, int, char**, char**) = nullptr,
                void* argument = nullptr);
    // -1 without a connection.
    std::int64_t LastInsertRowId() const;
    // Rows changed by the last INSERT, UPDATE or DELETE; 0 without a connection.
    int Changes() const;
    // Rows changed through this connection since it was opened.
    long long TotalChanges() const;

    // The reason the last Open failed, or SQLite's message for the last failed call.
    std::string LastError() const;

private:
    sqlite3* handle_ = nullptr;
    bool readOnly_ = false;
    std::string openError_;
};

// One prepared statement. Without a statement every operation returns SQLITE_MISUSE, 0 or null.
class SQLiteStatement {
public:
    SQLiteStatement() = default;
    virtual ~SQLiteStatement();
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;

    // Indexes of parameters start at 1.
    int BindInt(int index, int value);
    // SQLite keeps its own copy of the bytes, so a temporary string may be bound safely.
    int BindText(int index, std::string_view utf8);
    // SQLITE_ROW (100) and SQLITE_DONE (101) come back unchanged.
    int Step();
    // Makes the statement ready to be bound and stepped again.
    int Reset();

    // Columns start at 0. A column the row does not have (a file made by an older version with fewer
    // columns) reads as 0 or as empty text.
    int ColumnInt(int column) const;
    // Valid until the next step or finalise; null for a NULL value or a missing column.
    const char* ColumnText(int column) const;
    // The column's whole UTF-8 bytes, embedded nulls included; empty for NULL.
    std::string ColumnBytes(int column) const;

    int Finalize();
    bool HasStatement() const { return handle_ != nullptr; }

private:
    friend class SQLiteDB;
    bool HasColumn(int column) const;

    sqlite3_stmt* handle_ = nullptr;
};

// Scope guard of one write transaction, made with savepoints so that guards nest: an operation that
// runs inside another's transaction joins it. A guard that goes out of scope without a successful
// Commit rolls everything back to where it began, so a multi-step write either happens whole or not
// at all.
class SQLiteAutoTransaction {
public:
    // Begins at once when the connection is open; a null pointer or a closed connection leaves the
    // guard inactive.
    explicit SQLiteAutoTransaction(SQLiteDB* db);
    virtual ~SQLiteAutoTransaction();
    SQLiteAutoTransaction(const SQLiteAutoTransaction&) = delete;
    SQLiteAutoTransaction& operator=(const SQLiteAutoTransaction&) = delete;

    // False when already active or when the transaction cannot begin.
    bool Begin();
    // True when the changes were committed (or handed to the enclosing transaction). A commit that
    // fails, for example on a full disk, leaves the guard active so that it still rolls back.
    bool Commit();
    // Undoes every change since Begin; true when the guard was active.
    bool Rollback();
    bool IsActive() const { return active_; }

private:
    SQLiteDB* db_;
    bool active_ = false;
};

}  // namespace vantrel
