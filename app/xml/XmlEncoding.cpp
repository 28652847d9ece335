/*
 * Turns file bytes into wide text and back, one code point per wchar_t, and maps charset names
 * found in XML declarations to a way of converting them. UTF-8, UTF-16 in either byte order and
 * Windows-1252 are converted by hand; other charsets go through iconv to and from the platform's
 * wchar_t encoding. Decoders append to `out`, put U+FFFD in place of bad input and add their
 * counts to a DecodeOutcome. Encoders append to `out` and return or add a count of characters they
 * could not represent. ResolveEncoding tells a caller which of these paths a declared name needs.
 */
#include "xml/XmlEncoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace vantrel {

namespace {

// Windows-1252 bytes 0x80-0x9F; the five undefined bytes keep their own value (C1 controls).
constexpr char16_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// True for code points Unicode allows as characters: at most 0x10FFFF and not a surrogate. For
// example, 0xD800 and 0x110000 are both false.
bool IsScalarValue(std::uint32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// Closes an iconv descriptor on every path out.
class IconvHandle {
public:
    // iconv_open returns (iconv_t)-1 on failure, which ok() checks; the destructor closes only a
    // descriptor that was opened.
    IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (ok()) iconv_close(cd_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// iconvName is set only for the Iconv kind; the built-in kinds leave it null.
struct Alias {
    const char* name;
    EncodingKind kind;
    const char* iconvName;
};

// Charset names as XML files declare them, lower case. Names of the form windows-125x, cpNNN,
// iso-8859-N are handled by pattern below.
constexpr Alias kAliases[] = {
    {"utf-8", EncodingKind::Utf8, nullptr},
    {"utf8", EncodingKind::Utf8, nullptr},
    {"cp65001", EncodingKind::Utf8, nullptr},
    {"unicode-1-1-utf-8", EncodingKind::Utf8, nullptr},
    {"utf-16", EncodingKind::Utf16Le, nullptr},
    {"utf-16le", EncodingKind::Utf16Le, nullptr},
    {"utf16", EncodingKind::Utf16Le, nullptr},
    {"ucs-2", EncodingKind::Utf16Le, nullptr},
    {"unicode", EncodingKind::Utf16Le, nullptr},
    {"cp1200", EncodingKind::Utf16Le, nullptr},
    {"utf-16be", EncodingKind::Utf16Be, nullptr},
    {"unicodefffe", EncodingKind::Utf16Be, nullptr},
    {"cp1201", EncodingKind::Utf16Be, nullptr},
    {"latin1", EncodingKind::Iconv, "ISO-8859-1"},
    {"l1", EncodingKind::Iconv, "ISO-8859-1"},
    {"us-ascii", EncodingKind::Iconv, "ASCII"},
    {"ascii", EncodingKind::Iconv, "ASCII"},
    {"shift_jis", EncodingKind::Iconv, "CP932"},
    {"shift-jis", EncodingKind::Iconv, "CP932"},
    {"sjis", EncodingKind::Iconv, "CP932"},
    {"x-sjis", EncodingKind::Iconv, "CP932"},
    {"ms_kanji", EncodingKind::Iconv, "CP932"},
    {"csshiftjis", EncodingKind::Iconv, "CP932"},
    {"windows-31j", EncodingKind::Iconv, "CP932"},
    {"cp932", EncodingKind::Iconv, "CP932"},
    {"euc-jp", EncodingKind::Iconv, "EUC-JP"},
    {"x-euc-jp", EncodingKind::Iconv, "EUC-JP"},
    {"iso-2022-jp", EncodingKind::Iconv, "ISO-2022-JP"},
    {"csiso2022jp", EncodingKind::Iconv, "ISO-2022-JP"},
    {"gb2312", EncodingKind::Iconv, "CP936"},
    {"gbk", EncodingKind::Iconv, "CP936"},
    {"cp936", EncodingKind::Iconv, "CP936"},
    {"x-gbk", EncodingKind::Iconv, "CP936"},
    {"gb_2312-80", EncodingKind::Iconv, "CP936"},
    {"csgb2312", EncodingKind::Iconv, "CP936"},
    {"euc-cn", EncodingKind::Iconv, "CP936"},
    {"chinese", EncodingKind::Iconv, "CP936"},
    {"gb18030", EncodingKind::Iconv, "GB18030"},
    {"cp54936", EncodingKind::Iconv, "GB18030"},
    {"big5", EncodingKind::Iconv, "CP950"},
    {"cp950", EncodingKind::Iconv, "CP950"},
    {"csbig5", EncodingKind::Iconv, "CP950"},
    {"x-x-big5", EncodingKind::Iconv, "CP950"},
    {"big5-hkscs", EncodingKind::Iconv, "BIG5-HKSCS"},
    {"euc-kr", EncodingKind::Iconv, "CP949"},
    {"ks_c_5601-1987", EncodingKind::Iconv, "CP949"},
    {"ks_c_5601", EncodingKind::Iconv, "CP949"},
    {"ksc_5601", EncodingKind::Iconv, "CP949"},
    {"csksc56011987", EncodingKind::Iconv, "CP949"},
    {"korean", EncodingKind::Iconv, "CP949"},
    {"cp949", EncodingKind::Iconv, "CP949"},
    {"uhc", EncodingKind::Iconv, "CP949"},
    {"johab", EncodingKind::Iconv, "JOHAB"},
    {"cp1361", EncodingKind::Iconv, "JOHAB"},
    {"koi8-r", EncodingKind::Iconv, "KOI8-R"},
    {"cskoi8r", EncodingKind::Iconv, "KOI8-R"},
    {"koi8-u", EncodingKind::Iconv, "KOI8-U"},
    {"tis-620", EncodingKind::Iconv, "CP874"},
    {"windows-874", EncodingKind::Iconv, "CP874"},
    {"dos-874", EncodingKind::Iconv, "CP874"},
    {"cp874", EncodingKind::Iconv, "CP874"},
    {"iso-8859-11", EncodingKind::Iconv, "CP874"},
    {"macintosh", EncodingKind::Iconv, "MACINTOSH"},
    {"x-mac-roman", EncodingKind::Iconv, "MACINTOSH"},
    {"utf-7", EncodingKind::Iconv, "UTF-7"},
    {"cp65000", EncodingKind::Iconv, "UTF-7"},
};

// Unsigned decimal number making up all of `digits`, or -1.
int WholeNumber(std::string_view digits) {
    // At most five digits, so the value stays under 100000 and cannot overflow an int. For
    // example, "1252" gives 1252, while "12a", "" and "-850" give -1.
    if (digits.empty() || digits.size() > 5) return -1;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// substr clamps to the length of `s`, so a string shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// A result for a charset that only iconv can convert, marked the same way as an entry found in the
// alias table.
ResolvedEncoding Charset(std::string name) {
    return {EncodingKind::Iconv, std::move(name), true};
}

}  // namespace

// Worked example: E2 82 AC takes cp = 0x2 from the lead byte, then (0x2 << 6) | 0x02 = 0x82, then
// (0x82 << 6) | 0x2C = 0x20AC. Lead bytes 80-C1 and F5-FF can never start a sequence, so each
// becomes one U+FFFD.
DecodeOutcome DecodeUtf8(const std::uint8_t* data, std::size_t size, std::wstring& out) {
    DecodeOutcome outcome;
    out.reserve(out.size() + size);
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t lead = data[i];
        if (lead < 0x80) {
            out.push_back(static_cast<wchar_t>(lead));
            ++i;
            continue;
        }
        // The allowed range of the first continuation byte excludes overlong forms, surrogates and
        // values above U+10FFFF; the later continuation bytes are always 80-BF.
        std::size_t need = 0;
        std::uint32_t cp = 0;
        std::uint8_t low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            need = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            need = 2;
            cp = lead & 0x0F;
            // E0 9F BF would spell U+07FF, which fits in two bytes, so E0 needs A0 or above; ED A0
            // 80 would be the surrogate U+D800, so ED stops at 9F.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            need = 3;
            cp = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            out.push_back(kReplacementChar);
            ++outcome.invalid;
            ++i;
            continue;
        }
        // On a bad byte, `j` stays on that byte, so the next pass reads it as a new lead. E2 82 41
        // therefore gives U+FFFD and then 'A', and the 'A' is not lost.
        std::size_t j = i + 1;
        std::size_t got = 0;
        bool bad = false;
        while (got < need && j < size) {
            const std::uint8_t c = data[j];
            if (c < (got == 0 ? low : 0x80) || c > (got == 0 ? high : 0xBF)) {
                bad = true;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
            ++j;
            ++got;
        }
        if (got == need) {
            out.push_back(static_cast<wchar_t>(cp));
        } else {
            // The maximal valid prefix becomes one replacement character.
            out.push_back(kReplacementChar);
            if (bad) {
                ++outcome.invalid;
            } else {
                // The input ran out in the middle of a valid sequence, so the sequence was cut off
                // at the end rather than malformed.
                outcome.incompleteEnd = true;
            }
        }
        i = j;
    }
    return outcome;
}

// Worked example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone low surrogate
// counts as invalid, and a high surrogate in the last unit counts as an incomplete end.
DecodeOutcome DecodeUtf16(const std::uint8_t* data, std::size_t size, bool bigEndian, std::wstring& out) {
    DecodeOutcome outcome;
    const std::size_t units = size / 2;
    out.reserve(out.size() + units);
    auto unit = [&](std::size_t k) -> std::uint32_t {
        const std::uint8_t a = data[2 * k], b = data[2 * k + 1];
        // The byte order decides which of the two bytes is the high one: bytes 41 00 read as
        // 0x0041 in little-endian order.
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    for (std::size_t k = 0; k < units; ++k) {
        const std::uint32_t u = unit(k);
        if (u < 0xD800 || u > 0xDFFF) {
            out.push_back(static_cast<wchar_t>(u));
        } else if (u >= 0xDC00) {
            out.push_back(kReplacementChar);
            ++outcome.invalid;
        } else if (k + 1 == units) {
            out.push_back(kReplacementChar);
            outcome.incompleteEnd = true;
        } else if (const std::uint32_t v = unit(k + 1); v >= 0xDC00 && v <= 0xDFFF) {
            out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00)));
            ++k;
        } else {
            out.push_back(kReplacementChar);
            ++outcome.invalid;
        }
    }
    // An odd trailing byte cannot form a unit, so it is reported as an incomplete end.
    if (size % 2 != 0) {
        out.push_back(kReplacementChar);
        outcome.incompleteEnd = true;
    }
    return outcome;
}

void DecodeWindows1252(const std::uint8_t* data, std::size_t size, std::wstring& out) {
    out.reserve(out.size() + size);
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        // Bytes below 0x80 and from A0 to FF have the same value as their code point. Only 80-9F
        // go through the table, at index b - 0x80. This decoder has no failure case.
        out.push_back(b >= 0x80 && b < 0xA0 ? static_cast<wchar_t>(kWindows1252High[b - 0x80])
                                            : static_cast<wchar_t>(b));
    }
}

