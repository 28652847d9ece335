/*
 * Converts between UTF-8 bytes and wide text, checks UTF-8, round-trips file-name bytes and reads
 * decimal numbers. DecodeAt is the one decoder behind FromUtf8, IsValidUtf8 and PathFromBytes, and
 * AppendUtf8 is the one encoder behind ToUtf8 and PathToBytes, so all five agree on what is valid.
 * FromUtf8 puts one U+FFFD for a whole bad sequence. PathFromBytes instead keeps each byte of it
 * as U+DC00 plus the byte, and PathToBytes turns exactly that range back into raw bytes.
 */
#include "text/Utf8.h"

#include <climits>
#include <cstdint>

namespace vantrel::text {

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

// Scalar values run up to 0x10FFFF without the surrogates 0xD800..0xDFFF, so an escaped path byte
// such as 0xDC80 is never one.
bool IsScalarValue(std::uint32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// A byte of a path that is not UTF-8 is carried as this plus the byte (0x80..0xFF: ASCII is always valid).
constexpr std::uint32_t kEscapeBase = 0xDC00;

// One UTF-8 sequence at text[i]. An invalid one spans the bytes FromUtf8 replaces by one U+FFFD: a
// complete sequence of a wrong value (overlong, surrogate, above U+10FFFF) as a whole, a truncated one
// up to where it breaks off.
struct Sequence {
    std::uint32_t code = 0;
    // Always at least 1, so a caller that adds it to its index always moves forward. The default
    // is the answer for a bad lead byte.
    std::size_t length = 1;
    bool valid = false;
};

// Needs i < text.size(). The lead byte fixes how many continuation bytes follow and the smallest
// value that length may hold. Example: C3 A9 starts at 0x03, then 0x03 << 6 | 0x29 = 0xE9, which
// is at least 0x80, so the result is valid with length 2.
Sequence DecodeAt(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return {lead, 1, true};
    int extra = 0;
    std::uint32_t code = 0;
    std::uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, code = lead & 0x07, minimum = 0x10000;
    } else {
        // A continuation byte in lead position, or any of F8..FF, is invalid on its own and spans
        // one byte.
        return {};
    }
    std::size_t j = i + 1;
    int taken = 0;
    // Stops early at the end of text or at a byte that is not 10xxxxxx; that byte is left to start
    // the next sequence.
    while (taken < extra && j < text.size() && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80) {
        code = code << 6 | (static_cast<unsigned char>(text[j]) & 0x3F);
        ++j;
        ++taken;
    }
    const std::size_t length = j - i;
    // A value below the minimum is overlong: C0 80 decodes to 0 and fails as two bytes. F4 90 80
    // 80 builds 0x110000 and fails as four.
    if (taken != extra || code < minimum || !IsScalarValue(code)) return {0, length, false};
    return {code, length, true};
}

// Example: 0x20AC is below 0x10000, so it is written as E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t c) {
    if (!IsScalarValue(c)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | c >> 6));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | c >> 12));
        out.push_back(char(0x80 | (c >> 6 & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | c >> 18));
        out.push_back(char(0x80 | (c >> 12 & 0x3F)));
        out.push_back(char(0x80 | (c >> 6 & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

template <class Char>
long long ParseDecimalOf(std::basic_string_view<Char> text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == Char(' ') || (text[i] >= Char('\t') && text[i] <= Char('\r')))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == Char('+') || text[i] == Char('-'))) negative = text[i++] == Char('-');
    long long value = 0;
    for (; i < text.size() && text[i] >= Char('0') && text[i] <= Char('9'); ++i) {
        const int digit = text[i] - Char('0');
        // The check comes before the multiply, so value never exceeds LLONG_MAX and -value cannot
        // overflow. A negative result saturates at LLONG_MIN.
        if (value > (LLONG_MAX - digit) / 10) return negative ? LLONG_MIN : LLONG_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

}  // namespace

std::wstring FromUtf8(std::string_view text) {
    std::wstring out;
    // Each step consumes at least one byte and appends one unit, so the input size is an upper
    // bound.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Sequence s = DecodeAt(text, i);
        out.push_back(s.valid ? wchar_t(s.code) : kReplacement);
        i += s.length;
    }
    return out;
}

std::string ToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) AppendUtf8(out, static_cast<std::uint32_t>(wc));
    return out;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Sequence s = DecodeAt(text, i);
        if (!s.valid) return false;
        i += s.length;
    }
    return true;
}

std::wstring PathFromBytes(std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Sequence s = DecodeAt(bytes, i);
        if (s.valid) {
            out.push_back(wchar_t(s.code));
            i += s.length;
        } else {
            // One byte at a time: what follows a bad lead byte may start a valid sequence of its own.
            out.push_back(wchar_t(kEscapeBase + static_cast<unsigned char>(bytes[i])));
            ++i;
        }
    }
    return out;
}

std::string PathToBytes(std::wstring_view path) {
    std::string out;
    out.reserve(path.size());
    for (wchar_t wc : path) {
        const auto c = static_cast<std::uint32_t>(wc);
        // Only U+DC80..U+DCFF become raw bytes; other surrogates fall through to U+FFFD in
        // AppendUtf8.
        if (c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF) {
            out.push_back(char(c - kEscapeBase));
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

long long ParseDecimal(std::wstring_view text) {
    return ParseDecimalOf(text);
}
long long ParseDecimal(std::string_view text) {
    return ParseDecimalOf(text);
}

}  // namespace vantrel::text
