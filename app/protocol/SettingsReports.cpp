/*
 * Turns profile settings into complete command reports through ReportWriter. Each builder first
 * forces every int into a legal byte value, by clamping or by replacing it with 0, then writes the
 * fields in wire order.
 */
#include "SettingsReports.h"

#include <algorithm>

#include "ReportWriter.h"

namespace vantrel::protocol {

namespace {

constexpr std::uint8_t kDpiTableLength = 16;
constexpr std::uint8_t kPerformanceLength = 11;
constexpr std::uint8_t kLightModeLength = 11;
constexpr std::uint8_t kResetLength = 0xFF;
// Data byte 3 of the performance report; the mouse expects it whatever the settings.
constexpr std::uint8_t kPerformanceMarker = 0x0F;
constexpr int kLightModeZeros = 10;

constexpr int kSlowestReportRate = 1;
constexpr int kFastestReportRate = 4;
constexpr int kMaxResponseTime = 20;
constexpr int kMaxSleepLight = 120;
constexpr int kGameModes = 3;
constexpr int kLiftoffChoices = 3;

// Clamping before the cast keeps a large value from wrapping: a response time of 300 goes as 20,
// not as 44.
std::uint8_t Clamped(int value, int low, int high) {
    return static_cast<std::uint8_t>(std::clamp(value, low, high));
}

// Replaced rather than clamped: 30000 goes as 0, not 26000.
std::uint16_t Dpi(int value) {
    return value >= kMinDpi && value <= kMaxDpi ? static_cast<std::uint16_t>(value) : 0;
}

}  // namespace

Report BuildDpiTableReport(const DpiTableSettings& settings) {
    ReportWriter writer(Command::SetDpiTable, kDpiTableLength);
    // The first byte is always 6. An active stage of 9 goes as 5, and -1 as 0.
    writer.U8(kDpiStagesOffered).U8(Clamped(settings.activeStage, 0, kDpiStagesOffered - 1));
    // Two bytes plus seven 16-bit values make the 16 declared data bytes.
    for (const int value : settings.stageDpi) writer.U16(Dpi(value));
    return writer.report();
}

Report BuildPerformanceReport(const PerformanceSettings& settings) {
    // A rate of 0 goes as 1, and 7 as 4.
    const std::uint8_t rate = Clamped(settings.reportRate, kSlowestReportRate, kFastestReportRate);
    // Replaced rather than clamped: a lift-off of 5 goes as 0, not 2.
    const int liftoff = settings.liftoff >= 0 && settings.liftoff < kLiftoffChoices ? settings.liftoff : 0;
    ReportWriter writer(Command::SetPerformance, kPerformanceLength);
    // Eleven bytes, matching kPerformanceLength.
    writer.U8(rate)
        .U8(rate)
        .U8(rate)
        .U8(kPerformanceMarker)
        .U8(0)
        .U8(Clamped(settings.responseTime, 0, kMaxResponseTime))
        .U8(Clamped(settings.sleepLight, 0, kMaxSleepLight))
        .U8(Clamped(settings.esportsMode, 0, kGameModes - 1))
        .U8(0)  // the sensor options are kept by the program and never sent
        .U8(static_cast<std::uint8_t>(liftoff))
        .U8(0);  // nor is the scroll option
    return writer.report();
}

Report BuildLightModeReport(int mode) {
    ReportWriter writer(Command::SetLightMode, kLightModeLength);
    // A mode of 7 or -1 goes as 0.
    writer.U8(static_cast<std::uint8_t>(mode >= 0 && mode < kLightModes ? mode : 0));
    for (int i = 0; i < kLightModeZeros; ++i) writer.U8(0);
    return writer.report();
}

Report BuildResetReport() {
    // The data bytes stay 0, because the writer's report starts zero-filled.
    return ReportWriter(Command::ResetDevice, kResetLength).report();
}

}  // namespace vantrel::protocol
