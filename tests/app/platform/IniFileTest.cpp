/*
 * Checks that IniFile turns raw bytes in UTF-8 or UTF-16 of either byte order into wide text,
 * parses sections and key=value lines from it, and answers lookups. Each test feeds text through
 * DecodeBytes and LoadText, or calls Load on a path, then queries GetValue, HasValue or
 * HasSection. Anything missing, repeated or malformed reads as empty or is skipped rather than
 * failing the load.
 */
#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

using namespace std::literals;

// The text mixes LF and CRLF line ends, a comment line, blanks around a key and value, a quoted
// value and a second section holding the same key as the first.
const char kText[] = "; comment\n[LAN]\n1=Vell Mouse\r\n  21 =  Versão  \n544=\" s\"\n[other]\n1=elsewhere\n";

TEST(IniFile, ReadsEveryEncodingTheTextsAreWrittenIn) {
    const std::string utf8 = kText;
    std::string utf16le = "\xFF\xFE", utf16be = "\xFE\xFF";
    for (wchar_t c : IniFile::DecodeBytes(utf8)) {
        // Each decoded character is re-encoded as two bytes, low byte first for little-endian and
        // high byte first for big-endian; this works because every character of kText fits in 16
        // bits.
        utf16le += {char(c & 0xFF), char(c >> 8)};
        utf16be += {char(c >> 8), char(c & 0xFF)};
    }
    // The same content as plain UTF-8, UTF-8 with its byte-order mark, and both UTF-16 forms with
    // theirs must give identical lookups.
    for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8, utf16le, utf16be}) {
        IniFile ini;
        ini.LoadText(IniFile::DecodeBytes(bytes));
        EXPECT_EQ(ini.GetValue(L"LAN", L"1"), L"Vell Mouse");
        EXPECT_EQ(ini.GetValue(L"lan", L"21"), L"Versão");  // names ignore case, values are trimmed
        EXPECT_EQ(ini.GetValue(L"LAN", L"544"), L" s");     // quotes keep a leading blank
        EXPECT_EQ(ini.GetValue(L"other", L"1"), L"elsewhere");
    }
}

TEST(IniFile, MissingPiecesReadAsEmpty) {
    IniFile ini;
    // A repeated key keeps its first value, a line without '=' is dropped, and an unclosed section
    // header still opens a section that later lookups can find.
    ini.LoadText(L"[LAN]\n7=first\n7=second\nnot a pair\n[broken\nx=1\n");
    EXPECT_EQ(ini.GetValue(L"LAN", L"7"), L"first");
    EXPECT_EQ(ini.GetValue(L"LAN", L"8"), L"");
    EXPECT_EQ(ini.GetValue(L"none", L"7"), L"");
    EXPECT_EQ(ini.GetValue(L"broken", L"x"), L"1");
    EXPECT_FALSE(ini.HasValue(L"LAN", L"not a pair"));
}

TEST(IniFile, BadBytesNeverFailTheLoad) {
    // Odd-length UTF-16, lone surrogates and invalid UTF-8 all decode to replacement characters.
    EXPECT_EQ(IniFile::DecodeBytes("\xFF\xFE"
                                   "a\x00\x00\xD8"
                                   "b"sv),
              std::wstring(L"a\xFFFD\xFFFD"));
    EXPECT_EQ(IniFile::DecodeBytes("a=\xC3"), std::wstring(L"a=\xFFFD"));
    test::TempDir dir;
    IniFile ini;
    EXPECT_EQ(ini.Load(dir / "missing.lan"), ReadStatus::Missing);
    EXPECT_FALSE(ini.HasSection(L"LAN"));
}

}  // namespace
}  // namespace vantrel
