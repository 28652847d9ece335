#pragma once

#include <array>

#include "Report.h"

namespace vantrel::protocol {

// The mouse's table has seven DPI stages; the program offers the first six and says so in every table
// it sends, whatever stage count the profile has stored.
inline constexpr int kDpiTableStages = 7;
inline constexpr int kDpiStagesOffered = 6;
inline constexpr int kMinDpi = 50;
inline constexpr int kMaxDpi = 26000;

// The values of the settings commands as the profile holds them, before any range check: the builders
// below take any int, so a value read from a damaged store cannot reach the mouse as it is.
struct DpiTableSettings {
    int activeStage = 0;
    std::array<int, kDpiTableStages> stageDpi{};
};

struct PerformanceSettings {
    // 1 = 125 Hz, 2 = 250 Hz, 3 = 500 Hz, 4 = 1000 Hz.
    int reportRate = 0;
    // 0 to 20.
    int responseTime = 0;
    // Sleep time in units of 30 s, 0 = never; the program offers up to 120.
    int sleepLight = 0;
    // Game mode 0, 1 or 2.
    int esportsMode = 0;
    // The first, second or third lift-off distance: 0, 1 or 2.
    int liftoff = 0;
};

// Every lighting mode a profile has rows for.
inline constexpr int kLightModes = 7;

// Each builder gives the complete report of its command; what each value becomes when it is out of
// range is said at the builder.

// 0x63, 16 data bytes: the stage count 6, the active stage, seven DPI values. A DPI outside 50 to 26000
// goes as 0; an active stage outside the six offered is moved to the nearer end, as the stage-count
// selector does with a stored index beyond the count.
Report BuildDpiTableReport(const DpiTableSettings& settings);

// 0x61, 11 data bytes: the report rate three times, 0x0F, 0, response time, sleep, game mode, 0,
// lift-off, 0. Lift-off outside 0 to 2 goes as 0, the first distance, which is what the performance
// page shows for it. Every other value is moved to the nearer end of its range: a report rate code
// the mouse does not know must not go out, and a value past one byte must not wrap round to another
// setting.
Report BuildPerformanceReport(const PerformanceSettings& settings);

// 0x21, 11 data bytes: the mode, then ten zeros. A mode the profile cannot have goes as 0, the mode a
// profile without an active lighting row reads as.
Report BuildLightModeReport(int mode);

// 0x1F with 0xFF as its length and no data.
Report BuildResetReport();

}  // namespace vantrel::protocol
