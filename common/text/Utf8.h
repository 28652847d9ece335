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
// True when the bytes are valid UTF-8: FromUtf8 would replace nothing.
bool IsValidUtf8(std::string_view text);

// File names are bytes and need not be UTF-8, but a replacement character names another file. A path in
// wide text therefore keeps each byte that is not part of valid UTF-8 as U+DC80..U+DCFF (a lone surrogate,
// which decoded text never holds), and PathToBytes gives back exactly the bytes PathFromBytes was given.
// Use these wherever a path becomes wide text or wide text becomes a path; text that is only shown
// converts with FromUtf8 and ToUtf8.
std::wstring PathFromBytes(std::string_view bytes);
// Other code points that are not scalar values become U+FFFD, as in ToUtf8.
std::string PathToBytes(std::wstring_view path);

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
