#pragma once

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/ConfigStore.h"
#include "support/RunInChild.h"
#include "support/TempDir.h"
#include "text/Utf8.h"

namespace vantrel::test {

using Rows = std::vector<std::vector<std::string>>;

// A connection of its own to a store file, to see what really is in it independently of the store.
class RawDb {
public:
    explicit RawDb(const std::string& path, int flags = SQLITE_OPEN_READWRITE) {
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    bool ok() const { return db_ != nullptr; }
    bool Exec(const std::string& sql) {
        return db_ && sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == 0;
    }
    // Every row as texts; NULL reads as "NULL". A failing query yields one row holding the error.
    Rows Query(const std::string& sql) {
        Rows rows;
        sqlite3_stmt* statement = nullptr;
        if (!db_ || sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            return {{"error: " + std::string(db_ ? sqlite3_errmsg(db_) : "no connection")}};
        int stepped;
        while ((stepped = sqlite3_step(statement)) == SQLITE_ROW) {
            auto& row = rows.emplace_back();
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                row.push_back(text ? std::string(text, sqlite3_column_bytes(statement, i)) : "NULL");
            }
        }
        if (stepped != SQLITE_DONE) rows = {{"error: " + std::string(sqlite3_errmsg(db_))}};
        sqlite3_finalize(statement);
        return rows;
    }
    // The first column of the first row, or "" when there is none.
    std::string One(const std::string& sql) {
        const Rows rows = Query(sql);
        return rows.empty() || rows[0].empty() ? "" : rows[0][0];
    }

private:
    sqlite3* db_ = nullptr;
};

inline std::wstring Wide(const std::string& text) {
    return text::FromUtf8(text);
}

// A user data folder of its own ("<temp>/data/", ending with '/', its "db" folder not yet made) and the
// path of a model's file in it.
class StoreFolder {
public:
    StoreFolder() : folder_(Wide(dir_ / "data/")) { std::filesystem::create_directories(dir_ / "data"); }
    const std::wstring& folder() const { return folder_; }
    std::string File(const std::wstring& modelKey) const {
        return ConfigStore::DatabaseFileFor(folder_, modelKey);
    }
    std::string DbFolder() const { return dir_ / "data/db"; }
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
    std::wstring folder_;
};

// Every row of every table of the store, in row order: two equal dumps mean nothing changed.
inline Rows DumpTables(const std::string& path) {
    RawDb db(path, SQLITE_OPEN_READONLY);
    Rows all;
    for (const char* table : {"t_configdata", "t_profile_data", "t_key_macro_data", "t_macro_data",
                              "t_macrorecord", "t_light_data"}) {
        all.push_back({table});
        for (auto& row : db.Query(std::string("SELECT * FROM ") + table + " ORDER BY rowid"))
            all.push_back(row);
    }
    return all;
}

}  // namespace vantrel::test
