#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exchange/ExchangeResult.h"

namespace vantrel {

// What a settings file may carry. A file is edited by hand or comes from someone else, and its values
// reach the mouse and the desktop's pointer settings, so each is checked before anything is stored.

struct ValueRange {
    int min = 0;
    int max = 0;
};

// A number as the files write it: an optional '-' and decimal digits, nothing else, within int.
std::optional<int> ParseExchangeNumber(std::wstring_view text);

// The range of a configuration value a profile file carries; nullopt for a key it does not carry.
std::optional<ValueRange> ConfigValueRange(std::wstring_view key);

// Checks one attribute text against a range. No problem when it fits; otherwise a BadValue naming the
// element, the attribute, the text and the range.
ExchangeProblem CheckRange(std::wstring_view element, std::wstring_view attribute, std::wstring_view text,
                           ValueRange range);

}  // namespace vantrel
