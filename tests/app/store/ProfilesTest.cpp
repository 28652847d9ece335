/*
 * Tests profile handling on one model file. Creating the five default profiles is checked row by
 * row against the expected default keys, including when two threads create them at once. Config
 * values are written only to existing profiles, and only an existing profile becomes active. Texts
 * of any kind come back exactly, and with no database open every operation fails without side
 * effects. Each test opens M1 and reads the raw file through RawDb to confirm what the store
 * reports.
 */
#include <gtest/gtest.h>

#include <thread>

#include "StoreTestSupport.h"
#include "store/ConfigDefaults.h"

namespace vantrel {
namespace {

using test::RawDb;
using test::Rows;
using test::StoreFolder;

// Every key a profile starts with, and its text, in insertion order.
Rows ExpectedDefaults() {
    // The order matters: the test compares these rows with a query ordered by config_id, so a key
    // must sit where InsertDefaultConfig writes it.
    Rows rows = {{"version", "1.0.1"},        {"lightmode", "0"},     {"sleep_light", "2"},
                 {"move_closelight", "1"},    {"report_rate", "0"},   {"report_rate_wireless", "1"},
                 {"button_respondtime", "8"}, {"sensor_flag", "16"},  {"liftoff_height", "1"},
                 {"scroll_flag", "1"},        {"e-sports_flag", "1"}, {"leftbtn_lock", "1"},
                 {"dpi_flag", "6"},           {"dpi_index", "1"},     {"dpi_count", "4"}};
    // Ten DPI stages, of which only the first six carry a value.
    const char* dpi[] = {"800", "1600", "2400", "3200", "6400", "12800", "0", "0", "0", "0"};
    const char* rgb[] = {"255",      "65280",   "16711680", "65535",   "16711935",
                         "16777215", "2139135", "2139135",  "2139135", "2139135"};
    // These keys expand to dpi_group0_value through dpi_group9_value, and then the same ten with
    // _rgb.
    for (int i = 0; i < 10; ++i) rows.push_back({"dpi_group" + std::to_string(i) + "_value", dpi[i]});
    for (int i = 0; i < 10; ++i) rows.push_back({"dpi_group" + std::to_string(i) + "_rgb", rgb[i]});
    Rows rest = {{"mouse_speed", "10"},
                 {"mouse_sensitivity", "1"},
                 {"wheel_scrollflag", "0"},
                 {"wheel_scrolllines", "3"},
                 {"doubleclick_time", "550"}};
    rows.insert(rows.end(), rest.begin(), rest.end());
    const char* colors[] = {"8331093", "4114939",  "65280",    "16776960",
                            "255",     "14237951", "14237951", "16777215"};
    // Colour keys are numbered from 1, so this gives default_color1 through default_color8.
    for (int i = 0; i < 8; ++i) rows.push_back({"default_color" + std::to_string(i + 1), colors[i]});
    return rows;
}

class Profiles : public ::testing::Test {
protected:
    // Only the file is opened here; each test decides whether profiles exist.
    void SetUp() override { ASSERT_TRUE(store.OpenDatabase(data.folder(), L"M1")); }
    // The path of M1's file, which RawDb opens directly so the store's own reads are not the only
    // check.
    std::string File() const { return data.File(L"M1"); }

