#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

#include "StoreTestSupport.h"

namespace vantrel {
namespace {

using test::DumpTables;
using test::RawDb;
using test::StoreFolder;

// A statement left unfinished keeps SQLite from closing the connection. The switch must then fail as a
// whole: the old model stays open and gets the writes, and the new file is not even made.
TEST(ModelSwitch, ACloseThatFailsKeepsTheOldModel) {
    StoreFolder data;
    ConfigStore store;
    ASSERT_TRUE(store.OpenDatabase(data.folder(), L"A"));
    ASSERT_TRUE(store.CreateDefaultProfiles(L"P"));
    SQLiteStatement pending;
    ASSERT_EQ(
        store.WithDatabase([&](SQLiteDB& db) { return db.Prepare(pending, "SELECT * FROM t_profile_data"); }),
        SQLITE_OK);

    EXPECT_FALSE(store.SwitchModel(data.folder(), L"B"));
    EXPECT_FALSE(store.OpenDatabase(data.folder(), L"B"));
    EXPECT_FALSE(store.CloseDatabase());
    EXPECT_TRUE(store.IsDatabaseOpen());
    EXPECT_EQ(store.DatabaseFile(), data.File(L"A"));
    EXPECT_TRUE(store.SetConfigValue(1, L"report_rate", L"5"));
    EXPECT_EQ(RawDb(data.File(L"A"))
                  .One("SELECT value FROM t_configdata WHERE profile = 1 AND key = 'report_rate'"),
              "5");
    EXPECT_FALSE(std::filesystem::exists(data.File(L"B")));

    pending.Finalize();
    EXPECT_TRUE(store.SwitchModel(data.folder(), L"B"));
    EXPECT_EQ(store.DatabaseFile(), data.File(L"B"));
}

// After a switch to a file that cannot be used no model is open: a write meant for the new model must
// not land in the old one.
TEST(ModelSwitch, ASwitchToAnUnusableFileLeavesNoModelOpen) {
    StoreFolder data;
    ConfigStore store;
    ASSERT_TRUE(store.OpenDatabase(data.folder(), L"A"));
    ASSERT_TRUE(store.CreateDefaultProfiles(L"P"));
    test::WriteFile(data.File(L"B"), "not a database");
    const auto before = DumpTables(data.File(L"A"));

    EXPECT_FALSE(store.SwitchModel(data.folder(), L"B"));
    EXPECT_FALSE(store.IsDatabaseOpen());
    EXPECT_FALSE(store.SetConfigValue(1, L"report_rate", L"5"));
    EXPECT_EQ(DumpTables(data.File(L"A")), before);
    EXPECT_TRUE(store.SwitchModel(data.folder(), L"A"));
}

// The device worker writes and the window reads while the model is switched back and forth, as when the
// device list is refreshed. Every operation sees one model or the other, never none, and every write
// lands in exactly one of the two files.
TEST(ModelSwitch, ReadsAndWritesFromTwoThreadsGoOnWhileTheModelIsSwitched) {
    StoreFolder data;
    ConfigStore store;
    for (const wchar_t* model : {L"A", L"B"}) {
        ASSERT_TRUE(store.SwitchModel(data.folder(), model));
        ASSERT_TRUE(store.CreateDefaultProfiles(L"P"));
    }
    constexpr int kMinSwitches = 30;
    constexpr int kMinWrites = 200;
    std::atomic<int> switches = 0;
    std::atomic<int> failures = 0;
    std::atomic<bool> writing = true;
    int written = 0;

    std::thread writer([&] {
        while (written < kMinWrites || switches < kMinSwitches) {
            ++written;
            if (!store.SetConfigValue(1, L"dpi_group9_value", std::to_wstring(written))) ++failures;
            if (store.AddMacroNamed(L"w" + std::to_wstring(written)) == 0) ++failures;
            if (store.SaveKeyAssignment({.profile = 3, .keyCode = 1, .macroValue = written}) == 0) ++failures;
            if (!store.DeleteKeyAssignments(3)) ++failures;
        }
        writing = false;
    });
    std::thread reader([&] {
        while (writing) {
            std::wstring value;
            if (!store.GetConfigValue(2, L"report_rate", value) || value != L"0") ++failures;
            std::vector<ProfileRecord> profiles;
            if (store.LoadProfiles(profiles) != 5) ++failures;
        }
    });
    while (writing) {
        if (!store.SwitchModel(data.folder(), switches % 2 ? L"A" : L"B")) ++failures;
        ++switches;
    }
    writer.join();
    reader.join();
    ASSERT_TRUE(store.CloseDatabase());
    EXPECT_EQ(failures, 0);

    std::multiset<std::string> names;
    int last = 0;
    for (const wchar_t* model : {L"A", L"B"}) {
        RawDb db(data.File(model));
        for (const auto& row : db.Query("SELECT name FROM t_macro_data")) names.insert(row[0]);
        last = std::max(last, std::stoi(db.One("SELECT value FROM t_configdata WHERE profile = 1 AND "
                                               "key = 'dpi_group9_value'")));
    }
    std::multiset<std::string> expected;
    for (int i = 1; i <= written; ++i) expected.insert(std::string("w").append(std::to_string(i)));
    EXPECT_EQ(names, expected);
    EXPECT_EQ(last, written);
}

}  // namespace
}  // namespace vantrel
