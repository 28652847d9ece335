#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "protocol/SettingsReports.h"
#include "protocol/StoredSettings.h"

namespace vantrel::protocol {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Stored = std::map<std::wstring, std::wstring>;

// The texts a new profile starts with, for every key the settings commands read and the ones beside
// them that they must not send.
Stored NewProfile() {
    return {{L"sleep_light", L"2"},
            {L"report_rate", L"0"},
            {L"report_rate_wireless", L"1"},
            {L"button_respondtime", L"8"},
            {L"sensor_flag", L"16"},
            {L"liftoff_height", L"1"},
            {L"scroll_flag", L"1"},
            {L"e-sports_flag", L"1"},
            {L"dpi_index", L"1"},
            {L"dpi_count", L"4"},
            {L"dpi_group0_value", L"800"},
            {L"dpi_group1_value", L"1600"},
            {L"dpi_group2_value", L"2400"},
            {L"dpi_group3_value", L"3200"},
            {L"dpi_group4_value", L"6400"},
            {L"dpi_group5_value", L"12800"},
            {L"dpi_group6_value", L"0"},
            {L"dpi_group7_value", L"0"},
            {L"dpi_group0_rgb", L"255"}};
}

// A new profile with some values changed; a value given as "(missing)" is removed.
StoredValue Profile(const Stored& changes) {
    Stored stored = NewProfile();
    for (const auto& [key, value] : changes) {
        if (value == L"(missing)") {
            stored.erase(key);
        } else {
            stored[key] = value;
        }
    }
    return [stored](std::wstring_view key) {
        const auto found = stored.find(std::wstring(key));
        return found == stored.end() ? std::wstring() : found->second;
    };
}

// The report begins with `head` and every byte after it is 0.
void ExpectReport(const Report& report, const Bytes& head) {
    ASSERT_LE(head.size(), kReportLength);
    EXPECT_EQ(Bytes(report.begin(), report.begin() + head.size()), head);
    for (std::size_t i = head.size(); i < kReportLength; ++i) EXPECT_EQ(report[i], 0) << "byte " << i;
}

struct StoredCase {
    const char* what;
    Stored changes;
    Bytes head;
};

TEST(DpiTableReport, FromStoredProfiles) {
    const StoredCase cases[] = {
        {"a new profile",
         {},
         {
             0x0C, 0x63, 0x10, 0x00, 0x00,  // report ID, SetDpiTable, 16 data bytes, offset 0
             0x06,                          // six stages offered
             0x01,                          // stage 1 active
             0x20, 0x03,                    // stage 0:   800
             0x40, 0x06,                    // stage 1:  1600
             0x60, 0x09,                    // stage 2:  2400
             0x80, 0x0C,                    // stage 3:  3200
             0x00, 0x19,                    // stage 4:  6400
             0x00, 0x32,                    // stage 5: 12800
             0x00, 0x00,                    // stage 6: unused; stages 7 to 9 are not in the table
         }},
        {"the ends of the DPI range, a stored stage count and wrapping values",
         {{L"dpi_count", L"3"},
          {L"dpi_index", L"5"},
          {L"dpi_group0_value", L"50"},
          {L"dpi_group1_value", L"49"},
          {L"dpi_group2_value", L"26001"},
          {L"dpi_group3_value", L"26000"},
          {L"dpi_group4_value", L"-800"},
          {L"dpi_group5_value", L"66336"},
          {L"dpi_group6_value", L"25999"}},
         {
             0x0C, 0x63, 0x10, 0x00, 0x00,  // header
             0x06,                          // still six: the stored count of 3 is not sent
             0x05,                          // stage 5 active, the last one offered
             0x32, 0x00,                    // 50, the lowest DPI
             0x00, 0x00,                    // 49 is below the range: 0
             0x00, 0x00,                    // 26001 is above it: 0
             0x90, 0x65,                    // 26000, the highest
             0x00, 0x00,                    // a negative DPI: 0
             0x00, 0x00,                    // 66336 = 65536 + 800: 0, not 800
             0x8F, 0x65,                    // stage 6 is sent when it holds a DPI
         }},
        {"texts that are not plain numbers",
         {{L"dpi_index", L"abc"},
          {L"dpi_group0_value", L""},
          {L"dpi_group1_value", L"abc"},
          {L"dpi_group2_value", L"  1600"},
          {L"dpi_group3_value", L"3200dpi"},
          {L"dpi_group4_value", L"99999999999999999999"},
          {L"dpi_group5_value", L"(missing)"},
          {L"dpi_group6_value", L"+400"}},
         {
             0x0C, 0x63, 0x10, 0x00, 0x00,  // header
             0x06,                          // six stages
             0x00,                          // "abc" reads as 0
             0x00, 0x00,                    // "": 0
             0x00, 0x00,                    // "abc": 0
             0x40, 0x06,                    // leading blanks are skipped: 1600
             0x80, 0x0C,                    // digits up to the first other character: 3200
             0x00, 0x00,                    // a number past any int: 0
             0x00, 0x00,                    // no such key: 0
             0x90, 0x01,                    // a sign: 400
         }},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectReport(BuildDpiTableReport(ReadDpiTableSettings(Profile(c.changes))), c.head);
    }
}

TEST(DpiTableReport, TheActiveStageStaysAmongTheSixOffered) {
    struct Case {
        const char* stored;
        std::uint8_t sent;
    };
    const Case cases[] = {
        {"0", 0}, {"5", 5}, {"6", 5}, {"-1", 0}, {"256", 5}, {"2147483648", 5}, {"-2147483649", 0},
    };
    for (const Case& c : cases) {
        const std::wstring stored(c.stored, c.stored + std::char_traits<char>::length(c.stored));
        const Report report = BuildDpiTableReport(ReadDpiTableSettings(Profile({{L"dpi_index", stored}})));
        EXPECT_EQ(report[6], c.sent) << "dpi_index " << c.stored;
    }
}

TEST(PerformanceReport, FromStoredProfiles) {
    const StoredCase cases[] = {
        {"a new profile, whose stored report rate 0 is no rate at all",
         {},
         {
             0x0C, 0x61, 0x0B, 0x00, 0x00,  // report ID, SetPerformance, 11 data bytes, offset 0
             0x01, 0x01, 0x01,              // report rate 0 goes as 125 Hz, three times
             0x0F, 0x00,                    // fixed
             0x08,                          // response time 8
             0x02,                          // sleep after 2 x 30 s
             0x01,                          // game mode 1
             0x00,                          // never the sensor options (stored 16)
             0x01,                          // the second lift-off distance
             0x00,                          // never the scroll option (stored 1)
         }},
        {"1000 Hz with the sensor and scroll options set",
         {{L"report_rate", L"4"},
          {L"report_rate_wireless", L"2"},
          {L"sensor_flag", L"1"},
          {L"scroll_flag", L"1"}},
         {
             0x0C, 0x61, 0x0B, 0x00, 0x00,  // header
             0x04, 0x04, 0x04,              // 1000 Hz; the wireless rate is not sent
             0x0F, 0x00,                    // fixed
             0x08, 0x02, 0x01,              // response time, sleep, game mode
             0x00,                          // sensor options not sent
             0x01,                          // lift-off
             0x00,                          // scroll option not sent
         }},
        {"the lowest value of every range",
         {{L"report_rate", L"1"},
          {L"button_respondtime", L"0"},
          {L"sleep_light", L"0"},
          {L"e-sports_flag", L"0"},
          {L"liftoff_height", L"0"}},
         {
             0x0C, 0x61, 0x0B, 0x00, 0x00,  // header
             0x01, 0x01, 0x01,              // 125 Hz
             0x0F, 0x00,                    // fixed
             0x00,                          // response time 0
             0x00,                          // never sleep
             0x00,                          // game mode 0
             0x00,                          //
             0x00,                          // the first lift-off distance
             0x00,                          //
         }},
        {"the highest value of every range",
         {{L"report_rate", L"4"},
          {L"button_respondtime", L"20"},
          {L"sleep_light", L"120"},
          {L"e-sports_flag", L"2"},
          {L"liftoff_height", L"2"}},
         {
             0x0C, 0x61, 0x0B, 0x00, 0x00,  // header
             0x04, 0x04, 0x04,              // 1000 Hz
             0x0F, 0x00,                    // fixed
             0x14,                          // response time 20
             0x78,                          // sleep after 120 x 30 s
             0x02,                          // game mode 2
             0x00,                          //
             0x02,                          // the third lift-off distance
             0x00,                          //
         }},
        {"one past the top of every range",
         {{L"report_rate", L"5"},
          {L"button_respondtime", L"21"},
          {L"sleep_light", L"121"},
          {L"e-sports_flag", L"3"},
          {L"liftoff_height", L"3"}},
         {
             0x0C, 0x61, 0x0B, 0x00, 0x00,  // header
             0x04, 0x04, 0x04,              // down to 1000 Hz
             0x0F, 0x00,                    // fixed
             0x14,                          // down to 20
             0x78,                          // down to 120
             0x02,                          // down to game mode 2
             0x00,                          //
             0x00,                          // an unknown distance is the first one, as the page shows it
             0x00,                          //
         }},
        {"values that would wrap round to another setting in one byte",
         {{L"report_rate", L"257"},
          {L"button_respondtime", L"264"},
          {L"sleep_light", L"258"},
          {L"e-sports_flag", L"257"},
          {L"liftoff_height", L"257"}},
         {
             0x0C, 0x61, 0x0B, 0x00, 0x00,  // header
             0x04, 0x04, 0x04,              // 1000 Hz, not 125 Hz
             0x0F, 0x00,                    // fixed
             0x14,                          // 20, not 8
             0x78,                          // 120, not 2
             0x02,                          // game mode 2, not 1
             0x00,                          //
             0x00,                          // the first distance, not the second
             0x00,                          //
         }},
        {"negative, empty and non-numeric texts",
         {{L"report_rate", L"-1"},
          {L"button_respondtime", L"abc"},
          {L"sleep_light", L""},
          {L"e-sports_flag", L"-2147483649"},
          {L"liftoff_height", L"(missing)"}},
         {
             0x0C, 0x61, 0x0B, 0x00, 0x00,  // header
             0x01, 0x01, 0x01,              // up to 125 Hz
             0x0F, 0x00,                    // fixed
             0x00,                          // "abc" reads as 0
             0x00,                          // "" reads as 0
             0x00,                          // up to game mode 0
             0x00,                          //
             0x00,                          // no such key: the first distance
             0x00,                          //
         }},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectReport(BuildPerformanceReport(ReadPerformanceSettings(Profile(c.changes))), c.head);
    }
}

TEST(SettingsReports, TheLimitsOfIntNeverWrap) {
    DpiTableSettings dpi;
    dpi.activeStage = INT_MAX;
    dpi.stageDpi = {INT_MIN, INT_MAX, 800 - 65536, 800 + 65536, 800, 0, 0};
    ExpectReport(BuildDpiTableReport(dpi), {
                                               0x0C, 0x63, 0x10, 0x00, 0x00,  // header
                                               0x06, 0x05,                    // last stage offered
                                               0x00, 0x00,                    // INT_MIN
                                               0x00, 0x00,                    // INT_MAX
                                               0x00, 0x00,                    // 800 - 65536
                                               0x00, 0x00,                    // 800 + 65536
                                               0x20, 0x03,                    // 800
                                           });
    ExpectReport(BuildPerformanceReport({INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN}),
                 {0x0C, 0x61, 0x0B, 0x00, 0x00, 0x01, 0x01, 0x01, 0x0F});
    ExpectReport(BuildPerformanceReport({INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX}),
                 {0x0C, 0x61, 0x0B, 0x00, 0x00, 0x04, 0x04, 0x04, 0x0F, 0x00, 0x14, 0x78, 0x02});
}

TEST(LightModeReport, CarriesTheModeAndTenZeros) {
    ExpectReport(BuildLightModeReport(3), {
                                              0x0C, 0x21, 0x0B, 0x00, 0x00,  // SetLightMode, 11 data bytes
                                              0x03,                          // mode 3
                                              0x00, 0x00, 0x00, 0x00, 0x00,  // brightness, speed, direction
                                              0x00, 0x00, 0x00, 0x00, 0x00,  // and colours are not sent
                                          });
    // Modes 0 to 6 are the ones a profile has rows for; anything else is mode 0.
    const std::pair<int, std::uint8_t> modes[] = {{0, 0},   {6, 6},       {7, 0},      {-1, 0},
                                                  {256, 0}, {INT_MAX, 0}, {INT_MIN, 0}};
    for (const auto& [mode, expected] : modes) EXPECT_EQ(BuildLightModeReport(mode)[5], expected) << mode;
}

TEST(ResetReport, IsTheCommandAndItsLengthAlone) {
    ExpectReport(BuildResetReport(), {0x0C, 0x1F, 0xFF, 0x00, 0x00});  // ResetDevice, length 0xFF, no data
}

}  // namespace
}  // namespace vantrel::protocol
