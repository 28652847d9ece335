#include <gtest/gtest.h>

#include <climits>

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
