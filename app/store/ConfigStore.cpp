/*
 * Owns the one SQLite connection per mouse model: it derives the model's file path, opens an
 * existing file or creates a new one with the full schema, and reports unusable files on standard
 * error. Every public entry takes lock_ and then calls a Locked helper, so OpenLocked and
 * CreateDatabaseLocked assume the lock is held and must not take it again. path_ is set at each
 * open attempt, even a failed one, and CreateDatabase later reuses it. The schema is created in
 * one transaction, and an existing but empty file gets the same schema.
 */
#include "store/ConfigStore.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "text/Utf8.h"

namespace vantrel {

namespace {

// Without SQLITE_OPEN_CREATE an existing file is opened but a missing one is never made; FULLMUTEX
// also serialises use of the connection inside SQLite itself.
constexpr int kOpenExisting = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
constexpr int kOpenOrCreate = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;

constexpr std::string_view kDatabaseFolder = "db/";
constexpr std::string_view kDatabaseSuffix = "_datav1.db";

// Files of this format are shared with earlier versions of the program: the tables, columns and indexes
// stay exactly these, in this order.
constexpr std::array<const char*, 17> kSchema = {
    "CREATE TABLE IF NOT EXISTS t_configdata (config_id INTEGER PRIMARY KEY AUTOINCREMENT, profile INTEGER, "
    "key TEXT, value TEXT)",
    "CREATE TABLE IF NOT EXISTS t_profile_data (profile INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, "
    "status INTEGER, app TEXT, type INTEGER)",
    "CREATE INDEX IF NOT EXISTS profileindex ON t_profile_data(profile)",
    "CREATE TABLE IF NOT EXISTS t_key_macro_data (key_id INTEGER PRIMARY KEY AUTOINCREMENT, profile INTEGER, "
    "fn_layer INTEGER, key_code INTEGER, layout_value INTEGER, layout_desc TEXT, macro_type INTEGER, "
    "macro_value INTEGER, macro_value2 INTEGER, macro_value3 INTEGER, macro_desc TEXT)",
    "CREATE INDEX IF NOT EXISTS keyindex ON t_key_macro_data(key_id)",
    "CREATE TABLE IF NOT EXISTS t_key_otherdata (macro_value INTEGER PRIMARY KEY AUTOINCREMENT, "
    "macro_desc TEXT, param TEXT, type INTEGER)",
    "CREATE INDEX IF NOT EXISTS otheridindex ON t_key_otherdata(macro_value)",
    "CREATE TABLE IF NOT EXISTS t_macro_data (macro_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, "
    "play_type INTEGER, play_times INTEGER, delay_type INTEGER, delay_time INTEGER)",
    "CREATE INDEX IF NOT EXISTS macroidindex ON t_macro_data(macro_id)",
    "CREATE TABLE IF NOT EXISTS t_macrorecord (record_id INTEGER PRIMARY KEY AUTOINCREMENT, macro_id "
    "INTEGER, "
    "type INTEGER, record_index INTEGER, desc TEXT, value INTEGER, delay_time INTEGER)",
    "CREATE INDEX IF NOT EXISTS macrorecordindex ON t_macrorecord(record_id)",
    "CREATE TABLE IF NOT EXISTS t_light_data (light_id INTEGER PRIMARY KEY AUTOINCREMENT, profile INTEGER, "
    "name TEXT, mode INTEGER, brightness INTEGER, speed INTEGER, direction INTEGER, colorful INTEGER, "
    "colorindex INTEGER, color_value INTEGER, config_func INTEGER, reserved INTEGER, status INTEGER)",
    "CREATE INDEX IF NOT EXISTS lightindex ON t_light_data(light_id)",
    "CREATE TABLE IF NOT EXISTS t_key_light_data (keylight_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, light_id INTEGER, key_code INTEGER, key_rgb INTEGER)",
    "CREATE INDEX IF NOT EXISTS keylightindex ON t_key_light_data(keylight_id)",
    "CREATE TABLE IF NOT EXISTS t_ledlayer_data (led_id INTEGER PRIMARY KEY AUTOINCREMENT, profile INTEGER, "
    "type INTEGER, name TEXT, frame_size INTEGER, file_dir TEXT, first_file TEXT, delay_time INTEGER)",
    "CREATE TABLE IF NOT EXISTS t_ledframe_data (frame_id INTEGER PRIMARY KEY AUTOINCREMENT, led_id INTEGER, "
    "name TEXT, delay_time INTEGER, frame_index INTEGER, file_name TEXT)",
};

// The only output channel for opening problems; each message carries the program prefix and ends
// with a newline.
void Complain(const std::string& text) {
    std::fprintf(stderr, "vantrel: %s\n", text.c_str());
}

bool FileMayExist(const std::string& path) {
    struct stat info {};
    // Anything but a clear "no such file" (a folder that cannot be searched, say) must not lead to a
    // create over whatever is there.
    return ::stat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// Makes only the last folder of the path, with owner-only permission 0700, so its parent must
// already exist. For "/data/db/m_datav1.db" it makes "/data/db". A path without '/' or whose only
// '/' is the first character needs no folder and succeeds, and a folder that already exists counts
// as success.
bool EnsureFolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return true;
    const std::string folder = path.substr(0, slash);
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// An existing database without a single table is what a creation that never finished leaves behind.
bool HasNoSchema(SQLiteDB& db) {
    SQLiteStatement count;
    return db.Prepare(count, "SELECT count(*) FROM sqlite_master") == SQLITE_OK &&
           count.Step() == SQLITE_ROW && count.ColumnInt(0) == 0;
}

}  // namespace

// Takes the lock so the close waits for any operation still running on another thread.
ConfigStore::~ConfigStore() {
    std::lock_guard lock(lock_);
    db_.Close();
}

// Example: folder "/data" and key "M1/x" give "/data/db/M1_x_datav1.db".
std::string ConfigStore::DatabaseFileFor(std::wstring_view folder, std::wstring_view modelKey) {
    if (folder.empty()) return {};
    std::string path = text::PathToBytes(folder);
    if (path.back() != '/') path += '/';
    // Replacing bytes after the conversion catches every '/' and null, since UTF-8 never uses
    // those byte values inside a multi-byte character.
    std::string key = ToUtf8(modelKey);
    for (auto& c : key) {
        if (c == '/' || c == '\0') c = '_';
    }
    path += kDatabaseFolder;
    path += key;
    path += kDatabaseSuffix;
    return path;
}

bool ConfigStore::OpenDatabase(std::wstring_view folder, std::wstring_view modelKey) {
    // The path is built before taking the lock, as building it touches no member.
    std::string path = DatabaseFileFor(folder, modelKey);
    std::lock_guard lock(lock_);
    // The same file already open keeps its connection instead of being closed and reopened.
    if (db_.IsOpen() && path == path_) return true;
    // A failed close returns here with the old connection still open and path_ unchanged.
    if (!db_.Close()) return false;
    return OpenLocked(std::move(path));
}

bool ConfigStore::CreateDatabase() {
    std::lock_guard lock(lock_);
    return CreateDatabaseLocked();
}

bool ConfigStore::CloseDatabase() {
    std::lock_guard lock(lock_);
    return db_.Close();
}

bool ConfigStore::SwitchModel(std::wstring_view folder, std::wstring_view modelKey) {
    std::string path = DatabaseFileFor(folder, modelKey);
    std::lock_guard lock(lock_);
    // Unlike OpenDatabase this reopens even the same file, and a failed open afterwards leaves db_
    // closed.
    if (!db_.Close()) return false;
    return OpenLocked(std::move(path));
}

bool ConfigStore::IsDatabaseOpen() const {
    std::lock_guard lock(lock_);
    return db_.IsOpen();
}

bool ConfigStore::IsDatabaseReadOnly() const {
    std::lock_guard lock(lock_);
    return db_.IsReadOnly();
}

std::string ConfigStore::DatabaseFile() const {
    std::lock_guard lock(lock_);
    return path_;
}

// Stores the path first, so DatabaseFile and a later CreateDatabase see it even when the open
// below fails.
bool ConfigStore::OpenLocked(std::string path) {
    path_ = std::move(path);
    if (path_.empty()) return false;
    // A file that may exist is opened without create and gets the schema only when it has none;
    // otherwise the folder is made and the file created.
    const bool existed = FileMayExist(path_);
    bool opened = false;
    std::string reason;
    if (existed) {
        opened = db_.Open(path_.c_str(), kOpenExisting) && (!HasNoSchema(db_) || CreateSchema());
    } else if (!EnsureFolderOf(path_)) {
        // errno is read right after the failing mkdir, before another call can change it.
        reason = std::string("its folder cannot be made: ") + std::strerror(errno);
    } else {
        opened = CreateDatabaseLocked();
    }
    if (!opened) {
        // A failure inside SQLite leaves reason empty, so the connection's own message is used.
        if (reason.empty()) reason = db_.LastError();
        Complain("the settings database \"" + path_ + "\" cannot be used (" + reason + ")" +
                 (existed ? "; the file is left as it is" : "") + "; this model's settings will not be kept");
        // Closing on every failure keeps db_ open only for a file that opened and has a schema.
        db_.Close();
        return false;
    }
    // A read-only file still counts as opened: reads work and only writes fail.
    if (db_.IsReadOnly()) {
        Complain("the settings database \"" + path_ + "\" cannot be written; changes to this model's " +
                 "settings will not be kept");
    }
    return true;
}

bool ConfigStore::CreateDatabaseLocked() {
    // An open connection means there is nothing to create, so its schema is never run a second
    // time here.
    if (db_.IsOpen()) return true;
    // An empty path_ means no open was tried yet or there is no user data folder.
    if (path_.empty() || !EnsureFolderOf(path_)) return false;
    if (!db_.Open(path_.c_str(), kOpenOrCreate)) return false;
    // A schema failure closes the new file again, so db_ never stays open without tables; a file
    // left empty is what OpenLocked later treats as an unfinished creation and completes.
    if (!CreateSchema()) {
        db_.Close();
        return false;
    }
    return true;
}

// All statements in one transaction, so a crash or a full disk never leaves half a schema behind.
bool ConfigStore::CreateSchema() {
    SQLiteAutoTransaction transaction(&db_);
    if (!transaction.IsActive()) return false;
    for (const char* statement : kSchema) {
        if (db_.Execute(statement) != SQLITE_OK) return false;
    }
    return transaction.Commit();
}

std::string ConfigStore::ToUtf8(std::wstring_view text) {
    return text::ToUtf8(text);
}

std::wstring ConfigStore::FromUtf8(std::string_view text) {
    return text::FromUtf8(text);
}

// A function-local static is built once even when threads race on first use, and its destructor,
// which closes the database, runs at program exit.
ConfigStore& GetConfigStore() {
    static ConfigStore store;
    return store;
}

}  // namespace vantrel
