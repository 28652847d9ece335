/*
 * Checks the byte-level codecs that XML reading and writing rely on: the UTF-8 and UTF-16 decoders
 * and encoders, the Windows-1252 table, iconv-backed conversion, and the charset-name table that
 * picks among them. The Utf8 and Utf16 helpers wrap the decoders so that case tables can compare
 * the decoded text and, if asked, the DecodeOutcome. That outcome reports a count of invalid
 * sequences and whether the input ended inside a character. In every case shown, bad bytes become
 * U+FFFD rather than failing the decode, and the encoders return how many characters they could
 * not represent. ResolveEncoding maps a wide name to an EncodingKind and, for the Iconv kind, the
 * iconv name that DecodeWithIconv and EncodeWithIconv later open.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "xml/XmlEncoding.h"

namespace vantrel {
namespace {

// Decodes bytes as UTF-8. The cast only reinterprets the chars as unsigned bytes. The outcome
// pointer is optional, so round-trip checks can ignore the counts.
std::wstring Utf8(std::string_view bytes, DecodeOutcome* outcome = nullptr) {
    std::wstring out;
    const DecodeOutcome o =
        DecodeUtf8(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out);
    if (outcome) *outcome = o;
    return out;
}

// Same wrapper for UTF-16. bigEndian picks the byte order of each two-byte unit.
std::wstring Utf16(std::string_view bytes, bool bigEndian, DecodeOutcome* outcome = nullptr) {
    std::wstring out;
    const DecodeOutcome o =
        DecodeUtf16(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), bigEndian, out);
    if (outcome) *outcome = o;
    return out;
}

// invalid counts bad sequences inside the input. A sequence cut off by the end of input shows only
// in incompleteEnd and adds nothing to invalid, as the three end-of-input rows show.
struct Utf8Case {
    const char* what;
    std::string_view bytes;
    std::wstring expected;
    std::size_t invalid;
    bool incompleteEnd;
};

TEST(XmlEncoding, Utf8DecodesValidTextAndReplacesEveryInvalidSequence) {
    // Each byte of an overlong, surrogate or out-of-range form becomes its own U+FFFD and counts
    // once, so \xF4\x90\x80\x80 gives four. A valid prefix interrupted by another character, as in
    // \xE2\x82z, gives a single U+FFFD for the whole prefix. The nul row passes explicit lengths
    // because a literal with \0 would otherwise stop at the nul.
    const Utf8Case cases[] = {
        {"ascii", "abc", L"abc", 0, false},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E", L"\u00E9\u20AC\U0001D11E", 0,
         false},
        {"lone continuation byte", "a\x80z", L"a\uFFFDz", 1, false},
        {"overlong slash", "\xC0\xAF", L"\uFFFD\uFFFD", 2, false},
        {"overlong three bytes", "\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD", 3, false},
        {"encoded surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD", 3, false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD", 4, false},
        {"F5 and FF never appear", "\xF5\xFF", L"\uFFFD\uFFFD", 2, false},
        {"sequence cut by ASCII", "\xE2\x82z", L"\uFFFDz", 1, false},
        {"incomplete at the end", "ok\xE2\x82", L"ok\uFFFD", 0, true},
        {"incomplete four-byte at the end", "\xF0\x9D\x84", L"\uFFFD", 0, true},
        {"lead byte alone at the end", "\xC3", L"\uFFFD", 0, true},
        {"nul is a character", std::string_view("a\0b", 3), std::wstring(L"a\0b", 3), 0, false},
    };
    for (const Utf8Case& c : cases) {
        // Tags every failure in this iteration with the case name, since all rows share one set of
        // checks.
        SCOPED_TRACE(c.what);
        DecodeOutcome outcome;
        EXPECT_EQ(Utf8(c.bytes, &outcome), c.expected);
        EXPECT_EQ(outcome.invalid, c.invalid);
        EXPECT_EQ(outcome.incompleteEnd, c.incompleteEnd);
    }
}

// Only the little-endian bytes are listed; the big-endian input is derived in the loop by swapping
// bytes.
struct Utf16Case {
    const char* what;
    std::string_view littleEndian;
    std::wstring expected;
    std::size_t invalid;
    bool incompleteEnd;
};

TEST(XmlEncoding, Utf16JoinsSurrogatePairsAndReplacesBrokenOnes) {
    // Explicit lengths are needed because ASCII in UTF-16LE contains zero bytes. A high surrogate
    // followed by a non-surrogate unit counts as invalid. A high surrogate or odd byte at the very
    // end only sets incompleteEnd.
    const Utf16Case cases[] = {
        {"ascii", std::string_view("a\0b\0", 4), L"ab", 0, false},
        {"pair becomes one code point", std::string_view("\x34\xD8\x1E\xDD", 4), L"\U0001D11E", 0, false},
        {"lone low surrogate",
         std::string_view("\x1E\xDD"
                          "a\0",
                          4),
         L"\uFFFDa", 1, false},
        {"high surrogate then letter",
         std::string_view("\x34\xD8"
                          "a\0",
                          4),
         L"\uFFFDa", 1, false},
        {"high surrogate at the end", std::string_view("a\0\x34\xD8", 4), L"a\uFFFD", 0, true},
        {"odd final byte", std::string_view("a\0b", 3), L"a\uFFFD", 0, true},
        {"single byte", std::string_view("a", 1), L"\uFFFD", 0, true},
    };
    for (const Utf16Case& c : cases) {
        SCOPED_TRACE(c.what);
        DecodeOutcome outcome;
        EXPECT_EQ(Utf16(c.littleEndian, false, &outcome), c.expected);
        EXPECT_EQ(outcome.invalid, c.invalid);
        EXPECT_EQ(outcome.incompleteEnd, c.incompleteEnd);
        // The same units in the other byte order decode the same with bigEndian set.
        std::string swapped(c.littleEndian);
        // Swaps each complete pair. With an odd length the last byte stays where it is, so "a\0b"
        // becomes "\0ab" and still ends on one stray byte.
        for (std::size_t k = 0; k + 1 < swapped.size(); k += 2) std::swap(swapped[k], swapped[k + 1]);
        // Only the text of the swapped decode is compared, not its outcome.
        EXPECT_EQ(Utf16(swapped, true), c.expected);
    }
}

TEST(XmlEncoding, EncodersRoundTripEveryScalarValueKind) {
    // One character of each UTF-8 length, U+FFFD itself and the highest code point U+10FFFF. A
    // genuine U+FFFD must therefore round-trip without being counted as a loss.
    const std::wstring text = L"a\u00E9\u20AC\uFFFD\U0001D11E\U0010FFFF";
    std::string utf8;
    // A return of 0 means every character could be encoded.
    EXPECT_EQ(EncodeUtf8(text, utf8), 0u);
    EXPECT_EQ(utf8, "a\xC3\xA9\xE2\x82\xAC\xEF\xBF\xBD\xF0\x9D\x84\x9E\xF4\x8F\xBF\xBF");
    EXPECT_EQ(Utf8(utf8), text);
    // Both byte orders must round-trip; the encoded bytes themselves are only compared for UTF-8.
    for (const bool bigEndian : {false, true}) {
        std::string utf16;
        EXPECT_EQ(EncodeUtf16(text, bigEndian, utf16), 0u);
        EXPECT_EQ(Utf16(utf16, bigEndian), text);
    }
}

TEST(XmlEncoding, EncodersCountWhatIsNotACharacter) {
    // A lone surrogate, a value above U+10FFFF and static_cast<wchar_t>(-1) are each not a
    // character, so each encoder returns 3 while 'a' passes through.
    const std::wstring bad = {L'a', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000),
                              static_cast<wchar_t>(-1)};
    std::string utf8, utf16, ansi;
    EXPECT_EQ(EncodeUtf8(bad, utf8), 3u);
    // UTF-8 writes U+FFFD for each bad value and Windows-1252 writes '?'. The UTF-16 bytes are not
    // compared.
    EXPECT_EQ(utf8, "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(EncodeUtf16(bad, false, utf16), 3u);
    EXPECT_EQ(EncodeWindows1252(bad, ansi), 3u);
    EXPECT_EQ(ansi, "a???");
}

TEST(XmlEncoding, Windows1252MapsTheWholeByteRangeBothWays) {
    std::string all;
    // All 256 byte values in order, so text[b] is the character that byte b decodes to.
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::wstring text;
    DecodeWindows1252(reinterpret_cast<const std::uint8_t*>(all.data()), all.size(), text);
    ASSERT_EQ(text.size(), 256u);
    EXPECT_EQ(text[0x80], L'\u20AC');
    EXPECT_EQ(text[0x92], L'\u2019');
    EXPECT_EQ(text[0x81], L'\u0081');  // undefined bytes keep their value, as on Windows
    EXPECT_EQ(text[0xE9], L'\u00E9');
    std::string back;
    // Zero losses and an exact match back mean no two bytes decode to the same character.
    EXPECT_EQ(EncodeWindows1252(text, back), 0u);
    EXPECT_EQ(back, all);
    std::string lossy;
    // Byte 0x80 decodes to U+20AC, not U+0080, and U+4E2D has no byte in the table, so both count
    // as losses.
    EXPECT_EQ(EncodeWindows1252(L"\u0080\u4E2D", lossy), 2u);
}

TEST(XmlEncoding, IconvConvertsMultibyteCharsetsAndReplacesBadBytes) {
    // "マウス" in Shift_JIS, then a byte that is not a character there, then a cut-off lead byte.
    const std::string sjis = "\x83\x7D\x83\x45\x83\x58\xFF\x83";
    std::wstring text;
    DecodeOutcome outcome;
    // CP932 is the iconv name the resolve table below gives for Shift_JIS.
    ASSERT_TRUE(DecodeWithIconv(reinterpret_cast<const std::uint8_t*>(sjis.data()), sjis.size(), "CP932",
                                text, outcome));
    EXPECT_EQ(text, L"\u30DE\u30A6\u30B9\uFFFD\uFFFD");
    // The 0xFF byte counts as invalid. The final lone lead byte becomes U+FFFD but only sets
    // incompleteEnd, as the UTF-8 and UTF-16 decoders do.
    EXPECT_EQ(outcome.invalid, 1u);
    EXPECT_TRUE(outcome.incompleteEnd);

    std::string gbk;
    std::size_t losses = 0;
    ASSERT_TRUE(EncodeWithIconv(L"\u4E2D\u6587 \u30DE", "CP936", gbk, losses));
    EXPECT_EQ(losses, 0u);  // GBK has the katakana too
    std::wstring back;
    // outcome is reused here; only the text of this decode is checked.
    ASSERT_TRUE(DecodeWithIconv(reinterpret_cast<const std::uint8_t*>(gbk.data()), gbk.size(), "CP936", back,
                                outcome));
    EXPECT_EQ(back, L"\u4E2D\u6587 \u30DE");

    std::string latin2;
    // U+0105 has a Latin-2 byte and U+4E2D has none, so the encoder writes '?' in its place and
    // reports one loss.
    ASSERT_TRUE(EncodeWithIconv(L"\u0105\u4E2Dz", "ISO-8859-2", latin2, losses));
    EXPECT_EQ(losses, 1u);
    EXPECT_EQ(latin2, "\xB1?z");

    // A charset name iconv cannot open makes the call return false instead of producing text.
    EXPECT_FALSE(DecodeWithIconv(nullptr, 0, "NO-SUCH-CHARSET", text, outcome));
}

// known is false for names outside the table; those fall back to Windows1252 with an empty iconv
// name.
struct ResolveCase {
    const wchar_t* name;
    EncodingKind kind;
    const char* iconvName;
    bool known;
};

TEST(XmlEncoding, CharsetNamesResolveThroughTheFixedTable) {
    // Matching ignores case and accepts aliases such as cp65001, x-cp1250 and gb2312, and plain
    // utf-16 resolves to little-endian. Names that only resemble entries are unknown:
    // windows-1259, iso-8859-12, an iconv //TRANSLIT suffix, a non-ASCII letter, and ANSI itself.
    const ResolveCase cases[] = {
        {L"UTF-8", EncodingKind::Utf8, "", true},
        {L"cp65001", EncodingKind::Utf8, "", true},
        {L"utf-16", EncodingKind::Utf16Le, "", true},
        {L"UTF-16BE", EncodingKind::Utf16Be, "", true},
        {L"windows-1252", EncodingKind::Windows1252, "", true},
        {L"CP1252", EncodingKind::Windows1252, "", true},
        {L"windows-1251", EncodingKind::Iconv, "CP1251", true},
        {L"x-cp1250", EncodingKind::Iconv, "CP1250", true},
        {L"Shift-JIS", EncodingKind::Iconv, "CP932", true},
        {L"shift_jis", EncodingKind::Iconv, "CP932", true},
        {L"GBK", EncodingKind::Iconv, "CP936", true},
        {L"gb2312", EncodingKind::Iconv, "CP936", true},
        {L"GB18030", EncodingKind::Iconv, "GB18030", true},
        {L"Big5", EncodingKind::Iconv, "CP950", true},
        {L"EUC-KR", EncodingKind::Iconv, "CP949", true},
        {L"ISO-8859-2", EncodingKind::Iconv, "ISO-8859-2", true},
        {L"iso8859-15", EncodingKind::Iconv, "ISO-8859-15", true},
        {L"ibm437", EncodingKind::Iconv, "CP437", true},
        {L"ANSI", EncodingKind::Windows1252, "", false},
        {L"", EncodingKind::Windows1252, "", false},
        {L"klingon-42", EncodingKind::Windows1252, "", false},
        {L"windows-1259", EncodingKind::Windows1252, "", false},
        {L"iso-8859-12", EncodingKind::Windows1252, "", false},
        {L"UTF-8//TRANSLIT", EncodingKind::Windows1252, "", false},
        {L"\u00FCtf-8", EncodingKind::Windows1252, "", false},
    };
    for (const ResolveCase& c : cases) {
        // PrintToString gives the trace a readable form of each wide name, the empty one included.
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        const ResolvedEncoding resolved = ResolveEncoding(c.name);
        EXPECT_EQ(resolved.kind, c.kind);
        EXPECT_EQ(resolved.iconvName, c.iconvName);
        EXPECT_EQ(resolved.known, c.known);
    }
}

TEST(XmlEncoding, EveryIconvNameInTheTableOpens) {
    // Resolving and then opening each name proves that the table's iconv targets exist in the
    // iconv in use. The test expects every one of them to decode "abc" unchanged.
    for (const wchar_t* name :
         {L"windows-1250", L"windows-1258", L"shift-jis", L"euc-jp", L"iso-2022-jp", L"gbk", L"gb18030",
          L"big5", L"big5-hkscs", L"euc-kr", L"johab", L"koi8-r", L"koi8-u", L"tis-620", L"macintosh",
          L"us-ascii", L"utf-7", L"cp866", L"iso-8859-16"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        const ResolvedEncoding resolved = ResolveEncoding(name);
        // ASSERT ends the whole test on a name that resolves to a built-in kind, since its empty
        // iconvName could not be opened.
        ASSERT_EQ(resolved.kind, EncodingKind::Iconv);
        std::wstring text;
        DecodeOutcome outcome;
        const std::string abc = "abc";
        EXPECT_TRUE(DecodeWithIconv(reinterpret_cast<const std::uint8_t*>(abc.data()), abc.size(),
                                    resolved.iconvName.c_str(), text, outcome));
        EXPECT_EQ(text, L"abc");
    }
}

}  // namespace
}  // namespace vantrel
