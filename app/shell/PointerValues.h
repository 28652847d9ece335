#pragma once

#include <string>
#include <string_view>

#include "platform/PointerSettings.h"

namespace vantrel {

// How the pointer panel's controls and a profile's stored texts map to desktop pointer values. The
// ranges and their clamps are those of platform/PointerSettings.h.

// Profile keys of the five settings.
inline constexpr std::wstring_view kMouseSpeedKey = L"mouse_speed";
inline constexpr std::wstring_view kMouseSensitivityKey = L"mouse_sensitivity";
inline constexpr std::wstring_view kWheelScrollFlagKey = L"wheel_scrollflag";
inline constexpr std::wstring_view kWheelScrollLinesKey = L"wheel_scrolllines";
inline constexpr std::wstring_view kDoubleClickTimeKey = L"doubleclick_time";

// The speed slider's positions 0-19 are the speeds 1-20. Out-of-range input is clamped in both directions.
int SpeedSliderPosition(int speed);
int SpeedFromSliderPosition(int position);

// The double-click slider's positions 0-10 are 900 ms down to 200 ms in steps of 70 ms. A position
// outside 0-10 is clamped to it.
int DoubleClickTimeFromPosition(int position);
// The slider position of a time in that table; any other time is position 0, except that 500 ms (a
// common desktop default) is position 5 when accept500 is set, as it is for times read from the desktop.
int DoubleClickPositionFromTime(int milliseconds, bool accept500);

// The wheel-lines edit while the user types: its number read as the system reads numbers, clamped to the
// line range; rewrite says that the edit must show `lines` instead of what was typed.
struct WheelLinesText {
    int lines = kDefaultWheelLines;
    bool rewrite = false;
};
WheelLinesText CheckWheelLinesText(std::wstring_view text);

// The five texts a profile stores, one per key above.
struct PointerProfileTexts {
    std::wstring speed;
    std::wstring sensitivity;
    std::wstring scrollFlag;
    std::wstring scrollLines;
    std::wstring doubleClick;
    bool operator==(const PointerProfileTexts&) const = default;
};

// The values a profile asks for. Numbers are clamped to their ranges; a missing text or one without a
// number gives the default. Acceleration is on for "1" only, line mode is a scroll flag of exactly "1";
// in screen mode the stored line count (normally "0") is not a line count, so the default stands.
PointerSettingValues PointerValuesFromProfile(const PointerProfileTexts& texts);
// The texts to store for desktop values; screen mode stores "0" lines.
PointerProfileTexts ProfileTextsFromPointerValues(const PointerSettingValues& values);

// What restoring the defaults has to change: only the settings that differ from their default, so
// nothing is written when everything already has its default value.
PointerSettingChanges ChangesToDefaults(const PointerSettingValues& current);

}  // namespace vantrel
