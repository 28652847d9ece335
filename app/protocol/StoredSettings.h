#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "SettingsReports.h"

namespace vantrel::protocol {

// One configuration value of the profile being sent, as the store holds it: decimal text, empty when
// the profile has no such key.
using StoredValue = std::function<std::wstring(std::wstring_view key)>;

// The settings of a command from the profile's stored texts. Numbers are read as the program reads
// them everywhere (leading blanks, a sign, digits up to the first other character); empty or
// non-numeric text is 0. Only the keys a command sends are read: the stage count, the stage colours,
// the wireless report rate and the sensor and scroll options are kept for the pages alone.
DpiTableSettings ReadDpiTableSettings(const StoredValue& stored);
PerformanceSettings ReadPerformanceSettings(const StoredValue& stored);

}  // namespace vantrel::protocol
