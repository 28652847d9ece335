/*
 * Checks the store's per-table operations on a fresh file for model M1 that already holds the
 * default profiles. Each test works through the fixture's ConfigStore and then checks the outcome
 * through the store's own readers or through a separate RawDb connection to the same file. Key
 * assignments, light modes, macros and macro events are covered in turn.
 */
#include <gtest/gtest.h>

#include "StoreTestSupport.h"

namespace vantrel {
namespace {

using test::RawDb;
using test::StoreFolder;

// Every test gets its own temporary data folder, with model M1 opened and default profiles named
// "P" created. An ASSERT failing in SetUp stops the test before its body runs. Because data is
// declared before store, the store is destroyed before the folder.
class Tables : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.OpenDatabase(data.folder(), L"M1"));
        ASSERT_TRUE(store.CreateDefaultProfiles(L"P"));
    }
    // The path of M1's file, so that a RawDb can look at the rows beside the store's own
    // connection.
    std::string File() const { return data.File(L"M1"); }

    StoreFolder data;
    ConfigStore store;
};

KeyAssignmentRecord Assignment(int profile, int keyCode, int value, int value2, std::wstring text = L"") {
    return {0, profile, 0, keyCode, 7, L"layout", 3, value, value2, 9, std::move(text)};
}

// A second save for profile 1, button 4 returns a new id, and the file still holds one row, so the
// save replaces the button's row rather than adding one.
TEST_F(Tables, ASavedAssignmentReplacesTheButtonsRow) {
    const int first = store.SaveKeyAssignment(Assignment(1, 4, 1, 0, L"Ctrl+C"));
    ASSERT_NE(first, 0);
    const int second = store.SaveKeyAssignment(Assignment(1, 4, 0, 2, L"Макрос 🎮"));
    ASSERT_NE(second, 0);
    EXPECT_NE(second, first);
    KeyAssignmentRecord read;
    ASSERT_TRUE(store.GetKeyAssignment(1, 4, read));
    EXPECT_EQ(read, (KeyAssignmentRecord{second, 1, 0, 4, 7, L"layout", 3, 0, 2, 9, L"Макрос 🎮"}));
    EXPECT_EQ(RawDb(File()).One("SELECT count(*) FROM t_key_macro_data"), "1");

    // Both values 0 is the button's default: the row goes and the result is 0.
    EXPECT_EQ(store.SaveKeyAssignment(Assignment(1, 4, 0, 0)), 0);
    read = {};
    EXPECT_FALSE(store.GetKeyAssignment(1, 4, read));
    EXPECT_EQ(read, KeyAssignmentRecord{});
}

// Profile 1 gets buttons 1 and 2 on layer 0 and button 3 on layer 1, and profile 2 gets button 1.
// Only the layer-0 rows of the asked profile may be listed or read.
TEST_F(Tables, AssignmentsAreReadOnLayerZeroAndPerProfile) {
    ASSERT_NE(store.SaveKeyAssignment(Assignment(1, 1, 1, 0)), 0);
    ASSERT_NE(store.SaveKeyAssignment(Assignment(1, 2, 1, 0)), 0);
    ASSERT_NE(store.SaveKeyAssignment(Assignment(2, 1, 1, 0)), 0);
    KeyAssignmentRecord onLayerOne = Assignment(1, 3, 1, 0);
    onLayerOne.layer = 1;
    ASSERT_NE(store.SaveKeyAssignment(onLayerOne), 0);

    std::vector<KeyAssignmentRecord> keys;
    // Two rows, ordered by key code: profile 2's button 1 and the layer-1 button 3 are left out.
    ASSERT_EQ(store.ListKeyAssignments(1, keys), 2);
    EXPECT_EQ(keys[0].keyCode, 1);
    EXPECT_EQ(keys[1].keyCode, 2);
    KeyAssignmentRecord read;
    EXPECT_FALSE(store.GetKeyAssignment(1, 3, read));

    EXPECT_TRUE(store.SetKeyMacroText(1, 2, L"renamed"));
    ASSERT_TRUE(store.GetKeyAssignment(1, 2, read));
    EXPECT_EQ(read.macroText, L"renamed");
    // Renaming fails when the profile has no row for the button.
    EXPECT_FALSE(store.SetKeyMacroText(1, 9, L"no such button"));

    EXPECT_TRUE(store.DeleteKeyAssignments(1));
    EXPECT_EQ(store.ListKeyAssignments(1, keys), 0);
    EXPECT_EQ(store.ListKeyAssignments(2, keys), 1);
    EXPECT_TRUE(store.DeleteKeyAssignments(1));  // nothing left to delete is no failure
}

// The record is built positionally: id 0, the profile, the name "mode N", mode N, fixed settings,
// reserved 280 + N, and the given status. With status 1 on only one record, each profile has
// exactly one active mode.
LightRecord Light(int profile, int mode, int status) {
    return {0,          profile, L"mode " + std::to_wstring(mode), mode, 100, 3, 1, 0, 2, 0xFF00, 5,
            280 + mode, status};
}

