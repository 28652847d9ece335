#pragma once

// Everything a store file holds, read through a connection of its own: two equal dumps mean nothing in
// the file changed, and the columns let a check look at one profile's rows.

#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

namespace vantrel::test {

struct DumpedTable {
    std::vector<std::string> columns;
    // Each value as its storage class letter and its bytes ("i5", "t5", "n"), so 5 and '5' differ.
    std::vector<std::vector<std::string>> rows;

    int Column(const std::string& name) const {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i] == name) return static_cast<int>(i);
        return -1;
    }
    bool operator==(const DumpedTable&) const = default;
};

// Every table (SQLite's own included) by name, its rows in rowid order. A file that cannot be read
// gives a single table named "error" holding the reason.
using StoreDump = std::map<std::string, DumpedTable>;

inline StoreDump DumpStore(const std::string& path) {
    StoreDump dump;
    sqlite3* db = nullptr;
    auto fail = [&](const std::string& what) {
        dump = {{"error", {{what + ": " + (db ? sqlite3_errmsg(db) : "no connection")}, {}}}};
    };
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        fail("open");
        sqlite3_close(db);
        return dump;
    }
    std::vector<std::string> tables;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1,
                           &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    for (const std::string& table : tables) {
        DumpedTable& out = dump[table];
        const std::string sql = "SELECT * FROM \"" + table + "\" ORDER BY rowid";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            fail(table);
            break;
        }
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            out.columns.push_back(sqlite3_column_name(statement, i));
        int stepped;
        while ((stepped = sqlite3_step(statement)) == SQLITE_ROW) {
            auto& row = out.rows.emplace_back();
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const int type = sqlite3_column_type(statement, i);
                const char* bytes = static_cast<const char*>(sqlite3_column_blob(statement, i));
                const std::string value = bytes ? std::string(bytes, sqlite3_column_bytes(statement, i)) : "";
                row.push_back(std::string(1, "?iftbn"[type <= 5 ? type : 0]) + value);
            }
        }
        sqlite3_finalize(statement);
        if (stepped != SQLITE_DONE) {
            fail(table);
            break;
        }
    }
    sqlite3_close(db);
    return dump;
}

}  // namespace vantrel::test