    StoreFolder data;
    ConfigStore store;
};

TEST_F(Profiles, ANewModelGetsFiveProfilesWithEveryDefaultAndTheFirstActive) {
    ASSERT_TRUE(store.CreateDefaultProfiles(L"Perfil"));
    // The stale entry shows that LoadProfiles replaces the vector's contents rather than
    // appending: otherwise profiles[0] would still be profile 7.
    std::vector<ProfileRecord> profiles = {{.profile = 7, .name = L"stale"}};
    ASSERT_EQ(store.LoadProfiles(profiles), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(profiles[i],
                  (ProfileRecord{i + 1, L"Perfil " + std::to_wstring(i + 1), L"", 0, i == 0 ? 1 : 0}));
        EXPECT_EQ(RawDb(File()).Query("SELECT key, value FROM t_configdata WHERE profile = " +
                                      std::to_string(i + 1) + " ORDER BY config_id"),
                  ExpectedDefaults());
    }
    EXPECT_EQ(store.GetActiveProfile(), 1);
    std::wstring value;
    // The config rows were made for every profile, so profile 3 also has dpi_group7_value, which
    // holds "0".
    EXPECT_TRUE(store.GetConfigValue(3, L"dpi_group7_value", value));
    EXPECT_EQ(value, L"0");

    // A model that has profiles keeps them.
    EXPECT_TRUE(store.CreateDefaultProfiles(L"Other"));
    // The second call succeeds but adds nothing when profiles already exist: there are still five.
    EXPECT_EQ(store.LoadProfiles(profiles), 5);
}

// The device worker and the window may both find the model without profiles at the same moment.
TEST_F(Profiles, TwoThreadsCreatingProfilesMakeFiveInAll) {
    std::thread other([this] { EXPECT_TRUE(store.CreateDefaultProfiles(L"A")); });
    EXPECT_TRUE(store.CreateDefaultProfiles(L"B"));
    other.join();
    std::vector<ProfileRecord> profiles;
    EXPECT_EQ(store.LoadProfiles(profiles), 5);
    // The count of config rows proves that neither thread added a second set of defaults.
    EXPECT_EQ(RawDb(File()).One("SELECT count(*) FROM t_configdata"), std::to_string(5 * kConfigKeyCount));
}

TEST_F(Profiles, ValuesAreWrittenWhereTheProfileExists) {
    ASSERT_TRUE(store.CreateDefaultProfiles(L"P"));
    // Removing one default row checks that a later write to that key makes the row again.
    ASSERT_TRUE(RawDb(File()).Exec("DELETE FROM t_configdata WHERE profile = 2 AND key = 'dpi_count'"));
    const struct {
        int profile;
        const wchar_t* key;
        const wchar_t* value;
        bool written;
    } cases[] = {
        {1, L"report_rate", L"3", true},
        {2, L"dpi_count", L"6", true},     // a key the profile lacked gets its row
        {2, L"new_key", L"x", true},       // any key
        {1, L"report_rate", L"", true},    // empty text is a value
        {9, L"report_rate", L"3", false},  // no such profile: nothing is made up
        {0, L"report_rate", L"3", false},
        {1, L"", L"3", false},
    };
    // Each case writes and then reads back. When nothing was written, the read still fails and
    // clears its output from "stale" to empty text.
    for (const auto& c : cases) {
        EXPECT_EQ(store.SetConfigValue(c.profile, c.key, c.value), c.written) << c.profile << " " << c.key;
        std::wstring read = L"stale";
        EXPECT_EQ(store.GetConfigValue(c.profile, c.key, read), c.written) << c.profile << " " << c.key;
        EXPECT_EQ(read, c.written ? c.value : L"");
    }
    RawDb db(File());
    // Exactly one row: the write made the deleted row again, and later writes would update that
    // row, not add another.
    EXPECT_EQ(db.One("SELECT count(*) FROM t_configdata WHERE profile = 2 AND key = 'dpi_count'"), "1");
    // The failed writes to profiles 9 and 0 left no rows behind.
    EXPECT_EQ(db.One("SELECT count(*) FROM t_configdata WHERE profile NOT IN (1, 2, 3, 4, 5)"), "0");
}

TEST_F(Profiles, OnlyAnExistingProfileBecomesActive) {
    ASSERT_TRUE(store.CreateDefaultProfiles(L"P"));
    EXPECT_TRUE(store.SetActiveProfile(3));
    EXPECT_EQ(store.GetActiveProfile(), 3);
    EXPECT_FALSE(store.SetActiveProfile(42));
    EXPECT_FALSE(store.SetActiveProfile(0));
    EXPECT_EQ(store.GetActiveProfile(), 3);
    // The statuses in profile order show that setting profile 3 cleared profile 1, and that the
    // failed calls for 42 and 0 changed nothing.
    EXPECT_EQ(RawDb(File()).One("SELECT group_concat(status, '') FROM t_profile_data"), "00100");

    // After an edit by hand nothing is active, which the caller sees as 0.
    ASSERT_TRUE(RawDb(File()).Exec("UPDATE t_profile_data SET status = 0"));
    // When no row has a set status, GetActiveProfile reports 0, not an error.
    EXPECT_EQ(store.GetActiveProfile(), 0);
}

// Texts in any script, with quotes and SQL in them, empty or very long, come back exactly.
TEST_F(Profiles, TextsComeBackExactly) {
    std::wstring longName;
    // Each of the 20000 turns adds four wchar_t, so the name is 80000 units long and mixes
    // Cyrillic, CJK and a character outside the Basic Multilingual Plane.
    for (int i = 0; i < 20000; ++i) longName += L"Ж名🎮e";
    const std::wstring texts[] = {
        L"Профиль 1",
        L"配置方案 2",
        L"🎮 Gaming \U0001F5B1",
        L"it's \"quoted\"",
        L"x'); DROP TABLE t_profile_data; --",
        L"",
        std::wstring(L"nul\0inside", 10),
        longName,
    };
    for (const auto& text : texts) {
        // No default profiles were created here, so the ids run from 1 to 8 in the order of the
        // texts; the long name gets profile 8.
        const int id = store.AddProfile({0, text, L"app " + text});
        ASSERT_NE(id, 0);
        std::vector<ProfileRecord> profiles;
        store.LoadProfiles(profiles);
        ASSERT_FALSE(profiles.empty());
        // A new profile comes last from LoadProfiles, with status 0.
        EXPECT_EQ(profiles.back(), (ProfileRecord{id, text, L"app " + text, 0, 0}));
        // Profiles made by AddProfile have no "version" row, so this also checks that a value is
        // written for any key of an existing profile.
        ASSERT_TRUE(store.SetConfigValue(id, L"version", text));
        std::wstring value;
        EXPECT_TRUE(store.GetConfigValue(id, L"version", value));
        EXPECT_EQ(value, text);
        // The size check catches text cut short at the embedded NUL, which an equality check on a
        // C string would miss.
        EXPECT_EQ(value.size(), text.size());
    }
    // Stored as UTF-8, so other readers of the file see the same text.
    EXPECT_EQ(RawDb(File()).One("SELECT name FROM t_profile_data WHERE profile = 1"), "Профиль 1");
    // SQLite's length() counts characters, and it matches the wchar_t count only because each
    // wchar_t here holds one code point.
    EXPECT_EQ(RawDb(File()).One("SELECT length(name) FROM t_profile_data WHERE profile = 8"),
              std::to_string(longName.size()));
}

// Without a database every operation fails the way its result says and nothing breaks.
TEST(ConfigStoreClosed, EveryOperationFailsHarmlessly) {
    ConfigStore store;
    std::wstring value = L"stale";
    std::vector<ProfileRecord> profiles = {{}};
    std::vector<KeyAssignmentRecord> keys = {{}};
    std::vector<LightRecord> lights = {{}};
    std::vector<MacroRecord> macros = {{}};
    std::vector<MacroEventRecord> events = {{}};
    KeyAssignmentRecord key;
    LightRecord light;
    MacroRecord macro;
    EXPECT_FALSE(store.IsDatabaseOpen());
    EXPECT_FALSE(store.CreateDatabase());  // no file was ever named
    // Closing with nothing open counts as success.
    EXPECT_TRUE(store.CloseDatabase());
    EXPECT_FALSE(store.GetConfigValue(1, L"report_rate", value));
    // A failed read also clears its output rather than leaving the old text.
    EXPECT_EQ(value, L"");
    EXPECT_FALSE(store.SetConfigValue(1, L"report_rate", L"1"));
    EXPECT_EQ(store.AddProfile({.name = L"P"}), 0);
    EXPECT_EQ(store.LoadProfiles(profiles), 0);
    // Each list call clears its output vector even while it fails; the check at the end covers
    // lights, macros and events.
    EXPECT_TRUE(profiles.empty());
    EXPECT_FALSE(store.CreateDefaultProfiles(L"P"));
    EXPECT_FALSE(store.SetActiveProfile(1));
    EXPECT_EQ(store.GetActiveProfile(), 0);
    EXPECT_FALSE(store.InsertDefaultConfig(1));
    EXPECT_EQ(store.SaveKeyAssignment({0, 1, 0, 3, 0, L"", 1, 2, 0, 0, L""}), 0);
    EXPECT_FALSE(store.GetKeyAssignment(1, 3, key));
    EXPECT_EQ(store.ListKeyAssignments(1, keys), 0);
    EXPECT_TRUE(keys.empty());
    EXPECT_FALSE(store.SetKeyMacroText(1, 3, L"x"));
    EXPECT_FALSE(store.DeleteKeyAssignments(1));
    EXPECT_EQ(store.CountLights(1), 0);
    EXPECT_EQ(store.AddLight({}), 0);
    EXPECT_FALSE(store.UpdateLight(1, 1, {}));
    EXPECT_FALSE(store.SetActiveLightMode(1, 1));
    EXPECT_EQ(store.GetActiveLightMode(1), 0);
    EXPECT_FALSE(store.GetLight(1, 1, light));
    EXPECT_EQ(store.ListLights(1, lights), 0);
    EXPECT_EQ(store.AddMacroNamed(L"m"), 0);
    EXPECT_EQ(store.AddMacro({}), 0);
    EXPECT_FALSE(store.RenameMacro(1, L"m"));
    EXPECT_FALSE(store.UpdateMacro({.macroId = 1}));
    EXPECT_FALSE(store.DeleteMacro(1));
    EXPECT_FALSE(store.GetMacro(1, macro));
    EXPECT_EQ(store.ListMacros(macros), 0);
    EXPECT_EQ(store.AddMacroEvent({}), 0);
    EXPECT_FALSE(store.AddMacroEvents(events));
    EXPECT_FALSE(store.ReplaceMacroEvents(1, events));
    EXPECT_EQ(store.ListMacroEvents(1, events), 0);
    EXPECT_FALSE(store.DeleteMacroEvents(1));
    EXPECT_TRUE(lights.empty() && macros.empty() && events.empty());
}

}  // namespace
}  // namespace vantrel
