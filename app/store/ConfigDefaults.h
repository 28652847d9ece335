#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/StoreRecords.h"

namespace vantrel {

// The configuration keys every profile gets when it is created, with the text each starts with. Values
// are texts; the program writes numbers as plain decimal text.
struct ConfigDefault {
    std::wstring_view key;
    std::wstring_view value;
};

inline constexpr std::size_t kConfigKeyCount = 48;

// In the order the rows are inserted.
std::span<const ConfigDefault, kConfigKeyCount> ConfigDefaults();

// A stored value as the program reads numbers: leading blanks, a sign, digits up to the first other
// character. Empty or non-numeric text (and so a missing value) is 0; numbers beyond int saturate.
int ConfigValueToInt(std::wstring_view text);
// The text a number is stored as ("%d").
std::wstring ConfigValueFromInt(int value);

// The lighting modes a profile starts with, mode 0 to 6 in order, none of them active yet. The first
// three are stored under their names in the current language (`names`); the others under the names the
// mouse's own software has always given them. `reserved` carries each mode's language text number.
std::vector<LightRecord> DefaultLightRows(int profile, const std::array<std::wstring, 3>& names);

}  // namespace vantrel
