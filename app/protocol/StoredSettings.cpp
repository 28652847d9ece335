/*
 * Builds command settings from the profile's stored texts through the StoredValue callback. Each
 * text is parsed as decimal and narrowed to int. Range checks are left to the report builders.
 */
#include "StoredSettings.h"

#include <algorithm>
#include <climits>

#include "text/Utf8.h"

namespace vantrel::protocol {

namespace {

int Number(const StoredValue& stored, std::wstring_view key) {
    // The parsed value is saturated at the int limits before the cast, so "99999999999" becomes
    // INT_MAX; the builder then clamps it further.
    return static_cast<int>(std::clamp<long long>(text::ParseDecimal(stored(key)), INT_MIN, INT_MAX));
}

}  // namespace

DpiTableSettings ReadDpiTableSettings(const StoredValue& stored) {
    DpiTableSettings settings;
    settings.activeStage = Number(stored, L"dpi_index");
    for (int stage = 0; stage < kDpiTableStages; ++stage) {
        // Keys dpi_group0_value through dpi_group6_value.
        const std::wstring key = L"dpi_group" + std::to_wstring(stage) + L"_value";
        settings.stageDpi[stage] = Number(stored, key);
    }
    return settings;
}

PerformanceSettings ReadPerformanceSettings(const StoredValue& stored) {
    PerformanceSettings settings;
    settings.reportRate = Number(stored, L"report_rate");
    settings.responseTime = Number(stored, L"button_respondtime");
    settings.sleepLight = Number(stored, L"sleep_light");
    settings.esportsMode = Number(stored, L"e-sports_flag");
    settings.liftoff = Number(stored, L"liftoff_height");
    return settings;
}

}  // namespace vantrel::protocol
