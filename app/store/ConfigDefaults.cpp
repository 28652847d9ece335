/*
 * Supplies the starting contents of a new profile: a fixed table of 48 configuration keys with
 * their default texts, the conversions between stored texts and ints, and the seven default
 * lighting rows. The table is handed out as a fixed-size span over static storage, so callers walk
 * it without copying and its order is the insert order. DefaultLightRows only builds plain
 * records; storing them is left to the caller.
 */
#include "store/ConfigDefaults.h"

#include <algorithm>
#include <array>
#include <climits>

#include "text/Utf8.h"

namespace vantrel {

namespace {

// The element count is fixed by kConfigKeyCount, so a row too many fails to compile and a row too
// few leaves a trailing element with empty key and value views.
constexpr std::array<ConfigDefault, kConfigKeyCount> kDefaults = {{
    {L"version", L"1.0.1"},
    {L"lightmode", L"0"},
    {L"sleep_light", L"2"},
    {L"move_closelight", L"1"},
    {L"report_rate", L"0"},
    {L"report_rate_wireless", L"1"},
    {L"button_respondtime", L"8"},
    {L"sensor_flag", L"16"},
    {L"liftoff_height", L"1"},
    {L"scroll_flag", L"1"},
    {L"e-sports_flag", L"1"},
    {L"leftbtn_lock", L"1"},
    {L"dpi_flag", L"6"},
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
    {L"dpi_group8_value", L"0"},
    {L"dpi_group9_value", L"0"},
    {L"dpi_group0_rgb", L"255"},
    {L"dpi_group1_rgb", L"65280"},
    {L"dpi_group2_rgb", L"16711680"},
    {L"dpi_group3_rgb", L"65535"},
    {L"dpi_group4_rgb", L"16711935"},
    {L"dpi_group5_rgb", L"16777215"},
    {L"dpi_group6_rgb", L"2139135"},
    {L"dpi_group7_rgb", L"2139135"},
    {L"dpi_group8_rgb", L"2139135"},
    {L"dpi_group9_rgb", L"2139135"},
    {L"mouse_speed", L"10"},
    {L"mouse_sensitivity", L"1"},
    {L"wheel_scrollflag", L"0"},
    {L"wheel_scrolllines", L"3"},
    {L"doubleclick_time", L"550"},
    {L"default_color1", L"8331093"},
    {L"default_color2", L"4114939"},
    {L"default_color3", L"65280"},
    {L"default_color4", L"16776960"},
    {L"default_color5", L"255"},
    {L"default_color6", L"14237951"},
    {L"default_color7", L"14237951"},
    {L"default_color8", L"16777215"},
}};

}  // namespace

std::span<const ConfigDefault, kConfigKeyCount> ConfigDefaults() {
    return kDefaults;
}

int ConfigValueToInt(std::wstring_view text) {
    // Parses into long long and clamps before narrowing, so text beyond int's range saturates
    // instead of wrapping: "99999999999" gives INT_MAX and "-99999999999" gives INT_MIN.
    return static_cast<int>(std::clamp<long long>(text::ParseDecimal(text), INT_MIN, INT_MAX));
}

std::wstring ConfigValueFromInt(int value) {
    return std::to_wstring(value);
}

std::vector<LightRecord> DefaultLightRows(int profile, const std::array<std::wstring, 3>& names) {
    // A mode's index in kModes is its mode number. With the feature bits below, 19 (0x13) enables
    // brightness, speed and colour, 18 (0x12) speed and colour, 3 brightness and speed, and 0
    // none.
    struct Mode {
        int configFunc;
        int reserved;
    };
    // Feature bits: 1 brightness, 2 speed, 0x10 colour.
    constexpr Mode kModes[] = {{0, 280}, {19, 281}, {18, 282}, {3, 283}, {3, 284}, {19, 285}, {3, 286}};
    // Indexed by mode; entries 0 to 2 are empty because those modes take their names from the
    // caller's names instead.
    const std::wstring_view kStoredNames[] = {L"",
                                              L"",
                                              L"",
                                              L"\u5149\u8C31\u5FAA\u73AF",
                                              L"\u6D41\u5149",
                                              L"\u5355\u8272\u8DD1\u9A6C",
                                              L"\u9713\u8679"};
    std::vector<LightRecord> rows;
    for (int mode = 0; mode < int(std::size(kModes)); ++mode) {
        LightRecord& row = rows.emplace_back();
        row.profile = profile;
        // Modes 0 to 2 read names, the rest kStoredNames, so kModes and kStoredNames must keep
        // seven entries in mode order.
        row.name = mode < 3 ? names[std::size_t(mode)] : std::wstring(kStoredNames[mode]);
        row.mode = mode;
        row.brightness = 255;
        row.speed = 127;
        row.direction = 0;
        row.colorful = 1;
        row.colorIndex = 0;
        row.colorValue = 0xFF;
        row.configFunc = kModes[mode].configFunc;
        row.reserved = kModes[mode].reserved;
        // Every row starts inactive; the active mode (status 1) is chosen when the rows are
        // stored, as AddLights does with its activeMode.
        row.status = 0;
    }
    return rows;
}

}  // namespace vantrel
