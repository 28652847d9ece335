#include "shell/PointerValues.h"

#include <algorithm>
#include <array>
#include <optional>

#include "orv/String.h"

namespace vantrel {

namespace {

constexpr int kSpeedPositions = kMaxPointerSpeed - kMinPointerSpeed + 1;
constexpr std::array<int, 11> kDoubleClickTimes = {900, 830, 760, 690, 620, 550, 480, 410, 340, 270, 200};
// The usual desktop default, which falls between two positions of the table.
constexpr int kDesktopDefaultDoubleClickMs = 500;
constexpr int kDesktopDefaultDoubleClickPosition = 5;

// A profile text's number as the system reads numbers, or nothing when the text does not start with one
// (after blanks and a sign): a missing value is not a request for the smallest setting.
std::optional<long long> ProfileNumber(std::wstring_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || (text[i] >= L'\t' && text[i] <= L'\r'))) ++i;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) ++i;
    if (i == text.size() || text[i] < L'0' || text[i] > L'9') return std::nullopt;
    return Orv::ParseDecimal(text);
}

}  // namespace

int SpeedSliderPosition(int speed) {
    return ClampPointerSpeed(speed) - kMinPointerSpeed;
}

int SpeedFromSliderPosition(int position) {
    return std::clamp(position, 0, kSpeedPositions - 1) + kMinPointerSpeed;
}

int DoubleClickTimeFromPosition(int position) {
    // A position outside the slider would otherwise become a time of its own (-1 ms, 11 ms), which no
    // desktop can use; the nearest end of the slider is what the user meant.
    const int last = static_cast<int>(kDoubleClickTimes.size()) - 1;
    return kDoubleClickTimes[static_cast<std::size_t>(std::clamp(position, 0, last))];
}

int DoubleClickPositionFromTime(int milliseconds, bool accept500) {
    if (accept500 && milliseconds == kDesktopDefaultDoubleClickMs) return kDesktopDefaultDoubleClickPosition;
    const auto found = std::find(kDoubleClickTimes.begin(), kDoubleClickTimes.end(), milliseconds);
    return found == kDoubleClickTimes.end() ? 0 : static_cast<int>(found - kDoubleClickTimes.begin());
}

WheelLinesText CheckWheelLinesText(std::wstring_view text) {
    const long long typed = Orv::ParseDecimal(text);
    const int lines = ClampWheelLines(typed);
    return {lines, lines != typed};
}

PointerSettingValues PointerValuesFromProfile(const PointerProfileTexts& texts) {
    PointerSettingValues values;
    if (auto speed = ProfileNumber(texts.speed)) values.speed = ClampPointerSpeed(*speed);
    if (auto sensitivity = ProfileNumber(texts.sensitivity)) values.enhancedPrecision = *sensitivity == 1;
    values.wheel.mode = texts.scrollFlag == L"1" ? WheelMode::Lines : WheelMode::Screen;
    if (values.wheel.mode == WheelMode::Lines) {
        if (auto lines = ProfileNumber(texts.scrollLines)) values.wheel.lines = ClampWheelLines(*lines);
    }
    if (auto time = ProfileNumber(texts.doubleClick)) values.doubleClickMs = ClampDoubleClickTime(*time);
    return values;
}

PointerProfileTexts ProfileTextsFromPointerValues(const PointerSettingValues& values) {
    const bool lines = values.wheel.mode == WheelMode::Lines;
    return {std::to_wstring(values.speed), values.enhancedPrecision ? L"1" : L"0", lines ? L"1" : L"0",
            lines ? std::to_wstring(values.wheel.lines) : L"0", std::to_wstring(values.doubleClickMs)};
}

PointerSettingChanges ChangesToDefaults(const PointerSettingValues& current) {
    const PointerSettingValues defaults;
    PointerSettingChanges changes;
    if (current.speed != defaults.speed) changes.speed = defaults.speed;
    if (current.enhancedPrecision != defaults.enhancedPrecision)
        changes.enhancedPrecision = defaults.enhancedPrecision;
    if (current.wheel != defaults.wheel) changes.wheel = defaults.wheel;
    if (current.doubleClickMs != defaults.doubleClickMs) changes.doubleClickMs = defaults.doubleClickMs;
    return changes;
}

}  // namespace vantrel
