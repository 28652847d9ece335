/*
 * Tests the pure conversions behind the pointer settings page. These convert between double-click
 * times and slider positions, and between speeds and slider positions. They clamp speed, wheel
 * lines and double-click time to their ranges and check typed wheel-line text. They also map
 * between a profile's five stored texts and `PointerSettingValues`, and list the changes that
 * restoring defaults needs. Each test is a table of inputs, including the `INT`/`LLONG` extremes,
 * run against one or two functions. Several tests also pass a result back through the reverse
 * conversion.
 */
#include "shell/PointerValues.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>

namespace vantrel {
namespace {

// Formats a value set for failure messages, since `PointerSettingValues` has no stream output of
// its own.
std::string Describe(const PointerSettingValues& v) {
    std::ostringstream out;
    out << "speed " << v.speed << ", precision " << v.enhancedPrecision << ", wheel "
        << (v.wheel.mode == WheelMode::Lines ? "lines " : "screen ") << v.wheel.lines << ", double-click "
        << v.doubleClickMs;
    return out.str();
}

TEST(PointerValuesTest, DoubleClickSliderTableBothWays) {
    // Each step is 70 ms faster: position p gives 900 - 70·p, so position 5 gives 550 and position
    // 10 gives 200.
    const int times[] = {900, 830, 760, 690, 620, 550, 480, 410, 340, 270, 200};
    for (int position = 0; position <= 10; ++position) {
        EXPECT_EQ(DoubleClickTimeFromPosition(position), times[position]) << position;
        // For times in the table, the 500-ms flag makes no difference.
        EXPECT_EQ(DoubleClickPositionFromTime(times[position], false), position) << times[position];
        EXPECT_EQ(DoubleClickPositionFromTime(times[position], true), position) << times[position];
    }
}

TEST(PointerValuesTest, PositionsOffTheSliderGiveItsEnds) {
    // Never the position number itself as a time: -1 ms or 11 ms would break double-clicking.
    struct Case {
        int position;
        int time;
    };
    // Positions below 0 give the slowest end (900 ms) and positions above 10 give the fastest (200
    // ms), including at `INT_MIN` and `INT_MAX`.
    for (const auto& c : {Case{-1, 900}, Case{INT_MIN, 900}, Case{11, 200}, Case{INT_MAX, 200}}) {
        EXPECT_EQ(DoubleClickTimeFromPosition(c.position), c.time) << c.position;
    }
}

// Any time that is not exactly a table entry gives position 0, even when it is close (549, 551).
// The single exception is exactly 500 with `accept500` set, which shows as position 5.
TEST(PointerValuesTest, TimesOutsideTheTableGivePositionZeroExceptTheDesktops500) {
    struct Case {
        int time;
        bool accept500;
        int position;
    };
    const Case cases[] = {
        {500, true, 5}, {500, false, 0}, {400, true, 0}, {549, true, 0}, {551, false, 0},
        {0, true, 0},   {-550, true, 0}, {199, true, 0}, {901, true, 0}, {INT_MAX, true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DoubleClickPositionFromTime(c.time, c.accept500), c.position)
            << c.time << " " << c.accept500;
    }
}

// A desktop's 500 ms is shown at position 5 and stored as "500" unchanged. It becomes 550 only if
// the user moves the slider to 5.
TEST(PointerValuesTest, DesktopTimeOf500ShowsPosition5AndMovingThereSets550) {
    const PointerSettingValues desktop{10, true, {WheelMode::Lines, 3}, 500};
    EXPECT_EQ(DoubleClickPositionFromTime(desktop.doubleClickMs, true), 5);
    EXPECT_EQ(ProfileTextsFromPointerValues(desktop).doubleClick, L"500");
    EXPECT_EQ(DoubleClickTimeFromPosition(5), 550);
}

// Speeds 1 to 20 map to positions 0 to 19 (speed - 1), for example 10 to 9. Values past either end
// clamp to the nearest end in both directions.
TEST(PointerValuesTest, SpeedSliderPositions) {
    struct Case {
        int speed;
        int position;
    };
    for (const auto& c : {Case{1, 0}, Case{10, 9}, Case{20, 19}}) {
        EXPECT_EQ(SpeedSliderPosition(c.speed), c.position) << c.speed;
        EXPECT_EQ(SpeedFromSliderPosition(c.position), c.speed) << c.position;
    }
    for (const auto& c : {Case{0, 0}, Case{-7, 0}, Case{INT_MIN, 0}, Case{21, 19}, Case{INT_MAX, 19}}) {
        EXPECT_EQ(SpeedSliderPosition(c.speed), c.position) << c.speed;
    }
    for (const auto& c : {Case{1, -1}, Case{1, INT_MIN}, Case{20, 20}, Case{20, INT_MAX}}) {
        EXPECT_EQ(SpeedFromSliderPosition(c.position), c.speed) << c.position;
    }
}

TEST(PointerValuesTest, ClampsKeepEachValueInItsRange) {
    struct Case {
        long long value;
        int speed;
        int lines;
        int doubleClick;
    };
    const Case cases[] = {
        {LLONG_MIN, 1, 1, 200}, {-1, 1, 1, 200},    {0, 1, 1, 200},     {1, 1, 1, 200},
        {3, 3, 3, 200},         {20, 20, 20, 200},  {21, 20, 20, 200},  {199, 20, 20, 200},
        {550, 20, 20, 550},     {900, 20, 20, 900}, {901, 20, 20, 900}, {LLONG_MAX, 20, 20, 900},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClampPointerSpeed(c.value), c.speed) << c.value;
        EXPECT_EQ(ClampWheelLines(c.value), c.lines) << c.value;
        EXPECT_EQ(ClampDoubleClickTime(c.value), c.doubleClick) << c.value;
    }
}

// `rewrite` is true whenever the typed text is not already the clamped number, so the edit box is
// rewritten while typing. Empty or non-numeric text becomes 1, and an overflowing number becomes
// 20.
TEST(PointerValuesTest, WheelLinesEditClampsWhileTyping) {
    struct Case {
        const wchar_t* text;
        int lines;
        bool rewrite;
    };
    const Case cases[] = {
        {L"35", 20, true}, {L"0", 1, true},
        {L"", 1, true},    {L"abc", 1, true},
        {L"-4", 1, true},  {L"1", 1, false},
        {L"7", 7, false},  {L"20", 20, false},
        {L"21", 20, true}, {L"99999999999999999999999", 20, true},
    };
    for (const auto& c : cases) {
        const WheelLinesText result = CheckWheelLinesText(c.text);
        EXPECT_EQ(result.lines, c.lines) << c.text;
        EXPECT_EQ(result.rewrite, c.rewrite) << c.text;
    }
}

// The texts are, in order: speed, enhanced precision, wheel mode, wheel lines and double-click
// time. Per these cases, text with no leading number falls back to the default. A numeric
// precision is on only for 1, and line mode needs the exact text "1" ("" and " 1" mean screen
// mode). Screen mode always carries the default line count, and a leading number such as " 7px" is
// read as 7.
TEST(PointerValuesTest, ProfileTextsBecomeClampedValues) {
    struct Case {
        const char* name;
        PointerProfileTexts texts;
        PointerSettingValues values;
    };
    const Case cases[] = {
        {"defaults as stored", {L"10", L"1", L"1", L"3", L"550"}, {}},
        {"everything missing", {}, {10, true, {WheelMode::Screen, 3}, 550}},
        {"no numbers", {L"fast", L"on", L"1", L"x", L"quick"}, {}},
        {"lowest", {L"1", L"0", L"1", L"1", L"200"}, {1, false, {WheelMode::Lines, 1}, 200}},
        {"highest", {L"20", L"1", L"1", L"20", L"900"}, {20, true, {WheelMode::Lines, 20}, 900}},
        {"below the ranges", {L"0", L"0", L"1", L"0", L"100"}, {1, false, {WheelMode::Lines, 1}, 200}},
        {"above the ranges", {L"35", L"1", L"1", L"50", L"5000"}, {20, true, {WheelMode::Lines, 20}, 900}},
        {"negative", {L"-3", L"-1", L"1", L"-2", L"-550"}, {1, false, {WheelMode::Lines, 1}, 200}},
        {"huge",
         {L"99999999999999999999", L"1", L"1", L"99999999999999999999", L"99999999999999999999"},
         {20, true, {WheelMode::Lines, 20}, 900}},
        {"screen mode stores no line count",
         {L"12", L"1", L"0", L"0", L"620"},
         {12, true, {WheelMode::Screen, 3}, 620}},
        {"screen mode ignores a stored count",
         {L"12", L"1", L"0", L"9", L"620"},
         {12, true, {WheelMode::Screen, 3}, 620}},
        {"only an exact 1 is line mode",
         {L"10", L"1", L" 1", L"5", L"550"},
         {10, true, {WheelMode::Screen, 3}, 550}},
        {"acceleration only for 1",
         {L"10", L"2", L"1", L"3", L"550"},
         {10, false, {WheelMode::Lines, 3}, 550}},
        {"a desktop's 500 is kept",
         {L"10", L"1", L"1", L"3", L"500"},
         {10, true, {WheelMode::Lines, 3}, 500}},
        {"leading number",
         {L" 7px", L"1", L"1", L"4 lines", L"410ms"},
         {7, true, {WheelMode::Lines, 4}, 410}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PointerValuesFromProfile(c.texts), c.values)
            << c.name << ": " << Describe(PointerValuesFromProfile(c.texts));
    }
}

// The stored time is clamped before it is looked up. For example, "100" becomes 200 ms and
// position 10, "5000" becomes 900 ms and position 0, and "" becomes the default 550 ms and
// position 5.
TEST(PointerValuesTest, ProfileDoubleClickIsClampedBeforeItBecomesAPosition) {
    // 100 ms would otherwise be "not in the table", position 0, the slowest end of the slider.
    struct Case {
        const wchar_t* stored;
        int position;
    };
    for (const auto& c : {Case{L"100", 10}, Case{L"5000", 0}, Case{L"270", 9}, Case{L"", 5}}) {
        PointerProfileTexts texts{L"10", L"1", L"1", L"3", c.stored};
        EXPECT_EQ(DoubleClickPositionFromTime(PointerValuesFromProfile(texts).doubleClickMs, false),
                  c.position)
            << c.stored;
    }
}

// Screen mode is written as mode "0" with lines "0", so the line count is lost.
TEST(PointerValuesTest, DesktopValuesBecomeProfileTexts) {
    struct Case {
        PointerSettingValues values;
        PointerProfileTexts texts;
    };
    const Case cases[] = {
        {{}, {L"10", L"1", L"1", L"3", L"550"}},
        {{1, false, {WheelMode::Lines, 20}, 200}, {L"1", L"0", L"1", L"20", L"200"}},
        {{17, true, {WheelMode::Screen, 6}, 830}, {L"17", L"1", L"0", L"0", L"830"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProfileTextsFromPointerValues(c.values), c.texts) << Describe(c.values);
        PointerSettingValues expectedBack = c.values;
        // Reading back therefore gives the default line count in screen mode; for example, the 6
        // in the third case returns as `kDefaultWheelLines`.
        if (expectedBack.wheel.mode == WheelMode::Screen) expectedBack.wheel.lines = kDefaultWheelLines;
        EXPECT_EQ(PointerValuesFromProfile(c.texts), expectedBack) << Describe(c.values);
    }
}

// Only fields that differ from the defaults appear in the changes. The wheel is compared as a
// whole, so a different line count or screen mode both reset the entire default wheel.
TEST(PointerValuesTest, RestoringDefaultsChangesOnlyWhatDiffers) {
    struct Case {
        const char* name;
        PointerSettingValues current;
        PointerSettingChanges changes;
    };
    const WheelScrolling defaultWheel;
    const Case cases[] = {
        {"all defaults", {}, {}},
        {"speed", {4, true, {WheelMode::Lines, 3}, 550}, {.speed = 10}},
        {"precision", {10, false, {WheelMode::Lines, 3}, 550}, {.enhancedPrecision = true}},
        {"line count", {10, true, {WheelMode::Lines, 7}, 550}, {.wheel = defaultWheel}},
        {"screen mode", {10, true, {WheelMode::Screen, 3}, 550}, {.wheel = defaultWheel}},
        {"double-click", {10, true, {WheelMode::Lines, 3}, 500}, {.doubleClickMs = 550}},
        {"everything", {20, false, {WheelMode::Screen, 1}, 900}, {10, true, defaultWheel, 550}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChangesToDefaults(c.current), c.changes) << c.name;
    }
}

}  // namespace
}  // namespace vantrel