// Profile 1 gets modes 1 to 3 with mode 1 active, and profile 2 gets mode 2 active. Activating
// mode 3 must clear the others, since the three statuses sum to 1 afterwards. An unknown mode 9
// fails and leaves mode 3 active, and profile 2 is unaffected.
TEST_F(Tables, OneLightModeIsActiveAtATime) {
    EXPECT_EQ(store.CountLights(1), 0);
    EXPECT_EQ(store.GetActiveLightMode(1), 0);
    for (int mode = 1; mode <= 3; ++mode) ASSERT_NE(store.AddLight(Light(1, mode, mode == 1)), 0);
    ASSERT_NE(store.AddLight(Light(2, 2, 1)), 0);
    EXPECT_EQ(store.CountLights(1), 3);

    EXPECT_TRUE(store.SetActiveLightMode(1, 3));
    EXPECT_EQ(store.GetActiveLightMode(1), 3);
    EXPECT_FALSE(store.SetActiveLightMode(1, 9));
    EXPECT_EQ(store.GetActiveLightMode(1), 3);
    EXPECT_EQ(store.GetActiveLightMode(2), 2);
    std::vector<LightRecord> lights;
    ASSERT_EQ(store.ListLights(1, lights), 3);
    EXPECT_EQ(lights[0].status + lights[1].status + lights[2].status, 1);

    // An update changes the settings, not the name or the status.
    LightRecord changed = {99, 99, L"ignored", 99, 1, 2, 3, 4, 5, 6, 7, 8, 0};
    EXPECT_TRUE(store.UpdateLight(1, 3, changed));
    LightRecord read;
    ASSERT_TRUE(store.GetLight(1, 3, read));
    EXPECT_EQ(read, (LightRecord{lights[2].lightId, 1, L"mode 3", 3, 1, 2, 3, 4, 5, 6, 7, 8, 1}));
    EXPECT_FALSE(store.UpdateLight(1, 9, changed));
    EXPECT_FALSE(store.GetLight(1, 9, read));
}

// A macro added by name alone reads back with 0, 1, 1, 0 in its four play and delay fields. Rename
// and update change an existing macro and report false for id 999.
TEST_F(Tables, MacrosAndTheirEvents) {
    const int named = store.AddMacroNamed(L"自定义1");
    ASSERT_NE(named, 0);
    MacroRecord macro;
    ASSERT_TRUE(store.GetMacro(named, macro));
    EXPECT_EQ(macro, (MacroRecord{named, L"自定义1", 0, 1, 1, 0}));

    const int other = store.AddMacro({0, L"Custom 2", 2, 5, 0, 30});
    ASSERT_NE(other, 0);
    EXPECT_TRUE(store.RenameMacro(other, L"Макрос"));
    EXPECT_TRUE(store.UpdateMacro({named, L"fast", 1, 3, 2, 10}));
    EXPECT_FALSE(store.RenameMacro(999, L"none"));
    EXPECT_FALSE(store.UpdateMacro({999, L"none"}));
    std::vector<MacroRecord> macros;
    // Macros are listed in the order they were added: named before other.
    ASSERT_EQ(store.ListMacros(macros), 2);
    EXPECT_EQ(macros[0], (MacroRecord{named, L"fast", 1, 3, 2, 10}));
    EXPECT_EQ(macros[1], (MacroRecord{other, L"Макрос", 2, 5, 0, 30}));

    // Events come back in index order whatever the order they were saved in.
    const std::vector<MacroEventRecord> events = {
        {0, named, 1, 2, 65, 10, L"A"}, {0, named, 1, 0, 66, 20, L"B"}, {0, named, 2, 1, 67, 30, L"键"}};
    // The three events carry index 2, 0 and 1, so they come back as B (0), 键 (1), A (2), joined as
    // "B键A".
    ASSERT_TRUE(store.AddMacroEvents(events));
    const int single = store.AddMacroEvent({0, other, 4, 0, 1, 5, L"x"});
    ASSERT_NE(single, 0);
    std::vector<MacroEventRecord> read;
    ASSERT_EQ(store.ListMacroEvents(named, read), 3);
    EXPECT_EQ(read[0].text + read[1].text + read[2].text, L"B键A");
    EXPECT_EQ(read[2], (MacroEventRecord{read[2].recordId, named, 1, 2, 65, 10, L"A"}));

    // Replacing stores every event under the macro it replaces.
    ASSERT_TRUE(store.ReplaceMacroEvents(named, std::vector<MacroEventRecord>{{0, 777, 3, 0, 1, 1, L"new"}}));
    ASSERT_EQ(store.ListMacroEvents(named, read), 1);
    EXPECT_EQ(read[0].text, L"new");
    EXPECT_EQ(read[0].macroId, named);
    // An empty list counts as success.
    EXPECT_TRUE(store.AddMacroEvents({}));

    EXPECT_TRUE(store.DeleteMacro(named));
    EXPECT_FALSE(store.GetMacro(named, macro));
    EXPECT_EQ(store.ListMacroEvents(named, read), 0);
    EXPECT_EQ(store.ListMacroEvents(other, read), 1);
    EXPECT_TRUE(store.DeleteMacroEvents(other));
    EXPECT_EQ(store.ListMacroEvents(other, read), 0);
}

}  // namespace
}  // namespace vantrel
