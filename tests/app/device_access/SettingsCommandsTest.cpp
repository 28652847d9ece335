#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "app/store/StoreTestSupport.h"
#include "device_access/SettingsCommands.h"
#include "protocol/StoredSettings.h"
#include "sim/StandIn.h"
#include "store/ConfigDefaults.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kModel = 101;
// A mouse that never answers costs five reads of 30 ms; the bound is loose for a loaded machine.
constexpr auto kSilentCommandBound = 400ms;

// A model's fresh store with its five profiles, and the stand-in on its cable behind the transport, as
// the program has them once the mouse is found.
class SettingsCommands : public ::testing::Test {
protected:
    SettingsCommands() : standIn(sim::StandIn::Create()), device(standIn->MakeBackend()) {
        device.AddDeviceId(0x3A7C, 0x5101, L"VELL-V8-USB", kModel, kConnectionUsb);
        device.AddDeviceId(0x3A7C, 0x5102, L"VELL-V8-RX", kModel, kConnectionReceiver);
        device.AddDeviceId(0x3A7C, 0x5103, L"VELL-V8-BT", kModel, kConnectionBluetooth);
    }

    void SetUp() override {
        ASSERT_TRUE(store.OpenDatabase(data.folder(), L"V8"));
        ASSERT_TRUE(store.CreateDefaultProfiles(L"Profile"));
        profile = store.GetActiveProfile();
        ASSERT_EQ(profile, 1);
        standIn->Plug(kConnectionUsb);
        Rebuild();
    }

    void Rebuild() {
        device.CloseAll();
        device.EnumerateDevice();
        device.SelectDeviceType(kModel);
    }

    void Store(int which, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> values) {
        for (const auto& [key, value] : values) ASSERT_TRUE(store.SetConfigValue(which, key, value)) << key;
    }

    // The seven lighting rows a profile gets from the lighting page, `active` the active one.
    void AddLights(int which, int active) {
        for (int mode = 0; mode < 7; ++mode) {
            LightRecord light;
            light.profile = which;
            light.name = L"mode " + std::to_wstring(mode);
            light.mode = mode;
            light.brightness = 255;
            light.speed = 127;
            ASSERT_NE(store.AddLight(light), 0);
        }
        ASSERT_TRUE(store.SetActiveLightMode(which, active));
    }

    test::StoreFolder data;
    ConfigStore store;
    std::shared_ptr<sim::StandIn> standIn;
    HidDeviceManager device;
    int profile = 0;
};

TEST_F(SettingsCommands, DpiTableReachesTheMouse) {
    // The stage count is the page's business; the mouse always hears of six stages.
    Store(profile, {{L"dpi_count", L"3"},
                    {L"dpi_index", L"3"},
                    {L"dpi_group0_value", L"50"},
                    {L"dpi_group3_value", L"26000"},
                    {L"dpi_group4_value", L"26001"},
                    {L"dpi_group5_value", L"49"}});
    EXPECT_TRUE(SetDpiTable(device, store, profile));

    const sim::MouseState state = standIn->State();
    EXPECT_EQ(state.dpi, (sim::DpiTable{6, 3, {50, 1600, 2400, 26000, 0, 0, 0}}));
    EXPECT_EQ(state.activeDpiStage, 3);
    const auto received = standIn->Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].taken);
    EXPECT_EQ(received[0].length, kHidReportLength);
}

TEST_F(SettingsCommands, PerformanceReachesTheMouse) {
    // Only the wired report rate is sent, and never the sensor or scroll options.
    Store(profile, {{L"report_rate", L"4"},
                    {L"report_rate_wireless", L"2"},
                    {L"button_respondtime", L"20"},
                    {L"sleep_light", L"120"},
                    {L"e-sports_flag", L"2"},
                    {L"liftoff_height", L"2"},
                    {L"sensor_flag", L"1"},
                    {L"scroll_flag", L"1"}});
    EXPECT_TRUE(SetPerformance(device, store, profile));

    const sim::MouseState state = standIn->State();
    EXPECT_EQ(state.performance, (sim::PerformanceSettings{{4, 4, 4}, 0x0F, 0, 20, 120, 2, 0, 2, 0}));
    EXPECT_EQ(state.activeReportRate, 4);
    ASSERT_EQ(standIn->Received().size(), 1u);
    EXPECT_TRUE(standIn->Received()[0].taken);
}

