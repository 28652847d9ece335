/*
 * Tests that ApplyProfileChanges applies a profile's values, key assignments, active light mode
 * and light rows as one unit: either all of them land, or a failing call leaves every table as it
 * was. Each test starts from the fixture's model M1, with five default profiles, light rows for
 * profile 1 and one stored key assignment.
 */
#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "store/ConfigDefaults.h"

namespace vantrel {
namespace {

using test::DumpTables;
using test::StoreFolder;

class Changes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.OpenDatabase(data.folder(), L"M1"));
        ASSERT_TRUE(store.CreateDefaultProfiles(L"P"));
        // The last test expects profile 1 to hold seven light rows after this call.
        ASSERT_TRUE(store.AddLights(DefaultLightRows(1, {L"a", L"b", L"c"}), 0));
        // A key assignment named "old", there to show that a change's key list replaces what the
        // profile held.
        ASSERT_NE(store.SaveKeyAssignment({0, 1, 0, 4, 0, L"", 1, 2, 0, 0, L"old"}), 0);
    }

    StoreFolder data;
    ConfigStore store;
};

TEST_F(Changes, AllChangesLandTogether) {
    ProfileChanges changes;
    changes.values = {{L"report_rate", L"3"}, {L"new_key", L"x"}};
    // Only one key comes back below, with keyCode 6. The stored record takes profile 1 and layer 0
    // from the call, not the 9 and 5 written here.
    changes.keys = std::vector<KeyAssignmentRecord>{{0, 9, 5, 6, 1, L"l", 2, 7, 0, 0, L"new"},
                                                    {0, 0, 0, 8, 0, L"", 2, 0, 0, 0, L"default"}};
    changes.activeLightMode = 2;
    LightRecord light;
    light.mode = 2;
    light.colorValue = 77;
    // Light rows are found again by mode (GetLight(1, 2) and GetLight(1, 6)), so each row here
    // names its mode.
    changes.lights = {light, LightRecord{.mode = 6}};
    changes.lights[1].brightness = 9;
    ASSERT_TRUE(store.ApplyProfileChanges(1, changes));
    std::wstring value;
    EXPECT_TRUE(store.GetConfigValue(1, L"report_rate", value) && value == L"3");
    EXPECT_TRUE(store.GetConfigValue(1, L"new_key", value) && value == L"x");
    std::vector<KeyAssignmentRecord> keys;
    ASSERT_EQ(store.ListKeyAssignments(1, keys), 1);
    EXPECT_EQ(keys[0].keyCode, 6);
    EXPECT_EQ(keys[0].profile, 1);
    EXPECT_EQ(keys[0].layer, 0);
    EXPECT_EQ(store.GetActiveLightMode(1), 2);
    ASSERT_TRUE(store.GetLight(1, 2, light));
    EXPECT_EQ(light.colorValue, 77);
    ASSERT_TRUE(store.GetLight(1, 6, light));
    EXPECT_EQ(light.brightness, 9);
}

TEST_F(Changes, AFailureChangesNothing) {
    const auto before = DumpTables(data.File(L"M1"));
    ProfileChanges changes;
    // An empty key list would clear profile 1's assignment, so the table dump below also proves
    // that no part of the change was applied.
    changes.keys = std::vector<KeyAssignmentRecord>{};
    changes.activeLightMode = 3;
    // The empty key fails the whole call, although report_rate, the key list and the light mode
    // come before it or are valid.
    changes.values = {{L"report_rate", L"3"}, {L"", L"empty key fails"}};
    EXPECT_FALSE(store.ApplyProfileChanges(1, changes));
    changes.values.pop_back();
    // With the bad value gone, profile 42 still fails because it does not exist.
    EXPECT_FALSE(store.ApplyProfileChanges(42, changes));
    EXPECT_EQ(DumpTables(data.File(L"M1")), before);
}

// Mode 12 has no light row, so the call succeeds but keeps mode 0, and it makes no new row.
TEST_F(Changes, AnActiveModeWithoutARowKeepsTheOldOne) {
    ProfileChanges changes;
    changes.activeLightMode = 12;
    ASSERT_TRUE(store.ApplyProfileChanges(1, changes));
    EXPECT_EQ(store.GetActiveLightMode(1), 0);
    EXPECT_EQ(store.CountLights(1), 7);
}

// The third call differs from the first only in the two macros already stored, so the last
// argument bounds the number of macros. A call over that bound returns 0 and leaves the tables
// untouched.
TEST_F(Changes, AMacroWithEventsIsAddedWholeWithinTheLimit) {
    const std::vector<MacroEventRecord> events{{0, 0, 2, 0, 65, 0, L"A"}, {0, 0, 3, 1, 65, 5, L"A"}};
    const int id = store.AddMacroWithEvents({0, L"m", 0, 1, 1, 0}, events, 2);
    ASSERT_NE(id, 0);
    std::vector<MacroEventRecord> stored;
    EXPECT_EQ(store.ListMacroEvents(id, stored), 2);
    EXPECT_NE(store.AddMacroWithEvents({0, L"n", 0, 1, 1, 0}, {}, 2), 0);
    const auto before = DumpTables(data.File(L"M1"));
    EXPECT_EQ(store.AddMacroWithEvents({0, L"o", 0, 1, 1, 0}, events, 2), 0);
    EXPECT_EQ(DumpTables(data.File(L"M1")), before);
}

}  // namespace
}  // namespace vantrel
