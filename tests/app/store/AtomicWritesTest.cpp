#include <gtest/gtest.h>

#include "StoreTestSupport.h"

namespace vantrel {
namespace {

using test::DumpTables;
using test::RawDb;
using test::StoreFolder;

// A model with some of everything, so that a write that goes wrong has something to damage.
void Populate(ConfigStore& store) {
    ASSERT_TRUE(store.CreateDefaultProfiles(L"P"));
    ASSERT_TRUE(store.SetActiveProfile(2));
    ASSERT_NE(store.SaveKeyAssignment({0, 1, 0, 4, 0, L"", 1, 5, 0, 0, L"old"}), 0);
    ASSERT_NE(store.AddLight({0, 1, L"a", 1, 10, 0, 0, 0, 0, 0, 0, 281, 1}), 0);
    ASSERT_NE(store.AddLight({0, 1, L"b", 2, 10, 0, 0, 0, 0, 0, 0, 282, 0}), 0);
    const int macro = store.AddMacroNamed(L"m");
    ASSERT_EQ(macro, 1);
    ASSERT_TRUE(store.AddMacroEvents(
        std::vector<MacroEventRecord>{{0, 1, 1, 0, 1, 1, L"old0"}, {0, 1, 1, 1, 2, 2, L"old1"}}));
}

std::vector<MacroEventRecord> Events(int count) {
    std::vector<MacroEventRecord> events;
    for (int i = 0; i < count; ++i) events.push_back({0, 1, 1, i, i, 10, L"new" + std::to_wstring(i)});
    return events;
}

// Each multi-step write meets a failure part-way (a trigger makes one statement fail as a full disk or
// a damaged page would): it reports failure and the file holds exactly what it held before.
TEST(AtomicWrites, AWriteThatFailsPartWayLeavesNothingOfItself) {
    const struct {
        const char* name;
        const char* trigger;
        std::function<bool(ConfigStore&)> write;  // true when the write reported success
        bool populated = true;
    } cases[] = {
        {"profile whose defaults fail", "BEFORE INSERT ON t_configdata WHEN NEW.key = 'dpi_count'",
         [](ConfigStore& s) { return s.AddProfile({.name = L"new"}) != 0; }},
        {"defaults of a profile", "BEFORE INSERT ON t_configdata WHEN NEW.key = 'doubleclick_time'",
         [](ConfigStore& s) { return s.InsertDefaultConfig(3); }},
        {"the five profiles of a new model", "BEFORE INSERT ON t_profile_data WHEN NEW.name = 'P 4'",
         [](ConfigStore& s) { return s.CreateDefaultProfiles(L"P"); }, false},
        {"the first active profile of a new model", "BEFORE UPDATE ON t_profile_data WHEN NEW.status = 1",
         [](ConfigStore& s) { return s.CreateDefaultProfiles(L"P"); }, false},
        {"active profile", "BEFORE UPDATE ON t_profile_data WHEN NEW.status = 1",
         [](ConfigStore& s) { return s.SetActiveProfile(4); }},
        {"active profile that does not exist", nullptr,
         [](ConfigStore& s) { return s.SetActiveProfile(42); }},
        {"value", "BEFORE UPDATE ON t_configdata",
         [](ConfigStore& s) { return s.SetConfigValue(1, L"dpi_count", L"2"); }},
        {"missing value", "BEFORE INSERT ON t_configdata",
         [](ConfigStore& s) { return s.SetConfigValue(1, L"new_key", L"2"); }},
        {"assignment whose insert fails", "BEFORE INSERT ON t_key_macro_data",
         [](ConfigStore& s) {
             return s.SaveKeyAssignment({0, 1, 0, 4, 0, L"", 1, 6, 0, 0, L"new"}) != 0;
         }},
        {"active light mode", "BEFORE UPDATE ON t_light_data WHEN NEW.status = 1",
         [](ConfigStore& s) { return s.SetActiveLightMode(1, 2); }},
        {"active light mode that does not exist", nullptr,
         [](ConfigStore& s) { return s.SetActiveLightMode(1, 7); }},
        {"macro whose events cannot go", "BEFORE DELETE ON t_macrorecord",
         [](ConfigStore& s) { return s.DeleteMacro(1); }},
        {"events replaced, the third fails", "BEFORE INSERT ON t_macrorecord WHEN NEW.record_index = 2",
         [](ConfigStore& s) { return s.ReplaceMacroEvents(1, Events(5)); }},
        {"events added, the last fails", "BEFORE INSERT ON t_macrorecord WHEN NEW.record_index = 4",
         [](ConfigStore& s) { return s.AddMacroEvents(Events(5)); }},
        {"single macro", "BEFORE INSERT ON t_macro_data",
         [](ConfigStore& s) { return s.AddMacroNamed(L"x") != 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFolder data;
        ConfigStore store;
        ASSERT_TRUE(store.OpenDatabase(data.folder(), L"M1"));
        if (c.populated) {
            ASSERT_NO_FATAL_FAILURE(Populate(store));
        }
        const std::string file = data.File(L"M1");
        if (c.trigger) {
            ASSERT_TRUE(RawDb(file).Exec(std::string("CREATE TRIGGER fail ") + c.trigger +
                                         " BEGIN SELECT RAISE(ABORT, 'injected'); END"));
        }
        const auto before = DumpTables(file);
        EXPECT_FALSE(c.write(store));
        EXPECT_EQ(DumpTables(file), before);
        if (c.trigger) {
            // Once the fault is gone the same write succeeds: the store went on working.
            ASSERT_TRUE(RawDb(file).Exec("DROP TRIGGER fail"));
            EXPECT_TRUE(c.write(store));
        }
    }
}

// A full disk (the file may not grow) in the middle of large writes: each fails whole, what was stored
// stays, small writes that need no new space still succeed, and the file stays sound.
TEST(AtomicWrites, AFullDiskFailsTheWriteAndKeepsEverythingElse) {
    StoreFolder data;
    ConfigStore store;
    ASSERT_TRUE(store.OpenDatabase(data.folder(), L"M1"));
    ASSERT_NO_FATAL_FAILURE(Populate(store));
    const std::string file = data.File(L"M1");
    const auto before = DumpTables(file);
    // Smaller than the file: SQLite keeps the file's size as the limit, so no page can be added.
    store.WithDatabase([](SQLiteDB& db) { return db.Execute("PRAGMA max_page_count = 1"); });

    const std::wstring huge(200000, L'Ж');
    EXPECT_FALSE(store.ReplaceMacroEvents(1, Events(3000)));
    EXPECT_FALSE(store.AddMacroEvents(Events(3000)));
    EXPECT_FALSE(store.SetConfigValue(1, L"version", huge));
    EXPECT_EQ(store.SaveKeyAssignment({0, 1, 0, 4, 0, huge, 1, 6, 0, 0, L""}), 0);
    EXPECT_EQ(store.AddProfile({.name = huge}), 0);
    EXPECT_EQ(DumpTables(file), before);

    EXPECT_TRUE(store.SetConfigValue(1, L"dpi_count", L"2"));
    std::vector<MacroEventRecord> events;
    ASSERT_EQ(store.ListMacroEvents(1, events), 2);
    EXPECT_EQ(events[1].text, L"old1");

    store.WithDatabase([](SQLiteDB& db) { return db.Execute("PRAGMA max_page_count = 1073741823"); });
    EXPECT_TRUE(store.ReplaceMacroEvents(1, Events(3000)));
    ASSERT_TRUE(store.CloseDatabase());
    EXPECT_EQ(RawDb(file).One("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(RawDb(file).One("SELECT count(*) FROM t_macrorecord"), "3000");
}

}  // namespace
}  // namespace vantrel