TEST_F(SettingsCommands, LightModeIsTheProfilesActiveLightingRow) {
    AddLights(profile, 5);
    EXPECT_TRUE(SetLightMode(device, store, profile));
    EXPECT_EQ(standIn->State().light, (sim::LightSettings{5, {}}));

    // A profile the lighting page never filled has mode 0 active.
    EXPECT_TRUE(SetLightMode(device, store, 2));
    EXPECT_EQ(standIn->State().light, (sim::LightSettings{0, {}}));

    // A row edited to a mode no profile has is mode 0 too, not 263's low byte 7.
    ASSERT_TRUE(SetLightMode(device, store, profile));
    ASSERT_TRUE(test::RawDb(data.File(L"V8")).Exec("UPDATE t_light_data SET mode = 263 WHERE status = 1"));
    ASSERT_EQ(store.GetActiveLightMode(profile), 263);
    EXPECT_TRUE(SetLightMode(device, store, profile));
    EXPECT_EQ(standIn->State().light, (sim::LightSettings{0, {}}));
    for (const auto& received : standIn->Received()) EXPECT_TRUE(received.taken);
}

TEST_F(SettingsCommands, ResetReturnsTheMouseToItsFactorySettingsAndLeavesTheStore) {
    ASSERT_TRUE(SetDpiTable(device, store, profile));
    ASSERT_TRUE(SetPerformance(device, store, profile));
    ASSERT_NE(standIn->State().dpi, sim::MouseState::FactoryDefaults().dpi);
    const test::Rows before = test::DumpTables(data.File(L"V8"));

    EXPECT_TRUE(ResetDevice(device));
    sim::MouseState expected = sim::MouseState::FactoryDefaults();
    expected.resets = 1;
    EXPECT_EQ(standIn->State(), expected);
    EXPECT_EQ(test::DumpTables(data.File(L"V8")), before);
}

// Each command sends the profile it is given, not the active one.
TEST_F(SettingsCommands, SendTheProfileTheyAreGiven) {
    Store(2, {{L"dpi_index", L"4"}, {L"dpi_group4_value", L"5000"}, {L"report_rate", L"3"}});
    AddLights(2, 6);
    AddLights(profile, 1);
    ASSERT_TRUE(SetDpiTable(device, store, 2));
    ASSERT_TRUE(SetPerformance(device, store, 2));
    ASSERT_TRUE(SetLightMode(device, store, 2));
    const sim::MouseState state = standIn->State();
    EXPECT_EQ(state.dpi.activeStage, 4);
    EXPECT_EQ(state.dpi.values[4], 5000);
    EXPECT_EQ(state.performance.reportRate[0], 3);
    EXPECT_EQ(state.light.mode, 6);
}

// What a damaged or unusual stored value becomes on the mouse: never a byte of another value.
TEST_F(SettingsCommands, StoredValuesOutOfRangeReachTheMouseAsTheirFallback) {
    struct Case {
        const wchar_t* key;
        const wchar_t* stored;
        std::function<int(const sim::MouseState&)> sent;
        int expected;
    };
    const auto stage = [](int i) { return [i](const sim::MouseState& s) { return int{s.dpi.values[i]}; }; };
    const auto activeStage = [](const sim::MouseState& s) { return int{s.dpi.activeStage}; };
    const auto rate = [](const sim::MouseState& s) { return int{s.performance.reportRate[2]}; };
    const auto response = [](const sim::MouseState& s) { return int{s.performance.responseTime}; };
    const auto sleep = [](const sim::MouseState& s) { return int{s.performance.sleepLight}; };
    const auto game = [](const sim::MouseState& s) { return int{s.performance.esportsMode}; };
    const auto liftoff = [](const sim::MouseState& s) { return int{s.performance.liftoff}; };
    const Case cases[] = {
        {L"dpi_group2_value", L"abc", stage(2), 0},
        {L"dpi_group2_value", L"", stage(2), 0},
        {L"dpi_group2_value", L"66336", stage(2), 0},  // 65536 + 800 does not wrap to 800
        {L"dpi_group2_value", L"26001", stage(2), 0},
        {L"dpi_index", L"6", activeStage, 5},
        {L"dpi_index", L"-1", activeStage, 0},
        {L"dpi_index", L"257", activeStage, 5},
        {L"report_rate", L"0", rate, 1},  // what a new profile stores
        {L"report_rate", L"abc", rate, 1},
        {L"report_rate", L"260", rate, 4},
        {L"button_respondtime", L"300", response, 20},
        {L"sleep_light", L"-5", sleep, 0},
        {L"sleep_light", L"999", sleep, 120},
        {L"e-sports_flag", L"9", game, 2},
        {L"liftoff_height", L"257", liftoff, 0},
        {L"liftoff_height", L"x", liftoff, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text::ToUtf8(c.key) + " = \"" + text::ToUtf8(c.stored) + "\"");
        ASSERT_TRUE(store.SetConfigValue(profile, c.key, c.stored));
        ASSERT_TRUE(SetDpiTable(device, store, profile));
        ASSERT_TRUE(SetPerformance(device, store, profile));
        EXPECT_EQ(c.sent(standIn->State()), c.expected);
        for (const auto& received : standIn->Received()) EXPECT_TRUE(received.taken);
        standIn->ClearReceived();
        // Back to the default for the next case.
        for (const ConfigDefault& row : ConfigDefaults()) {
            if (row.key == c.key) {
                ASSERT_TRUE(store.SetConfigValue(profile, c.key, row.value));
            }
        }
    }
}

