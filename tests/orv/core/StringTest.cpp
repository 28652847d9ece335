#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "orv/Color.h"
#include "orv/Geometry.h"
#include "orv/Manager.h"
#include "orv/String.h"

namespace {

TEST(Utf8, RoundTripsTextOutsideAscii) {
    const Orv::CString text = L"Perfil ção Профиль 自定义 " + Orv::CString(1, wchar_t(0x1F3AE));
    EXPECT_EQ(Orv::FromUtf8(Orv::ToUtf8(text)), text);
    EXPECT_EQ(Orv::ToUtf8(L"é"), "\xC3\xA9");
}

TEST(Utf8, BadSequencesBecomeReplacementCharacters) {
    struct Case {
        const char* bytes;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"a\xFF"
         "b",
         L"a\xFFFD"
         L"b"},                 // byte that never starts a sequence
        {"a\xC3", L"a\xFFFD"},  // truncated at the end
        {"\xE2\x82"
         "x",
         L"\xFFFD"
         L"x"},                           // truncated in the middle
        {"\xC0\xAF", L"\xFFFD"},          // overlong encoding of '/'
        {"\xED\xA0\x80", L"\xFFFD"},      // encoded surrogate
        {"\xF4\x90\x80\x80", L"\xFFFD"},  // above U+10FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(Orv::FromUtf8(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(Orv::ToUtf8(Orv::CString(1, wchar_t(0xD800))), "\xEF\xBF\xBD");
}

// A file name that is not UTF-8 must name the same file after its trip through wide text.
TEST(PathBytes, EveryByteSurvivesTheTripThroughWideText) {
    struct Case {
        std::string bytes;
        Orv::CString path;
    };
    const Case cases[] = {
        {"", L""},
        {"/opt/vell/vantrel", L"/opt/vell/vantrel"},
        {"/home/ana/\xC3\xA7\xC3\xA3o/\xF0\x9F\x8E\xAE",
         L"/home/ana/ção/" + Orv::CString(1, wchar_t(0x1F3AE))},
        {"/Jogos\xE9/vantrel", L"/Jogos\xDCE9/vantrel"},  // Latin-1
        {"\xE9t\xE9", L"\xDCE9t\xDCE9"},
        {"\xC3\xA9\xE9", L"\xE9\xDCE9"},                    // valid, then Latin-1
        {"a\xC3", L"a\xDCC3"},                              // truncated at the end
        {"\xE2\x82x", L"\xDCE2\xDC82x"},                    // truncated in the middle
        {"\x80\xBF/", L"\xDC80\xDCBF/"},                    // lone continuation bytes
        {"\xC3\xC3\xA9", L"\xDCC3\xE9"},                    // a bad lead byte does not swallow what follows
        {"\xC0\xAF", L"\xDCC0\xDCAF"},                      // overlong '/'
        {"\xED\xB2\x80", L"\xDCED\xDCB2\xDC80"},            // U+DC80 itself, encoded: not the escape of 0x80
        {"\xF4\x90\x80\x80", L"\xDCF4\xDC90\xDC80\xDC80"},  // above U+10FFFF
        {"\xFF\xFE", L"\xDCFF\xDCFE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Orv::PathFromBytes(c.bytes), c.path) << c.bytes;
        EXPECT_EQ(Orv::PathToBytes(c.path), c.bytes) << c.bytes;
    }
    // Every string of up to two bytes, and longer ones made mostly of bytes above 0x7F.
    for (unsigned a = 0; a < 0x100; ++a) {
        for (unsigned b = 0; b < 0x100; ++b) {
            const std::string bytes{char(a), char(b)};
            ASSERT_EQ(Orv::PathToBytes(Orv::PathFromBytes(bytes)), bytes) << a << " " << b;
        }
    }
    std::uint32_t seed = 12345;
    for (int n = 0; n < 20000; ++n) {
        std::string bytes(n % 13, '\0');
        for (char& c : bytes) {
            seed = seed * 1664525u + 1013904223u;
            c = char(seed >> 24 | ((seed >> 20 & 3) != 0 ? 0x80 : 0));
        }
        ASSERT_EQ(Orv::PathToBytes(Orv::PathFromBytes(bytes)), bytes) << n;
    }
    // Wide text that never came from bytes converts as ToUtf8 converts it.
    EXPECT_EQ(Orv::PathToBytes(Orv::CString(1, wchar_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(Orv::PathToBytes(L"Perfis ção"), Orv::ToUtf8(L"Perfis ção"));
}

TEST(ParseDecimal, ReadsNumbersAsStoredTextIsRead) {
    struct Case {
        const wchar_t* text;
        long long value;
    };
    const Case cases[] = {{L"1033", 1033},
                          {L"", 0},
                          {L"abc", 0},
                          {L"  -12", -12},
                          {L"+7x", 7},
                          {L"12abc", 12},
                          {L"99999999999999999999", LLONG_MAX},
                          {L"-", 0},
                          {L"\t42\n", 42},
                          {L"-99999999999999999999", LLONG_MIN}};
    for (const auto& c : cases) EXPECT_EQ(Orv::ParseDecimal(c.text), c.value) << c.text;
}

TEST(Color, ConvertsBetweenArgbAndColorRef) {
    EXPECT_EQ(Orv::ArgbFromColorRef(Orv::MakeColorRef(0x1E, 0x90, 0xFF)), 0xFF1E90FFu);
    EXPECT_EQ(Orv::ColorRefFromArgb(0x801E90FF), 0x00FF901Eu);
    EXPECT_EQ(Orv::ArgbFromColorRef(0, 0), 0u);
}

TEST(Geometry, RectanglesHaveExclusiveEdges) {
    const Orv::CRect r(10, 20, 30, 60);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_TRUE(r.PtInRect({10, 20}));
    EXPECT_FALSE(r.PtInRect({30, 20}));
    EXPECT_EQ(Orv::CRect::Intersect(r, {25, 50, 100, 100}), Orv::CRect(25, 50, 30, 60));
    EXPECT_TRUE(Orv::CRect::Intersect(r, {30, 20, 40, 40}).IsRectEmpty());
    EXPECT_EQ(Orv::CRect::Union(r, {}), r);
    EXPECT_EQ(Orv::CRect::Union(r, {0, 0, 5, 5}), Orv::CRect(0, 0, 30, 60));
}

TEST(Manager, StartsWithTheLibraryDefaults) {
    EXPECT_EQ(Orv::Manager::GetDeviceName(), L"Mouse Driver");
    EXPECT_EQ(Orv::Manager::GetSelectColor(), 0xFF49FFE6u);
    EXPECT_EQ(Orv::Manager::GetFontWidth(), 16);
    EXPECT_EQ(Orv::Manager::GetTheme(), L"theme1/");
}

}  // namespace
