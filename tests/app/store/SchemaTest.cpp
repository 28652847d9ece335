#include <gtest/gtest.h>

#include "StoreTestSupport.h"

namespace vantrel {
namespace {

using test::RawDb;
using test::Rows;
using test::StoreFolder;

struct ExpectedTable {
    const char* name;
    std::vector<std::pair<std::string, std::string>> columns;  // name, type; the first is the key
    const char* index;                                         // on the first column, or null
};

// The format earlier versions of the program read and write; files must stay exchangeable with them.
const std::vector<ExpectedTable>& ExpectedSchema() {
    static const std::vector<ExpectedTable> tables = {
        {"t_configdata",
         {{"config_id", "INTEGER"}, {"profile", "INTEGER"}, {"key", "TEXT"}, {"value", "TEXT"}},
         nullptr},
        {"t_profile_data",
         {{"profile", "INTEGER"},
          {"name", "TEXT"},
          {"status", "INTEGER"},
          {"app", "TEXT"},
          {"type", "INTEGER"}},
         "profileindex"},
        {"t_key_macro_data",
         {{"key_id", "INTEGER"},
          {"profile", "INTEGER"},
          {"fn_layer", "INTEGER"},
          {"key_code", "INTEGER"},
          {"layout_value", "INTEGER"},
          {"layout_desc", "TEXT"},
          {"macro_type", "INTEGER"},
          {"macro_value", "INTEGER"},
          {"macro_value2", "INTEGER"},
          {"macro_value3", "INTEGER"},
          {"macro_desc", "TEXT"}},
         "keyindex"},
        {"t_key_otherdata",
         {{"macro_value", "INTEGER"}, {"macro_desc", "TEXT"}, {"param", "TEXT"}, {"type", "INTEGER"}},
         "otheridindex"},
        {"t_macro_data",
         {{"macro_id", "INTEGER"},
          {"name", "TEXT"},
          {"play_type", "INTEGER"},
          {"play_times", "INTEGER"},
          {"delay_type", "INTEGER"},
          {"delay_time", "INTEGER"}},
         "macroidindex"},
        {"t_macrorecord",
         {{"record_id", "INTEGER"},
          {"macro_id", "INTEGER"},
          {"type", "INTEGER"},
          {"record_index", "INTEGER"},
          {"desc", "TEXT"},
          {"value", "INTEGER"},
          {"delay_time", "INTEGER"}},
         "macrorecordindex"},
        {"t_light_data",
         {{"light_id", "INTEGER"},
          {"profile", "INTEGER"},
          {"name", "TEXT"},
          {"mode", "INTEGER"},
          {"brightness", "INTEGER"},
          {"speed", "INTEGER"},
          {"direction", "INTEGER"},
          {"colorful", "INTEGER"},
          {"colorindex", "INTEGER"},
          {"color_value", "INTEGER"},
          {"config_func", "INTEGER"},
          {"reserved", "INTEGER"},
          {"status", "INTEGER"}},
         "lightindex"},
        {"t_key_light_data",
         {{"keylight_id", "INTEGER"},
          {"profile", "INTEGER"},
          {"light_id", "INTEGER"},
          {"key_code", "INTEGER"},
          {"key_rgb", "INTEGER"}},
         "keylightindex"},
        {"t_ledlayer_data",
         {{"led_id", "INTEGER"},
          {"profile", "INTEGER"},
          {"type", "INTEGER"},
          {"name", "TEXT"},
          {"frame_size", "INTEGER"},
          {"file_dir", "TEXT"},
          {"first_file", "TEXT"},
          {"delay_time", "INTEGER"}},
         nullptr},
        {"t_ledframe_data",
         {{"frame_id", "INTEGER"},
          {"led_id", "INTEGER"},
          {"name", "TEXT"},
          {"delay_time", "INTEGER"},
          {"frame_index", "INTEGER"},
          {"file_name", "TEXT"}},
         nullptr},
    };
    return tables;
}

TEST(Schema, ANewFileHoldsExactlyTheSeventeenObjectsInOrder) {
    StoreFolder data;
    {
        ConfigStore store;
        ASSERT_TRUE(store.OpenDatabase(data.folder(), L"M1"));  // its "db" folder is made as well
        // Write-ahead logging with synchronous=NORMAL: a crash or power loss cannot damage the file.
        const int synchronous = store.WithDatabase([](SQLiteDB& db) {
            SQLiteStatement pragma;
            db.Prepare(pragma, "PRAGMA synchronous");
            return pragma.Step() == SQLITE_ROW ? pragma.ColumnInt(0) : -1;
        });
        EXPECT_EQ(synchronous, 1);
    }
    RawDb db(data.File(L"M1"));
    Rows expectedObjects;
    for (const auto& table : ExpectedSchema()) {
        expectedObjects.push_back({"table", table.name, table.name});
        if (table.index) expectedObjects.push_back({"index", table.index, table.name});
    }
    EXPECT_EQ(db.Query("SELECT type, name, tbl_name FROM sqlite_master WHERE name != 'sqlite_sequence' "
                       "ORDER BY rowid"),
              expectedObjects);

    for (const auto& table : ExpectedSchema()) {
        Rows columns;
        for (std::size_t i = 0; i < table.columns.size(); ++i)
            columns.push_back({table.columns[i].first, table.columns[i].second, i == 0 ? "1" : "0"});
        EXPECT_EQ(db.Query(std::string("SELECT name, type, pk FROM pragma_table_info('") + table.name + "')"),
                  columns)
            << table.name;
        const std::string sql =
            db.One(std::string("SELECT sql FROM sqlite_master WHERE name = '") + table.name + "'");
        EXPECT_NE(sql.find(table.columns[0].first + " INTEGER PRIMARY KEY AUTOINCREMENT"), std::string::npos)
            << sql;
        if (table.index) {
            EXPECT_EQ(db.Query(std::string("SELECT name FROM pragma_index_info('") + table.index + "')"),
                      Rows{{table.columns[0].first}});
        }
    }
    EXPECT_EQ(db.One("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(db.One("PRAGMA integrity_check"), "ok");
}

// Existing files are used as they are: whatever their schema lacks stays missing, and what they hold
// (here a file written with the old journal and rows put in by hand, as an earlier version would
// leave it, with one column fewer in the lighting table) reads as it is.
TEST(Schema, AnExistingFileIsUsedAsItIs) {
    StoreFolder data;
    std::filesystem::create_directories(data.DbFolder());
    {
        RawDb old(data.File(L"M1"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        ASSERT_TRUE(old.Exec(
            "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;"
            "CREATE TABLE IF NOT EXISTS t_configdata (config_id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "profile INTEGER, key TEXT, value TEXT);"
            "CREATE TABLE IF NOT EXISTS t_profile_data (profile INTEGER PRIMARY KEY AUTOINCREMENT, name "
            "TEXT, "
            "status INTEGER, app TEXT, type INTEGER);"
            "CREATE TABLE IF NOT EXISTS t_light_data (light_id INTEGER PRIMARY KEY AUTOINCREMENT, profile "
            "INTEGER, name TEXT, mode INTEGER, brightness INTEGER, speed INTEGER, direction INTEGER, "
            "colorful "
            "INTEGER, colorindex INTEGER, color_value INTEGER, config_func INTEGER, reserved INTEGER);"
            "INSERT INTO t_profile_data(name, status, app, type) VALUES ('Профиль 1', 1, '', 0);"
            "INSERT INTO t_configdata(profile, key, value) VALUES (1, 'report_rate', '3');"
            "INSERT INTO t_light_data(profile, name, mode, brightness, reserved) VALUES (1, 'wave', 2, 70, "
            "281);"));
    }
    ConfigStore store;
    ASSERT_TRUE(store.OpenDatabase(data.folder(), L"M1"));
    EXPECT_FALSE(store.IsDatabaseReadOnly());
    std::vector<ProfileRecord> profiles;
    ASSERT_EQ(store.LoadProfiles(profiles), 1);
    EXPECT_EQ(profiles[0], (ProfileRecord{1, L"Профиль 1", L"", 0, 1}));
    std::wstring value;
    EXPECT_TRUE(store.GetConfigValue(1, L"report_rate", value));
    EXPECT_EQ(value, L"3");
    LightRecord light;
    ASSERT_TRUE(store.GetLight(1, 2, light));
    EXPECT_EQ(light.brightness, 70);
    EXPECT_EQ(light.reserved, 281);
    EXPECT_EQ(light.status, 0);  // the column this file does not have
    // Writes keep working, the key the old file lacks included; the missing tables stay missing.
    EXPECT_TRUE(store.SetConfigValue(1, L"dpi_count", L"5"));
    EXPECT_EQ(store.AddMacroNamed(L"m"), 0);
    ASSERT_TRUE(store.CloseDatabase());

    RawDb db(data.File(L"M1"));
    EXPECT_EQ(db.One("SELECT value FROM t_configdata WHERE profile = 1 AND key = 'dpi_count'"), "5");
    EXPECT_EQ(db.One("SELECT count(*) FROM sqlite_master WHERE name = 't_macro_data'"), "0");
    EXPECT_EQ(db.One("PRAGMA integrity_check"), "ok");
}

TEST(Schema, ASecondOpenDoesNotRunTheSchemaAgain) {
    StoreFolder data;
    {
        ConfigStore store;
        ASSERT_TRUE(store.OpenDatabase(data.folder(), L"M1"));
    }
    ASSERT_TRUE(RawDb(data.File(L"M1")).Exec("DROP INDEX lightindex; DROP TABLE t_ledframe_data;"));
    ConfigStore store;
    ASSERT_TRUE(store.OpenDatabase(data.folder(), L"M1"));
    ASSERT_TRUE(store.CloseDatabase());
    RawDb db(data.File(L"M1"));
    EXPECT_EQ(db.One("SELECT count(*) FROM sqlite_master WHERE name IN ('lightindex', 't_ledframe_data')"),
              "0");
}

// A file with no table at all is what a creation cut short leaves (SQLite creates the file before the
// first table); it gets its schema instead of staying unusable for good.
TEST(Schema, AnEmptyFileGetsTheSchema) {
    StoreFolder data;
    test::WriteFile(data.File(L"M1"), "");
    ConfigStore store;
    ASSERT_TRUE(store.OpenDatabase(data.folder(), L"M1"));
    EXPECT_TRUE(store.CreateDefaultProfiles(L"Profile"));
    EXPECT_EQ(store.GetActiveProfile(), 1);
}

// Opening the model that is open keeps its connection (a temporary table lives as long as it does);
// opening another one closes it and really opens the other file.
TEST(Schema, OpeningAgainKeepsTheConnectionOnlyForTheSameFile) {
    StoreFolder data;
    ConfigStore store;
    ASSERT_TRUE(store.OpenDatabase(data.folder(), L"M1"));
    auto execute = [&store](const char* sql) {
        return store.WithDatabase([sql](SQLiteDB& db) { return db.Execute(sql); });
    };
    ASSERT_EQ(execute("CREATE TEMP TABLE marker(x)"), SQLITE_OK);
    ASSERT_TRUE(store.OpenDatabase(data.folder(), L"M1"));
    EXPECT_EQ(execute("SELECT * FROM marker"), SQLITE_OK);

    ASSERT_TRUE(store.OpenDatabase(data.folder(), L"M2"));
    EXPECT_EQ(store.DatabaseFile(), data.File(L"M2"));
    EXPECT_NE(execute("SELECT * FROM marker"), SQLITE_OK);
    ASSERT_TRUE(store.CreateDefaultProfiles(L"P"));
    EXPECT_EQ(RawDb(data.File(L"M2")).One("SELECT count(*) FROM t_profile_data"), "5");
    EXPECT_EQ(RawDb(data.File(L"M1")).One("SELECT count(*) FROM t_profile_data"), "0");
}

}  // namespace
}  // namespace vantrel
