#pragma once

#include <string>
#include <string_view>

// Text conversions shared by every layer: the UI library, the store and the program. They depend on
// nothing, so the layers that must not depend on each other can all use them.
namespace vantrel::text {

// Invalid UTF-8 becomes U+FFFD per bad sequence; nothing is dropped silently.
std::wstring FromUtf8(std::string_view text);
// Code points that are not Unicode scalar values (lone surrogates, > 0x10FFFF) become U+FFFD.
std::string ToUtf8(std::wstring_view text);

// Decimal value of a text as the system reads numbers: leading blanks, an optional sign, then digits up
// to the first other character; 0 when there are no digits. Saturates instead of overflowing.
long long ParseDecimal(std::wstring_view text);
long long ParseDecimal(std::string_view text);

// The value of one hexadecimal digit, or -1 for any other character.
constexpr int HexDigitValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

}  // namespace vantrel::text