// Returns false only when iconv cannot open the charset, and `out` is then untouched. Otherwise it
// returns true even when input was bad, since bad input is reported through `outcome`, whose
// counts are added to rather than reset.
bool DecodeWithIconv(const std::uint8_t* data, std::size_t size, const char* charset, std::wstring& out,
                     DecodeOutcome& outcome) {
    IconvHandle cd("WCHAR_T", charset);
    if (!cd.ok()) return false;
    out.reserve(out.size() + size);
    // iconv's interface is not const-correct; it never writes through the input pointer.
    char* in = const_cast<char*>(reinterpret_cast<const char*>(data));
    std::size_t inLeft = size;
    wchar_t buffer[1024];
    auto append = [&](char* outEnd) {
        out.append(buffer,
                   static_cast<std::size_t>(outEnd - reinterpret_cast<char*>(buffer)) / sizeof(wchar_t));
    };
    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(buffer);
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
        // errno is saved at once, because the allocation inside append may change it before it is
        // checked.
        const int error = errno;
        append(outPtr);
        if (result != static_cast<std::size_t>(-1)) break;
        // E2BIG only means the 1024-character buffer is full; the converted part has already been
        // appended, so the loop simply goes on.
        if (error == E2BIG) continue;
        out.push_back(kReplacementChar);
        if (error == EINVAL) {
            outcome.incompleteEnd = true;
            break;
        }
        ++outcome.invalid;
        // On an illegal sequence only one byte is skipped. In a multibyte charset the rest of that
        // sequence is then tried as new input, and each part that fails adds another U+FFFD.
        ++in;
        --inLeft;
    }
    char* outPtr = reinterpret_cast<char*>(buffer);
    std::size_t outLeft = sizeof buffer;
    // An iconv call with null input returns the descriptor to its initial state and writes
    // anything that step produces, so nothing held back is lost.
    iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft);
    append(outPtr);
    return true;
}

