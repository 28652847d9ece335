/*
 * Checks the numbers that exchange files carry. ParseExchangeNumber accepts only an optional minus
 * and up to ten decimal digits that fit in an int. kRanges gives each profile configuration key
 * its allowed range. CheckRange combines the two into either no problem or a BadValue whose detail
 * shows the attribute as the file wrote it, together with the range.
 */
#include "exchange/ExchangeValues.h"

#include <array>
#include <climits>

namespace vantrel {

namespace {

struct KeyRange {
    std::wstring_view key;
    ValueRange range;
};

// Stage values and colours are those the DPI page offers; the pointer values those the desktop
// accepts; the other settings the choices of the performance page (report rate 0 is the stored default
// before the page first writes it).
constexpr int kMaxDpi = 26000;
constexpr int kMaxColour = 0xFFFFFF;
// A key missing from this table gets no range from ConfigValueRange, and the profile reader then
// refuses it as an unknown setting instead of storing it.
constexpr std::array kRanges = {
    KeyRange{L"dpi_flag", {0, 255}},
    KeyRange{L"dpi_index", {0, 5}},
    KeyRange{L"dpi_count", {1, 6}},
    KeyRange{L"dpi_group0_value", {50, kMaxDpi}},
    KeyRange{L"dpi_group1_value", {50, kMaxDpi}},
    KeyRange{L"dpi_group2_value", {50, kMaxDpi}},
    KeyRange{L"dpi_group3_value", {50, kMaxDpi}},
    KeyRange{L"dpi_group4_value", {50, kMaxDpi}},
    KeyRange{L"dpi_group5_value", {50, kMaxDpi}},
    KeyRange{L"dpi_group0_rgb", {0, kMaxColour}},
    KeyRange{L"dpi_group1_rgb", {0, kMaxColour}},
    KeyRange{L"dpi_group2_rgb", {0, kMaxColour}},
    KeyRange{L"dpi_group3_rgb", {0, kMaxColour}},
    KeyRange{L"dpi_group4_rgb", {0, kMaxColour}},
    KeyRange{L"dpi_group5_rgb", {0, kMaxColour}},
    KeyRange{L"button_respondtime", {0, 20}},
    KeyRange{L"report_rate", {0, 4}},
    KeyRange{L"report_rate_wireless", {0, 4}},
    KeyRange{L"sensor_flag", {0, 255}},
    KeyRange{L"liftoff_height", {0, 2}},
    KeyRange{L"scroll_flag", {0, 255}},
    KeyRange{L"e-sports_flag", {0, 2}},
    KeyRange{L"leftbtn_lock", {0, 1}},
    KeyRange{L"sleep_light", {0, 120}},
    KeyRange{L"mouse_speed", {1, 20}},
    KeyRange{L"mouse_sensitivity", {0, 1}},
    KeyRange{L"wheel_scrollflag", {0, 1}},
    KeyRange{L"wheel_scrolllines", {0, 20}},
    KeyRange{L"doubleclick_time", {100, 5000}},
};

}  // namespace

std::optional<int> ParseExchangeNumber(std::wstring_view text) {
    const bool negative = !text.empty() && text.front() == L'-';
    if (negative) text.remove_prefix(1);
    // A lone "-" is empty here and fails. Ten digits cover every int magnitude, so longer texts
    // are rejected unread, including zero-padded ones such as "00000000001".
    if (text.empty() || text.size() > 10) return std::nullopt;
    // long long holds any ten-digit value, so the sum cannot overflow before the int check; e.g.
    // "9999999999" becomes 9999999999 and is refused there.
    long long value = 0;
    for (const wchar_t c : text) {
        // A plus sign, a blank or any other non-digit anywhere makes the whole text invalid.
        if (c < L'0' || c > L'9') return std::nullopt;
        value = value * 10 + (c - L'0');
    }
    if (negative) value = -value;
    // "-2147483648" passes because the negation happens in long long before the comparison.
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<ValueRange> ConfigValueRange(std::wstring_view key) {
    for (const KeyRange& entry : kRanges)
        if (entry.key == key) return entry.range;
    return std::nullopt;
}

ExchangeProblem CheckRange(std::wstring_view element, std::wstring_view attribute, std::wstring_view text,
                           ValueRange range) {
    const auto value = ParseExchangeNumber(text);
    // Text that does not parse counts as out of range, so it gets the same BadValue as a number
    // that does not fit.
    if (value && *value >= range.min && *value <= range.max) return {};
    // As the file writes it, whatever the language: <Mouse report_rate="9"> (0 ... 4).
    std::wstring detail = L"<";
    // Only the first 32 characters of the text are shown, so a very long value cannot swell the
    // message.
    detail.append(element).append(L" ").append(attribute).append(L"=\"").append(text.substr(0, 32));
    detail.append(L"\"> (").append(std::to_wstring(range.min)).append(L" ... ");
    detail.append(std::to_wstring(range.max)).append(L")");
    return {ExchangeProblem::Kind::BadValue, std::move(detail)};
}

}  // namespace vantrel