TEST_F(SettingsCommands, AProfileThatCannotBeReadSendsNothing) {
    // With no settings to read, the mouse would get zeros for every stage and setting.
    for (const int missing : {0, -1, 6, 99}) {
        EXPECT_FALSE(SetDpiTable(device, store, missing)) << missing;
        EXPECT_FALSE(SetPerformance(device, store, missing)) << missing;
        EXPECT_FALSE(SetLightMode(device, store, missing)) << missing;
    }
    ASSERT_TRUE(store.CloseDatabase());
    EXPECT_FALSE(SetDpiTable(device, store, profile));
    EXPECT_FALSE(SetPerformance(device, store, profile));
    EXPECT_FALSE(SetLightMode(device, store, profile));
    EXPECT_TRUE(standIn->Received().empty());
    EXPECT_EQ(standIn->State(), sim::MouseState::FactoryDefaults());

    // The reset needs no profile.
    EXPECT_TRUE(ResetDevice(device));
}

TEST_F(SettingsCommands, WithoutAMouseEveryCommandFailsAtOnce) {
    standIn->Unplug(kConnectionUsb);
    Rebuild();
    const auto start = Clock::now();
    EXPECT_FALSE(SetDpiTable(device, store, profile));
    EXPECT_FALSE(SetPerformance(device, store, profile));
    EXPECT_FALSE(SetLightMode(device, store, profile));
    EXPECT_FALSE(ResetDevice(device));
    EXPECT_LT(Clock::now() - start, 100ms);
    EXPECT_TRUE(standIn->Received().empty());
}

TEST_F(SettingsCommands, AMouseThatDoesNotAnswerFailsEachCommandQuickly) {
    standIn->SetAnswerMode(sim::AnswerMode::None);
    const std::pair<const char*, std::function<bool()>> commands[] = {
        {"SetDpiTable", [&] { return SetDpiTable(device, store, profile); }},
        {"SetPerformance", [&] { return SetPerformance(device, store, profile); }},
        {"SetLightMode", [&] { return SetLightMode(device, store, profile); }},
        {"ResetDevice", [&] { return ResetDevice(device); }},
    };
    for (const auto& [name, command] : commands) {
        const auto start = Clock::now();
        EXPECT_FALSE(command()) << name;
        EXPECT_LT(Clock::now() - start, kSilentCommandBound) << name;
    }
    // Each still went out, once.
    EXPECT_EQ(standIn->Received().size(), 4u);
}

// Every key the commands read is one a profile is created with, so none reads as missing by a typo.
TEST(SettingsCommandKeys, AreKeysOfTheStore) {
    std::set<std::wstring> read;
    const protocol::StoredValue recorder = [&](std::wstring_view key) {
        read.emplace(key);
        return std::wstring();
    };
    protocol::ReadDpiTableSettings(recorder);
    protocol::ReadPerformanceSettings(recorder);
    ASSERT_EQ(read.size(), 13u);
    std::set<std::wstring> known;
    for (const ConfigDefault& row : ConfigDefaults()) known.emplace(row.key);
    for (const std::wstring& key : read) EXPECT_TRUE(known.count(key)) << text::ToUtf8(key);
}

}  // namespace
}  // namespace vantrel