// Worked example: U+20AC is below 0x10000, so it becomes E2 82 AC. Surrogates and values above
// 0x10FFFF, including negative wchar_t values after the cast, become U+FFFD and are counted as
// losses.
std::size_t EncodeUtf8(std::wstring_view text, std::string& out) {
    std::size_t losses = 0;
    out.reserve(out.size() + text.size());
    for (const wchar_t wc : text) {
        std::uint32_t c = static_cast<std::uint32_t>(wc);
        if (!IsScalarValue(c)) {
            c = kReplacementChar;
            ++losses;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return losses;
}

// Code points above 0xFFFF become a surrogate pair: 0x1F600 gives 0xD800 + 0x3D = 0xD83D and then
// 0xDC00 + 0x200 = 0xDE00. No byte-order mark is written here.
std::size_t EncodeUtf16(std::wstring_view text, bool bigEndian, std::string& out) {
    std::size_t losses = 0;
    out.reserve(out.size() + 2 * text.size());
    auto put = [&](std::uint32_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out.push_back(bigEndian ? hi : lo);
        out.push_back(bigEndian ? lo : hi);
    };
    for (const wchar_t wc : text) {
        std::uint32_t c = static_cast<std::uint32_t>(wc);
        if (!IsScalarValue(c)) {
            c = kReplacementChar;
            ++losses;
        }
        if (c < 0x10000) {
            put(c);
        } else {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return losses;
}

std::size_t EncodeWindows1252(std::wstring_view text, std::string& out) {
    std::size_t losses = 0;
    out.reserve(out.size() + text.size());
    for (const wchar_t wc : text) {
        const std::uint32_t c = static_cast<std::uint32_t>(wc);
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        // Code points outside the two direct ranges are found by their position in the table, so
        // they round-trip with DecodeWindows1252. Code points with no byte become '?' and are
        // counted as losses.
        const auto* found = std::find(std::begin(kWindows1252High), std::end(kWindows1252High), c);
        if (c <= 0xFFFF && found != std::end(kWindows1252High)) {
            out.push_back(static_cast<char>(0x80 + (found - std::begin(kWindows1252High))));
        } else {
            out.push_back('?');
            ++losses;
        }
    }
    return losses;
}

// Like DecodeWithIconv, this returns false without changing `out` only when the charset cannot be
// opened, and it adds to the caller's `losses` rather than replacing them.
bool EncodeWithIconv(std::wstring_view text, const char* charset, std::string& out, std::size_t& losses) {
    IconvHandle cd(charset, "WCHAR_T");
    if (!cd.ok()) return false;
    char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
    std::size_t inLeft = text.size() * sizeof(wchar_t);
    char buffer[4096];
    while (inLeft >= sizeof(wchar_t)) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result != static_cast<std::size_t>(-1)) break;
        if (error == E2BIG) continue;
        // Not representable in the charset (or not a character at all): one '?' in its place.
        out.push_back('?');
        ++losses;
        in += sizeof(wchar_t);
        inLeft -= sizeof(wchar_t);
    }
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    // For stateful charsets such as ISO-2022-JP, this call writes the sequence that switches back
    // to the initial state, so the output ends in a complete state.
    iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    return true;
}

// Names are lower-cased as ASCII. Any character that is not ASCII, or is zero or below, and any
// name longer than 40 characters give the same empty result as an unknown name.
ResolvedEncoding ResolveEncoding(std::wstring_view name) {
    std::string lower;
    for (const wchar_t c : name) {
        if (c <= 0 || c >= 0x80 || lower.size() >= 40) return {};
        lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    for (const Alias& alias : kAliases) {
        if (lower == alias.name) {
            return {alias.kind, alias.iconvName ? alias.iconvName : "", true};
        }
    }
    std::string_view s = lower;
    // The "x-" prefix is removed only after the alias table has been searched, so the patterns
    // below also accept names such as "x-cp1251".
    if (StartsWith(s, "x-")) s.remove_prefix(2);
    // windows-1250 ... windows-1258 and their cp names.
    for (std::string_view prefix : {"windows-", "cp"}) {
        if (!StartsWith(s, prefix)) continue;
        const int number = WholeNumber(s.substr(prefix.size()));
        if (number == 1252) return {EncodingKind::Windows1252, "", true};
        if (number >= 1250 && number <= 1258) return Charset("CP" + std::to_string(number));
    }
    // DOS code pages.
    for (std::string_view prefix : {"cp", "ibm", "ibm-", "dos-"}) {
        if (!StartsWith(s, prefix)) continue;
        const int number = WholeNumber(s.substr(prefix.size()));
        constexpr int kDosPages[] = {437, 737, 775, 850, 852, 855, 857, 858,
                                     860, 861, 862, 863, 864, 865, 866, 869};
        if (std::find(std::begin(kDosPages), std::end(kDosPages), number) != std::end(kDosPages)) {
            return Charset("CP" + std::to_string(number));
        }
    }
    // iso-8859-1 ... iso-8859-16.
    for (std::string_view prefix : {"iso-8859-", "iso8859-", "iso_8859-", "iso8859_", "iso-8859_"}) {
        if (!StartsWith(s, prefix)) continue;
        const int number = WholeNumber(s.substr(prefix.size()));
        // Numbers 1 to 16 are accepted except 12. "ISO_8859-5" becomes "ISO-8859-5".
        if (number >= 1 && number <= 16 && number != 12) return Charset("ISO-8859-" + std::to_string(number));
    }
    return {};
}

// The count of losses is dropped; characters that cannot be encoded appear as U+FFFD.
std::string WideToUtf8(std::wstring_view text) {
    std::string out;
    EncodeUtf8(text, out);
    return out;
}

// The DecodeOutcome is dropped; malformed bytes appear in the result only as U+FFFD.
std::wstring Utf8ToWide(std::string_view text) {
    std::wstring out;
    DecodeUtf8(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), out);
    return out;
}

}  // namespace vantrel
