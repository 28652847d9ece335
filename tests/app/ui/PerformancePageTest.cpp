#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "orv/CheckButton.h"
#include "orv/DPIControl.h"
#include "orv/MComboBox.h"
#include "orv/MSlider.h"
#include "orv/MText.h"
#include "orv/NumberEdit.h"
#include "orv/ReporteCtrl.h"
#include "shell/PointerValues.h"
#include "support/PagesFixture.h"
#include "ui/ControlIds.h"

namespace vantrel {
namespace {

using namespace Orv;

// Control ids of the page; each array holds a radio group's three buttons in order, so kLiftoff[2]
// stores "2".
constexpr unsigned kLiftoff[3] = {195, 196, 197};
constexpr unsigned kAngleSnapping = 201;
constexpr unsigned kPowerSaving = 203;
constexpr unsigned kGameMode[3] = {208, 209, 210};
constexpr unsigned kSleep = 217;
constexpr unsigned kFactoryReset = 220;
constexpr unsigned kLightMode = 223;
constexpr unsigned kSpeed = 228;
constexpr unsigned kSpeedValue = 231;
constexpr unsigned kPrecision = 232;
constexpr unsigned kWheelLines = 234;
constexpr unsigned kWheelEdit = 237;
constexpr unsigned kScreenMode = 238;
constexpr unsigned kLinesMode = 239;
constexpr unsigned kDoubleClick = 241;
constexpr unsigned kDoubleClickValue = 244;

// The performance command as a fresh profile sends it (report rate code 0 goes as 125 Hz).
sim::PerformanceSettings Performance(std::uint8_t sleep = 2, std::uint8_t esports = 1,
                                     std::uint8_t liftoff = 1, std::uint8_t rate = 1) {
    // Every parameter defaults to what a fresh profile sends, so a case names only the fields its
    // change moves: Performance(20) differs only in sleepLight.
    sim::PerformanceSettings settings;
    settings.reportRate = {rate, rate, rate};
    settings.responseTime = 8;
    settings.sleepLight = sleep;
    settings.esportsMode = esports;
    settings.liftoff = liftoff;
    return settings;
}

PointerSettingValues Unusual() {
    // Every field differs from what the page shows at start, so a value that reaches the controls
    // or the store can be seen.
    return PointerSettingValues{4, false, WheelScrolling{WheelMode::Lines, 7}, 830};
}

class PerformancePageTest : public test::PagesFixture {
public:
    // Writes under the profile that is active now.
    void Store(std::wstring_view key, std::wstring_view value) {
        store().SetConfigValue(Profile(), key, value);
    }
    // The lighting page makes the rows of a model with lighting; these tests want a profile without.
    void DropLightingRows() {
        store().WithDatabase([](SQLiteDB& db) { return db.Execute("DELETE FROM t_light_data"); });
    }
    void Click(unsigned id) {
        // A check box is toggled, and a radio button is always set to 1, since a click cannot
        // clear it; any other control is only notified.
        if (auto* box = Get<CheckButtonBase>(id))
            box->SetCheck(box->GetCheck() && !Get<CRadioButton>(id) ? 0 : 1);
        Notify(id);
    }
    void Select(unsigned id, long data) {
        auto* combo = Get<MComboBox>(id);
        // Selects by item data and then sends the new index as wParam, as the combo box itself
        // would.
        combo->SelectData(data);
        Notify(id, NOTIFY_CLICK, WParam(combo->GetCurSel()));
    }
    // Moves a pointer slider as the keyboard does (no release follows).
    void Slide(unsigned id, int value) {
        Get<MSlider>(id)->SetProgress(value);
        // Only the position notification is sent, so the page applies the value at once.
        Notify(id, NOTIFY_POSITION, WParam(value));
    }
    CString Title(unsigned id) { return Get<MControlFont>(id)->GetTitle(); }
    // Waits for the worker and takes what it applied to the desktop since the last call.
    std::vector<PointerSettingChanges> Applied() {
        Settle();
        std::vector<PointerSettingChanges> applied;
        applied.swap(pointer.applied);
        return applied;
    }
};

// ---- Each control of the mouse's settings: the store, then the mouse ----

struct Change {
    const char* name;
    std::function<void(PerformancePageTest&)> act;
    const wchar_t* key;
    const wchar_t* stored;
    sim::PerformanceSettings performance;
};

// Prints the case's name in gtest messages.
void PrintTo(const Change& change, std::ostream* out) {
    *out << change.name;
}

class PerformancePageChangeTest : public PerformancePageTest, public ::testing::WithParamInterface<Change> {};

TEST_P(PerformancePageChangeTest, IsStoredForTheActiveProfileAndSent) {
    const Change& change = GetParam();
    change.act(*this);
    Settle();
    EXPECT_EQ(Stored(change.key), change.stored);
    EXPECT_EQ(standIn->State().performance, change.performance);
}

INSTANTIATE_TEST_SUITE_P(Controls, PerformancePageChangeTest,
                         ::testing::Values(Change{"LiftoffThird", [](auto& t) { t.Click(kLiftoff[2]); },
                                                  L"liftoff_height", L"2", Performance(2, 1, 2)},
                                           Change{"LiftoffFirst", [](auto& t) { t.Click(kLiftoff[0]); },
                                                  L"liftoff_height", L"0", Performance(2, 1, 0)},
                                           // The options are the program's own: the command goes out as it
                                           // was, and a bit without a box (16 in a fresh profile) stays.
                                           Change{"SensorOption", [](auto& t) { t.Click(kAngleSnapping); },
                                                  L"sensor_flag", L"18", Performance()},
                                           Change{"GameModeExtreme", [](auto& t) { t.Click(kGameMode[2]); },
                                                  L"e-sports_flag", L"2", Performance(2, 2)},
                                           Change{"GameModeStandard", [](auto& t) { t.Click(kGameMode[0]); },
                                                  L"e-sports_flag", L"0", Performance(2, 0)},
                                           Change{"SleepTenMinutes", [](auto& t) { t.Select(kSleep, 20); },
                                                  L"sleep_light", L"20", Performance(20)},
                                           Change{"SleepNever", [](auto& t) { t.Select(kSleep, 0); },
                                                  L"sleep_light", L"0", Performance(0)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PerformancePageTest, TheSleepItemsReadAsNumbersWithTheirUnits) {
    auto* sleep = Get<MComboBox>(kSleep);
    // Items are found by their data: 20 reads "10 min" and 1 reads "30 s".
    EXPECT_EQ(sleep->GetItemText(sleep->FindData(20)), L"10 min");
    EXPECT_EQ(sleep->GetItemText(sleep->FindData(1)), L"30 s");
}

// ---- The light mode ----

TEST_F(PerformancePageTest, TheLightModeHasItsOwnKeyAndBecomesTheActiveLightingRow) {
    // Without lighting rows the choice is kept under its own key; the sleep time is not touched.
    DropLightingRows();
    // Without lighting rows the choice goes to light_mode only; sleep_light keeps the fresh 2.
    Select(kLightMode, 3);
    Settle();
    EXPECT_EQ(Stored(L"light_mode"), L"3");
    EXPECT_EQ(Stored(L"sleep_light"), L"2");

    // Adds rows for modes 0 to 6, with mode 1 active, so that choosing 4 must move the active row.
    for (int mode = 0; mode < 7; ++mode) {
        LightRecord light;
        light.profile = Profile();
        light.mode = mode;
        light.status = mode == 1 ? 1 : 0;
        ASSERT_NE(store().AddLight(light), 0);
    }
    Select(kLightMode, 4);
    Settle();
    EXPECT_EQ(Stored(L"light_mode"), L"4");
    EXPECT_EQ(store().GetActiveLightMode(Profile()), 4);
    EXPECT_EQ(standIn->State().light.mode, 4);
    EXPECT_EQ(Stored(L"sleep_light"), L"2");
}

TEST_F(PerformancePageTest, ALoadShowsTheActiveLightingModeElseTheStoredOneElseStatic) {
    DropLightingRows();
    auto* light = Get<MComboBox>(kLightMode);
    window->RefreshPage(DevicePage::DpiPerformance);
    // With no rows and no stored key, the default 1 is shown.
    EXPECT_EQ(light->GetCurData(), 1);

    Store(L"light_mode", L"2");
    window->RefreshPage(DevicePage::DpiPerformance);
    EXPECT_EQ(light->GetCurData(), 2);

    LightRecord row;
    row.profile = Profile();
    row.mode = 4;
    row.status = 1;
    // An active row outranks the stored light_mode of 2.
    ASSERT_NE(store().AddLight(row), 0);
    window->RefreshPage(DevicePage::DpiPerformance);
    EXPECT_EQ(light->GetCurData(), 4);
    Settle();
}

// ---- Power saving while at 1000 Hz ----

TEST_F(PerformancePageTest, AnOptionChangedAt1000HzKeepsTheProfilesPowerSavingChoice) {
    // Report rate 4 disables power saving and shows it unchecked. Clicking angle snapping still
    // stores 6, so the bit of 4 that the store held is kept.
    Store(L"sensor_flag", L"4");
    Store(L"report_rate", L"4");
    window->RefreshPage(DevicePage::DpiPerformance);
    EXPECT_FALSE(Get<CCheckButton>(kPowerSaving)->IsEnabled());
    EXPECT_EQ(Get<CCheckButton>(kPowerSaving)->GetCheck(), 0);
    Click(kAngleSnapping);
    Settle();
    EXPECT_EQ(Stored(L"sensor_flag"), L"6");
}

// ---- The factory reset ----

TEST_F(PerformancePageTest, TheFactoryResetActsOnlyOnAYes) {
    pointer.current = Unusual();
    // Replies 2 and 0 both decline: the mouse gets no reset and the desktop keeps its values.
    for (int declined : {2, 0}) {
        answer = declined;
        Notify(kFactoryReset);
        Settle();
        EXPECT_EQ(standIn->State().resets, 0);
        EXPECT_EQ(pointer.current, Unusual());
    }
    answer = 1;
    Notify(kFactoryReset);
    Settle();
    EXPECT_EQ(asked.back(), (Question{571, 570, 4}));
    EXPECT_EQ(standIn->State().resets, 1);
    // A yes resets the mouse once and sets the desktop's pointer to default values.
    EXPECT_EQ(pointer.current, PointerSettingValues{});
}

// ---- The desktop pointer ----

TEST_F(PerformancePageTest, TheDesktopsValuesAreOnlyShown) {
    // Drains the changes made at start, so the final check sees only what showing the values
    // caused.
    Applied();
    pointer.current = Unusual();
    window->Performance().ShowDesktopPointer();
    // The speed slider starts at 0, so speed 4 sits at position 3.
    EXPECT_EQ(Get<MSlider>(kSpeed)->GetProgress(), 3);
    EXPECT_EQ(Title(kSpeedValue), L"4");
    EXPECT_EQ(Get<CCheckButton>(kPrecision)->GetCheck(), 0);
    EXPECT_EQ(Get<NumberEdit2>(kWheelEdit)->GetEditText(), L"7");
    // In these tests, slider position p shows 900 − 70·p ms: 1 is 830, 2 is 760, 9 is 270 and 10
    // is 200.
    EXPECT_EQ(Get<MSlider>(kDoubleClick)->GetProgress(), 1);
    EXPECT_EQ(Title(kDoubleClickValue), L"830");
    EXPECT_TRUE(Applied().empty());
    // Showing the desktop's values stores nothing: the profile keeps 10 and 550.
    EXPECT_EQ(Stored(kMouseSpeedKey), L"10");
    EXPECT_EQ(Stored(kDoubleClickTimeKey), L"550");
}

TEST_F(PerformancePageTest, AProfileLoadShowsItsValuesAndAppliesAllFiveInOneTask) {
    Applied();
    Store(kMouseSpeedKey, L"15");
    Store(kMouseSensitivityKey, L"0");
    Store(kWheelScrollFlagKey, L"1");
    Store(kWheelScrollLinesKey, L"6");
    Store(kDoubleClickTimeKey, L"270");
    window->RefreshPage(DevicePage::DpiPerformance);
    const PointerSettingValues expected{15, false, WheelScrolling{WheelMode::Lines, 6}, 270};
    // One refresh gives one change that carries all five values.
    EXPECT_EQ(Applied(), (std::vector<PointerSettingChanges>{{15, false, expected.wheel, 270}}));
    EXPECT_EQ(pointer.current, expected);
    EXPECT_EQ(Title(kSpeedValue), L"15");
    EXPECT_EQ(Get<MSlider>(kWheelLines)->GetProgress(), 6);
    EXPECT_EQ(Get<MSlider>(kDoubleClick)->GetProgress(), 9);
}

TEST_F(PerformancePageTest, AProfileTheStoreCannotGiveChangesNothingOnTheDesktop) {
    Applied();
    pointer.current = Unusual();
    // With the database closed, the profile cannot be read, and the checks show nothing applied
    // and the desktop unchanged.
    ASSERT_TRUE(store().CloseDatabase());
    window->RefreshPage(DevicePage::DpiPerformance);
    EXPECT_TRUE(Applied().empty());
    EXPECT_EQ(pointer.current, Unusual());
    EXPECT_EQ(Title(kSpeedValue), L"4");
}

// A desktop with values of its own when the program starts.
class PointerAtStartTest : public PerformancePageTest {
public:
    // The constructor runs before SetUp, so the desktop already has these values when the fixture
    // starts the program.
    PointerAtStartTest() { pointer.current = Unusual(); }
};

TEST_F(PointerAtStartTest, NewProfilesStartWithTheDesktopsValuesAndLaterStartsStoreNothing) {
    const PointerProfileTexts desktop = ProfileTextsFromPointerValues(Unusual());
    // Each of profiles 1 to 5 has the desktop's values as the texts the store keeps.
    for (int profile = 1; profile <= 5; ++profile) {
        PointerProfileTexts stored;
        store().GetConfigValue(profile, kMouseSpeedKey, stored.speed);
        store().GetConfigValue(profile, kMouseSensitivityKey, stored.sensitivity);
        store().GetConfigValue(profile, kWheelScrollFlagKey, stored.scrollFlag);
        store().GetConfigValue(profile, kWheelScrollLinesKey, stored.scrollLines);
        store().GetConfigValue(profile, kDoubleClickTimeKey, stored.doubleClick);
        EXPECT_EQ(stored, desktop) << profile;
    }
    // So the first load leaves the desktop as the user had it.
    EXPECT_EQ(pointer.current, Unusual());

    // A later start finds the profiles and stores nothing of the desktop's.
    Store(kMouseSpeedKey, L"7");
    // Starting over with profiles that already exist must leave the stored 7 in place.
    window->SetPointerSettings(&pointer);
    window->LoadProfileList();
    EXPECT_EQ(Stored(kMouseSpeedKey), L"7");
}

TEST_F(PerformancePageTest, TheSlidersCoverTheirWholeRanges) {
    auto* speed = Get<MSlider>(kSpeed);
    EXPECT_EQ(speed->GetMinimum(), 0);
    EXPECT_EQ(speed->GetMaximum(), 19);
    auto* lines = Get<MSlider>(kWheelLines);
    EXPECT_EQ(lines->GetMinimum(), 1);
    EXPECT_EQ(lines->GetMaximum(), 20);
    EXPECT_EQ(Get<MSlider>(kDoubleClick)->GetMaximum(), 10);

    Applied();
    // Position 19 stores speed 20, and double-click position 10 stores 200 ms.
    Slide(kSpeed, 19);
    Click(kLinesMode);
    Slide(kWheelLines, 20);
    Slide(kDoubleClick, 10);
    EXPECT_EQ(Stored(kMouseSpeedKey), L"20");
    EXPECT_EQ(Stored(kWheelScrollLinesKey), L"20");
    EXPECT_EQ(Stored(kDoubleClickTimeKey), L"200");
    EXPECT_EQ(Get<NumberEdit2>(kWheelEdit)->GetEditText(), L"20");
    const std::vector<PointerSettingChanges> applied = Applied();
    ASSERT_FALSE(applied.empty());
    // The first change is the speed slide and the last one is the double-click slide; each carries
    // only its own field.
    EXPECT_EQ(applied.front(), PointerSettingChanges{.speed = 20});
    EXPECT_EQ(applied.back(), PointerSettingChanges{.doubleClickMs = 200});
    EXPECT_EQ(pointer.current.wheel, (WheelScrolling{WheelMode::Lines, 20}));
}

TEST_F(PerformancePageTest, EachChangeAppliesExactlyItsOwnValueInOrder) {
    Applied();
    // Positions 4 and 7 apply speeds 5 and 8 as two separate changes, in order.
    Slide(kSpeed, 4);
    Slide(kSpeed, 7);
    Click(kPrecision);
    Slide(kDoubleClick, 2);
    EXPECT_EQ(Applied(),
              (std::vector<PointerSettingChanges>{
                  {.speed = 5}, {.speed = 8}, {.enhancedPrecision = false}, {.doubleClickMs = 760}}));
    // The precision click stores 0 and applies false.
    EXPECT_EQ(Stored(kMouseSensitivityKey), L"0");
    EXPECT_EQ(pointer.current, (PointerSettingValues{8, false, pointer.current.wheel, 760}));
}

TEST_F(PerformancePageTest, ADraggedSliderAppliesAtTheRelease) {
    Applied();
    auto* speed = Get<MSlider>(kSpeed);
    const CRect track = speed->GetTrackRect();
    const CPoint at(track.left + 1, (track.top + track.bottom) / 2);
    // A press on the track moves the slider to position 0, which stores speed 1 at once but
    // applies nothing until the release.
    speed->OnControlLButtonDown(0, at);
    EXPECT_TRUE(Applied().empty());
    EXPECT_EQ(Stored(kMouseSpeedKey), L"1");
    speed->OnControlLButtonUp(0, at);
    EXPECT_EQ(Applied(), (std::vector<PointerSettingChanges>{{.speed = 1}}));
}

TEST_F(PerformancePageTest, TheWheelModeSwitchesBetweenScreensAndThreeLines) {
    Click(kLinesMode);
    Applied();
    // Screen mode stores 0 for both keys and disables the edit, while the applied change carries 3
    // lines.
    Click(kScreenMode);
    EXPECT_EQ(Stored(kWheelScrollFlagKey), L"0");
    EXPECT_EQ(Stored(kWheelScrollLinesKey), L"0");
    EXPECT_EQ(Get<NumberEdit2>(kWheelEdit)->GetEditText(), L"0");
    EXPECT_FALSE(Get<NumberEdit2>(kWheelEdit)->IsEnabled());
    EXPECT_EQ(Applied(),
              (std::vector<PointerSettingChanges>{{.wheel = WheelScrolling{WheelMode::Screen, 3}}}));

    // Back to line mode: 3 lines are stored, the edit is enabled again, and 3 lines are applied.
    Click(kLinesMode);
    EXPECT_EQ(Stored(kWheelScrollFlagKey), L"1");
    EXPECT_EQ(Stored(kWheelScrollLinesKey), L"3");
    EXPECT_TRUE(Get<NumberEdit2>(kWheelEdit)->IsEnabled());
    EXPECT_EQ(Applied(),
              (std::vector<PointerSettingChanges>{{.wheel = WheelScrolling{WheelMode::Lines, 3}}}));
}

TEST_F(PerformancePageTest, TypedWheelLinesTakeEffectWhenTheEditEndsClamped) {
    Click(kLinesMode);
    Applied();
    const struct {
        const wchar_t* typed;
        int lines;
    } cases[] = {{L"35", 20}, {L"0", 1}, {L"", 1}, {L"7", 7}};
    auto* edit = Get<NumberEdit2>(kWheelEdit);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
        edit->SetEditText(c.typed);
        // A change alone applies nothing; only the end of the edit does.
        Notify(kWheelEdit, NOTIFY_EDIT_CHANGED);
        EXPECT_TRUE(Applied().empty());
        Notify(kWheelEdit, NOTIFY_EDIT_END);
        EXPECT_EQ(edit->GetEditText(), std::to_wstring(c.lines));
        EXPECT_EQ(Get<MSlider>(kWheelLines)->GetProgress(), c.lines);
        EXPECT_EQ(Stored(kWheelScrollLinesKey), std::to_wstring(c.lines));
        EXPECT_EQ(Applied(),
                  (std::vector<PointerSettingChanges>{{.wheel = WheelScrolling{WheelMode::Lines, c.lines}}}));
    }
}

// ---- Another profile ----

TEST_F(PerformancePageTest, ChoosingAnotherProfileShowsAndSendsItsValuesOnBothPages) {
    std::vector<ProfileRecord> profiles;
    ASSERT_GE(store().LoadProfiles(profiles), 2);
    const int other = profiles[1].profile;
    ASSERT_NE(other, Profile());
    // Values that differ from what the first profile shows, for both pages, so each check below
    // sees that the other profile's value arrived.
    const std::pair<const wchar_t*, const wchar_t*> values[] = {
        {L"dpi_index", L"3"},         {L"dpi_group3_value", L"4000"}, {L"report_rate", L"3"},
        {L"liftoff_height", L"2"},    {L"e-sports_flag", L"0"},       {L"sleep_light", L"20"},
        {L"mouse_speed", L"15"},      {L"mouse_sensitivity", L"0"},   {L"wheel_scrollflag", L"1"},
        {L"wheel_scrolllines", L"6"}, {L"doubleclick_time", L"270"}};
    for (const auto& [key, value] : values) store().SetConfigValue(other, key, value);
    Applied();

    Get<MComboBox>(ids::kProfileSelector)->SelectData(other);
    Notify(ids::kProfileSelector);
    Settle();

    ASSERT_EQ(Profile(), other);
    auto* stages = Get<DPIControl>(97);
    // The selected stage shows the 4000 stored for it.
    EXPECT_EQ(stages->GetSelectItem(), 3);
    EXPECT_EQ(stages->GetDPIValue(3), 4000);
    auto* rates = Get<ReporteCtrl>(106);
    EXPECT_EQ(rates->GetItemKeyValue(rates->GetSelectItem()), 3);
    EXPECT_EQ(Get<CRadioButton>(kLiftoff[2])->GetCheck(), 1);
    EXPECT_EQ(Get<CRadioButton>(kGameMode[0])->GetCheck(), 1);
    EXPECT_EQ(Get<MComboBox>(kSleep)->GetCurData(), 20);
    EXPECT_EQ(Title(kSpeedValue), L"15");
    // The mouse gets the whole DPI table with stage index 3, and a performance command built from
    // sleep 20, esports 0, liftoff 2 and rate 3.
    EXPECT_EQ(standIn->State().dpi, (sim::DpiTable{6, 3, {800, 1600, 2400, 4000, 6400, 12800, 0}}));
    EXPECT_EQ(standIn->State().performance, Performance(20, 0, 2, 3));
    const std::vector<PointerSettingChanges> applied = Applied();
    ASSERT_FALSE(applied.empty());
    // The last pointer change carries all five of the other profile's values.
    EXPECT_EQ(applied.back(), (PointerSettingChanges{15, false, WheelScrolling{WheelMode::Lines, 6}, 270}));
}

}  // namespace
}  // namespace vantrel
