#pragma once

// Conversions between the bytes of a file and the wide text of an XML document. Wide texts are
// std::wstring holding one Unicode code point per wchar_t (UTF-32 on Linux). No function here throws
// or fails on bad input: bytes that do not decode become U+FFFD, and characters that cannot be encoded
// are counted as losses.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

inline constexpr wchar_t kReplacementChar = 0xFFFD;

// What a decoder met besides well-formed input.
struct DecodeOutcome {
    std::size_t invalid = 0;     // invalid sequences, each replaced by U+FFFD
    bool incompleteEnd = false;  // the input stopped inside a character (also replaced by U+FFFD)
};

// Appends the decoded text to `out`.
DecodeOutcome DecodeUtf8(const std::uint8_t* data, std::size_t size, std::wstring& out);
// UTF-16 with surrogate pairs joined into single code points; lone surrogates become U+FFFD and an
// odd final byte or a final high surrogate is an incomplete end.
DecodeOutcome DecodeUtf16(const std::uint8_t* data, std::size_t size, bool bigEndian, std::wstring& out);
// Windows-1252 decoded without iconv, so the "ANSI" fallback never depends on installed converters. The
// five bytes that Windows-1252 leaves undefined map to the C1 controls of the same value, as Windows does.
void DecodeWindows1252(const std::uint8_t* data, std::size_t size, std::wstring& out);
// Any charset glibc's iconv knows, by its iconv name. False (nothing appended) when iconv cannot open it.
bool DecodeWithIconv(const std::uint8_t* data, std::size_t size, const char* charset, std::wstring& out,
                     DecodeOutcome& outcome);

// Encoders append to `out` and return the number of characters that could not be represented; those
// are written as U+FFFD (Unicode encodings) or '?' (charsets). Code points above U+10FFFF, surrogates
// and negative wchar_t values are never representable.
std::size_t EncodeUtf8(std::wstring_view text, std::string& out);
std::size_t EncodeUtf16(std::wstring_view text, bool bigEndian, std::string& out);
std::size_t EncodeWindows1252(std::wstring_view text, std::string& out);
// False (nothing appended) when iconv cannot open the charset.
bool EncodeWithIconv(std::wstring_view text, const char* charset, std::string& out, std::size_t& losses);

// How a declared encoding name is read and written.
enum class EncodingKind {
    Utf8,
    Utf16Le,      // "UTF-16", "UTF-16LE", "UCS-2", "unicode"
    Utf16Be,      // "UTF-16BE", "unicodeFFFE"
    Windows1252,  // "ANSI", "windows-1252" and every name the table does not know
    Iconv,        // another charset, converted by iconv under `iconvName`
};

struct ResolvedEncoding {
    EncodingKind kind = EncodingKind::Windows1252;
    std::string iconvName;  // for EncodingKind::Iconv
    bool known = false;     // false when the name was empty, "ANSI" or unknown: the ANSI fallback
};

// Looks a charset name up (ASCII case-insensitive) in a fixed table of the names XML files use
// ("shift-jis", "gbk", "gb18030", "cp65001", "windows-1252", "iso-8859-2", ...). An empty name, "ANSI"
// and unknown names resolve to Windows-1252, the system ANSI code page on Linux.
ResolvedEncoding ResolveEncoding(std::wstring_view name);

// UTF-8 conversions of messages and of names that are only shown (lossy: invalid input becomes U+FFFD);
// paths convert with text::PathToBytes and text::PathFromBytes.
std::string WideToUtf8(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view text);

}  // namespace vantrel
