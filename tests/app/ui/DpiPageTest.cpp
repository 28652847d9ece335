/*
 * Drives the DPI and performance page through its controls and checks each change twice: in the
 * store for the active profile, and in the state the standIn mouse holds afterwards. DpiPageTest,
 * built on PagesFixture, names the page's controls by id and wraps the slider and the report-rate
 * list. DpiPageChangeTest runs one Change per control through a single parameterised test. The
 * other tests cover the slider's 50-DPI steps and range, loading stored values, the two reset
 * confirmations, power saving at 1000 Hz, and reports that come from the mouse itself.
 */
#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "orv/CheckButton.h"
#include "orv/DPIControl.h"
#include "orv/DPISlider.h"
#include "orv/MComboBox.h"
#include "orv/ReporteCtrl.h"
#include "support/PagesFixture.h"
#include "ui/WindowBridge.h"

namespace vantrel {
namespace {

using namespace Orv;

// Ids of the page's controls. kCount is the stage-count selector, which a load shows fixed at six
// and disabled.
constexpr unsigned kResetStages = 96;
constexpr unsigned kStages = 97;
constexpr unsigned kSlider = 98;
constexpr unsigned kApply = 99;
constexpr unsigned kCount = 101;
constexpr unsigned kResetRate = 105;
constexpr unsigned kRates = 106;
constexpr unsigned kPowerSaving = 203;

using Values = std::array<std::uint16_t, sim::kDpiStages>;
// A fresh profile's DPI value for each stage. The trailing 0 fills the slot beyond the six stages
// the page shows.
constexpr Values kDefaultValues = {800, 1600, 2400, 3200, 6400, 12800, 0};

// The table the mouse must hold after a change: six stages, the given active stage and the given
// values. Table(1) is the table a confirmed reset sends.
sim::DpiTable Table(int active, Values values = kDefaultValues) {
    return sim::DpiTable{6, std::uint8_t(active), values};
}

// The performance command as a fresh profile sends it, with the given report rate code.
sim::PerformanceSettings Performance(std::uint8_t rate) {
    // Only the report rate differs between the expected commands. The other fields are the fixed
    // values a fresh profile sends, so any change to those defaults must be made here too.
    sim::PerformanceSettings settings;
    settings.reportRate = {rate, rate, rate};
    settings.responseTime = 8;
    settings.sleepLight = 2;
    settings.esportsMode = 1;
    settings.liftoff = 1;
    return settings;
}

class DpiPageTest : public test::PagesFixture {
protected:
    DPIControl& stages() { return *Get<DPIControl>(kStages); }
    DPISlider& slider() { return *Get<DPISlider>(kSlider); }
    ReporteCtrl& rates() { return *Get<ReporteCtrl>(kRates); }
    void Store(std::wstring_view key, std::wstring_view value) {
        store().SetConfigValue(Profile(), key, value);
    }
    // The position is counted from the slider's minimum, so this value is in steps of 50 DPI: 64
    // means 3200 and 256 means 12800.
    int SliderValue() { return slider().GetPosition() + slider().GetMinimum(); }
    // Sets the selection first and then sends the click carrying the same index, so the page sees
    // one consistent choice.
    void ChooseRate(int index) {
        rates().SetSelectItem(index);
        Notify(kRates, NOTIFY_CLICK, WParam(index));
    }
};

// ---- Each control: the store of the active profile, then the mouse ----

class DpiPageChangeTest;

// One parameter row: the action, the store key it must write, and the value expected there. It may
// also hold the DPI table or performance command the mouse must hold afterwards; a nullopt skips
// that check.
struct Change {
    const char* name;
    std::function<void(DpiPageChangeTest&)> act;
    const wchar_t* key;
    const wchar_t* stored;
    std::optional<sim::DpiTable> table;
    std::optional<sim::PerformanceSettings> performance;
};

// Prints a Change by its name rather than its bytes in gtest failure messages.
void PrintTo(const Change& change, std::ostream* out) {
    *out << change.name;
}

class DpiPageChangeTest : public DpiPageTest, public ::testing::WithParamInterface<Change> {
public:
    void Rate(int index) { ChooseRate(index); }
    void ApplyStored(std::wstring_view key, std::wstring_view value) {
        Store(key, value);
        Notify(kApply);
    }
    // NOTIFY_SELECT (the colour block) and NOTIFY_CLICK (the value) are two routes into the stage
    // list, and both must make the stage active.
    void Choose(int stage, unsigned code) {
        stages().SetSelectItem(stage);
        Notify(kStages, code);
    }
    // Sends the position and then the release, as a drag does. The slider tests below show that
    // the position stores the value and the release sends it.
    void MoveSlider(int value) {
        slider().SetProgress(value);
        Notify(kSlider, NOTIFY_POSITION, WParam(value));
        Notify(kSlider, NOTIFY_CLICK);
    }
};

TEST_P(DpiPageChangeTest, IsStoredForTheActiveProfileAndSent) {
    const Change& change = GetParam();
    change.act(*this);
    Settle();
    EXPECT_EQ(Stored(change.key), change.stored);
    if (change.table) {
        EXPECT_EQ(standIn->State().dpi, *change.table);
    }
    if (change.performance) {
        EXPECT_EQ(standIn->State().performance, *change.performance);
    }
}

// Each case is named by Change::name. A fresh profile has stage 1 selected, so
// SliderOfSelectedStage's 64 steps × 50 = 3200 replaces that stage's 1600. Rate(3) stores code 4.
// Rate(2) stores code 3 under report_rate_wireless as well, since that rate applies to both
// connections.
INSTANTIATE_TEST_SUITE_P(
    Controls, DpiPageChangeTest,
    ::testing::Values(
        Change{"StageByColourBlock", [](auto& t) { t.Choose(3, NOTIFY_SELECT); }, L"dpi_index", L"3",
               Table(3), std::nullopt},
        Change{"StageByValue", [](auto& t) { t.Choose(5, NOTIFY_CLICK); }, L"dpi_index", L"5", Table(5),
               std::nullopt},
        Change{"SliderOfSelectedStage", [](auto& t) { t.MoveSlider(64); }, L"dpi_group1_value", L"3200",
               Table(1, {800, 3200, 2400, 3200, 6400, 12800, 0}), std::nullopt},
        Change{"ApplySendsTheStoredTable", [](auto& t) { t.ApplyStored(L"dpi_group0_value", L"1000"); },
               L"dpi_group0_value", L"1000", Table(1, {1000, 1600, 2400, 3200, 6400, 12800, 0}),
               std::nullopt},
        Change{"Rate1000Hz", [](auto& t) { t.Rate(3); }, L"report_rate", L"4", std::nullopt, Performance(4)},
        Change{"Rate500HzForBothConnections", [](auto& t) { t.Rate(2); }, L"report_rate_wireless", L"3",
               std::nullopt, Performance(3)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The slider ----

TEST_F(DpiPageTest, TheSliderStoresWhatItWasMovedToAndTheReleaseOnlySendsIt) {
    // A drag with the pointer: the moves carry the value, the release carries none.
    const CRect track = slider().GetTrackRect();
    // A press at the middle of the track already moves the slider, so the value is read between
    // the press and the release, and the release must not change it.
    const CPoint at((track.left + track.right) / 2, (track.top + track.bottom) / 2);
    slider().OnControlLButtonDown(0, at);
    const int value = SliderValue();
    ASSERT_GT(value, 1);
    slider().OnControlLButtonUp(0, at);
    Settle();
    // Stored, shown and sent as steps × 50; for example, 128 steps is 6400 DPI.
    EXPECT_EQ(Stored(L"dpi_group1_value"), std::to_wstring(value * 50));
    EXPECT_EQ(stages().GetDPIValue(1), value * 50);
    EXPECT_EQ(standIn->State().dpi.values[1], value * 50);

    // A release alone stores nothing (never a DPI of 0) and sends what the store holds.
    Store(L"dpi_group1_value", L"2000");
    // A click with no position before it stands for a bare release. It must send the stored 2000,
    // not a DPI worked out from a zero position.
    Notify(kSlider, NOTIFY_CLICK);
    Settle();
    EXPECT_EQ(Stored(L"dpi_group1_value"), L"2000");
    EXPECT_EQ(standIn->State().dpi.values[1], 2000);
}

TEST_F(DpiPageTest, WithoutASelectedStageTheSliderChangesNothing) {
    // -1 leaves no stage selected, so moving the slider to 100 must keep every stage's stored
    // value at its default.
    stages().SetSelectItem(-1);
    slider().SetProgress(100);
    Notify(kSlider, NOTIFY_POSITION, 100);
    Settle();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Stored(L"dpi_group" + std::to_wstring(i) + L"_value"), std::to_wstring(kDefaultValues[i]));
}

TEST_F(DpiPageTest, AValueTypedIntoAStageIsHeldToTheSlidersStepsAndRange) {
    const struct {
        const wchar_t* typed;
        int dpi;
    } cases[] = {{L"3333", 3350}, {L"99999", 12800}, {L"10", 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
        stages().SetSelectItem(2);
        // The edit must be open before its text is set. HideEdit is what commits the typed value
        // to the stage, the store, the slider and the mouse.
        stages().ShowEdit();
        ASSERT_TRUE(stages().IsEditing());
        stages().SetControlTitle(c.typed);
        stages().HideEdit();
        Settle();
        EXPECT_EQ(stages().GetDPIValue(2), c.dpi);
        EXPECT_EQ(Stored(L"dpi_group2_value"), std::to_wstring(c.dpi));
        EXPECT_EQ(SliderValue(), c.dpi / 50);
        EXPECT_EQ(standIn->State().dpi.values[2], c.dpi);
    }
}

// ---- Loading ----

TEST_F(DpiPageTest, ALoadShowsSixStagesAndTheStageTheMouseIsSent) {
    // The stored count of 3 and index of 9 do not fit the page. The count still shows 6, and index
    // 9 is shown as stage 5, the last stage.
    Store(L"dpi_count", L"3");
    Store(L"dpi_index", L"9");
    Store(L"dpi_group5_rgb", L"4660");
    window->RefreshPage(DevicePage::DpiPerformance);
    auto* count = Get<MComboBox>(kCount);
    EXPECT_EQ(count->GetCurData(), 6);
    EXPECT_FALSE(count->IsEnabled());
    EXPECT_EQ(stages().GetItemCount(), 6);
    // The mouse gets an index beyond the stages as the last stage.
    EXPECT_EQ(stages().GetSelectItem(), 5);
    EXPECT_EQ(SliderValue(), 12800 / 50);
    EXPECT_EQ(stages().GetDPIColorValue(5), 4660);
}

// ---- Confirmations ----

TEST_F(DpiPageTest, ResettingTheStagesRestoresTheValuesAndKeepsTheColours) {
    Store(L"dpi_group5_value", L"9000");
    Store(L"dpi_index", L"4");
    Store(L"dpi_group2_rgb", L"4660");
    window->RefreshPage(DevicePage::DpiPerformance);
    // Answers 2 and 0 both decline, and neither may touch the values or the selected stage.
    for (int declined : {2, 0}) {
        answer = declined;
        Notify(kResetStages);
        Settle();
        EXPECT_EQ(Stored(L"dpi_group5_value"), L"9000");
        EXPECT_EQ(stages().GetSelectItem(), 4);
    }

    // On yes, the values, index and count go back to a fresh profile's, but stage 2's colour
    // stays. The slider shows stage 1 as 1600 / 50 = 32.
    answer = 1;
    Notify(kResetStages);
    Settle();
    EXPECT_EQ(asked.back(), (Question{258, 253, 4}));
    EXPECT_EQ(Stored(L"dpi_group5_value"), L"12800");
    EXPECT_EQ(Stored(L"dpi_index"), L"1");
    EXPECT_EQ(Stored(L"dpi_count"), L"6");
    EXPECT_EQ(Stored(L"dpi_group2_rgb"), L"4660");
    EXPECT_EQ(stages().GetDPIColorValue(2), 4660);
    EXPECT_EQ(stages().GetSelectItem(), 1);
    EXPECT_EQ(SliderValue(), 32);
    EXPECT_EQ(standIn->State().dpi, Table(1));
}

TEST_F(DpiPageTest, ResettingTheReportRateStoresAndShowsTheModelsDefault) {
    ChooseRate(3);
    Settle();
    // Each declined reset must keep code 4 from ChooseRate(3).
    for (int declined : {2, 0}) {
        answer = declined;
        Notify(kResetRate);
        Settle();
        EXPECT_EQ(Stored(L"report_rate"), L"4");
    }

    answer = 1;
    Notify(kResetRate);
    Settle();
    EXPECT_EQ(asked.back(), (Question{259, 257, 4}));
    // The default code depends on the model: device types below 201 get 2, the rest get 3. The
    // code goes to both the wired and the wireless keys.
    const int expected = window->GetCurrentDeviceType() < 201 ? 2 : 3;
    EXPECT_EQ(Stored(L"report_rate"), std::to_wstring(expected));
    EXPECT_EQ(Stored(L"report_rate_wireless"), std::to_wstring(expected));
    EXPECT_EQ(rates().GetItemKeyValue(rates().GetSelectItem()), expected);
    EXPECT_EQ(standIn->State().performance, Performance(std::uint8_t(expected)));
}

// ---- Power saving follows the report rate ----

TEST_F(DpiPageTest, PowerSavingIsOutOfReachAt1000HzAndComesBackWithTheProfilesChoice) {
    // Power saving lives in sensor_flag. Index 3 disables and unchecks the box but leaves the
    // stored flag, so index 2 brings back the profile's checked state.
    Store(L"sensor_flag", L"4");
    window->RefreshPage(DevicePage::DpiPerformance);
    auto* powerSaving = Get<CCheckButton>(kPowerSaving);
    ChooseRate(3);
    EXPECT_FALSE(powerSaving->IsEnabled());
    EXPECT_EQ(powerSaving->GetCheck(), 0);
    EXPECT_EQ(Stored(L"sensor_flag"), L"4");
    ChooseRate(2);
    EXPECT_TRUE(powerSaving->IsEnabled());
    EXPECT_EQ(powerSaving->GetCheck(), 1);
    Settle();
}

// ---- What the mouse reports on its own ----

TEST_F(DpiPageTest, TheMousesOwnButtonsShowOnThePage) {
    ASSERT_TRUE(standIn->PressDpiButton());
    const int stage = standIn->State().activeDpiStage;
    // The page must follow the stage and rate changes the mouse reports after its own button
    // presses; PumpUntil waits for those reports to arrive.
    EXPECT_TRUE(PumpUntil([&] { return stages().GetSelectItem() == stage; }));
    EXPECT_EQ(SliderValue(), stages().GetDPIValue(stage) / 50);

    ASSERT_TRUE(standIn->SwitchReportRate());
    const int rate = standIn->State().activeReportRate;
    EXPECT_TRUE(PumpUntil([&] { return rates().GetItemKeyValue(rates().GetSelectItem()) == rate; }));
    Settle();
}

TEST_F(DpiPageTest, AReportForAnotherProfileIsNotShown) {
    WindowBridge bridge(*window, MessageLoop::Current().Ref());
    // Reports tagged Profile()+1 must be ignored, so the stage stays 1 and the rate stays a fresh
    // profile's code 1. The same reports for the active profile then show stage 4 and its 6400
    // DPI.
    bridge.ShowDpiStage(Profile() + 1, 4);
    bridge.ShowReportRate(Profile() + 1, 4);
    OrvTest::Drain();
    EXPECT_EQ(stages().GetSelectItem(), 1);
    // A fresh profile's rate, as the mouse is sent it.
    EXPECT_EQ(rates().GetItemKeyValue(rates().GetSelectItem()), 1);

    bridge.ShowDpiStage(Profile(), 4);
    bridge.ShowReportRate(Profile(), 4);
    OrvTest::Drain();
    EXPECT_EQ(stages().GetSelectItem(), 4);
    EXPECT_EQ(SliderValue(), 6400 / 50);
    EXPECT_EQ(rates().GetItemKeyValue(rates().GetSelectItem()), 4);
}

}  // namespace
}  // namespace vantrel
