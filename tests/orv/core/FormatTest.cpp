#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "orv/Format.h"

namespace {

using Orv::CString;
using Orv::Format;

TEST(Format, FormatsTheSystemsFormatStringsAsWritten) {
    const CString version = L"1.0.4";
    EXPECT_EQ(Format(L"%s: v%s", L"Version", version), L"Version: v1.0.4");
    EXPECT_EQ(Format(L"VID_%04X&PID_%04X&MI_%02X", 0x3a7c, 0x5101, 2), L"VID_3A7C&PID_5101&MI_02");
    EXPECT_EQ(Format(L"%slanguage/%d.lan", L"/opt/vell/", 2070), L"/opt/vell/language/2070.lan");
    EXPECT_EQ(Format(L"%s %d", L"Macro", 3), L"Macro 3");
    EXPECT_EQ(Format(L"%d%%", 50), L"50%");
    EXPECT_EQ(Format(L"[%-5s|%5s|%.2s]", L"ab", L"cd", L"wxyz"), L"[ab   |   cd|wx]");
    EXPECT_EQ(Format(L"%x %u %ld %lld", 255u, 7u, -3L, 1LL << 40), L"ff 7 -3 1099511627776");
    EXPECT_EQ(Format(L"%.1f", 2.25), L"2.2");
    EXPECT_EQ(Format(L"%c%c", L'O', wchar_t(0x10348)), CString(L"O") + wchar_t(0x10348));
    EXPECT_EQ(Format(L"%s", L"Профиль 自定义"), L"Профиль 自定义");
}

// A format that does not match its arguments must print something harmless, never read past them.
TEST(Format, MismatchedOrMissingArgumentsAreHarmless) {
    EXPECT_EQ(Format(L"%s and %s", L"one"), L"one and ");
    EXPECT_EQ(Format(L"%d", L"12abc"), L"12");
    EXPECT_EQ(Format(L"%s", 42), L"42");
    EXPECT_EQ(Format(L"%d"), L"");
    EXPECT_EQ(Format(L"100%"), L"100%");
    EXPECT_EQ(Format(L"%q"), L"%q");
    EXPECT_EQ(Format(L"%s", static_cast<const wchar_t*>(nullptr)), L"");
    EXPECT_EQ(Format(L"%999999999d", 1).size(), 4096u);
}

// Widths and precisions from the arguments are as hostile as written ones: a language file is a format
// string anyone can edit, and its arguments need not be what it expects.
TEST(Format, StarWidthsAndPrecisionsBehaveAsPrintfWithinTheSameCap) {
    struct Case {
        CString got;
        CString expected;
    };
    const CString pad(4095, L' ');
    const CString zeros(4095, L'0');
    const Case cases[] = {
        {Format(L"%*d", 100000000, 1), pad + L"1"},
        {Format(L"%*d", INT_MIN, 1), L"1" + pad},
        {Format(L"%*d", LLONG_MIN, 1), L"1" + pad},
        {Format(L"%*d", 1e300, 7), pad + L"7"},
        {Format(L"%.*d", 5000, 7), zeros + L"7"},
        {Format(L"[%*s|%*s]", 3, L"a", -3, L"b"), L"[  a|b  ]"},
        {Format(L"%.*s|%.*s|%.s", -1, L"whole", 2, L"whole", L"whole"), L"whole|wh|"},
        {Format(L"%.*d", -5, 42), L"42"},
        {Format(L"%d|%d|%d", 1e300, -1e300, std::numeric_limits<double>::quiet_NaN()),
         L"9223372036854775807|-9223372036854775808|0"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << "case " << &c - cases;
}

}  // namespace
