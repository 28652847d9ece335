/*
 * Checks the conversions between virtual keys, keyboard usages, modifier bits and key names. Each
 * test is table-driven or loops over a range, and streams a label or the hex usage into failure
 * messages. The round-trip test ties three functions together. For every usage in its ranges,
 * UsageToVirtualKey must give a nonzero key, VirtualKeyToUsage must map that key back to the same
 * usage, and UsageToKeyName must give a non-empty name.
 */
#include <gtest/gtest.h>

#include <string>

#include "protocol/KeyCodes.h"

namespace vantrel::protocol {
namespace {

// The table pins the edges. Digit 0 maps after 9 (0x27), and 0x88 and 0x8B come back unchanged
// while 0x8C gives 0. Shift without a side, 0, negative keys and 0x141 all give 0, so a key above
// 255 does not wrap onto 0x41.
TEST(KeyCodes, VirtualKeysBecomeKeyboardUsages) {
    struct Case {
        int virtualKey;
        int usage;
        const char* what;
    };
    const Case cases[] = {
        {0x41, 0x04, "A"},
        {0x5A, 0x1D, "Z"},
        {0x31, 0x1E, "1"},
        {0x39, 0x26, "9"},
        {0x30, 0x27, "0 comes after 9"},
        {0x0D, 0x28, "Enter"},
        {0x20, 0x2C, "Space"},
        {0xBD, 0x2D, "-"},
        {0xBF, 0x38, "/"},
        {0x14, 0x39, "Caps Lock"},
        {0x70, 0x3A, "F1"},
        {0x7B, 0x45, "F12"},
        {0x2C, 0x46, "Print Screen, not Space"},
        {0x26, 0x52, "Up"},
        {0x6C, 0x58, "keypad separator as keypad Enter"},
        {0x61, 0x59, "keypad 1"},
        {0x69, 0x61, "keypad 9"},
        {0x60, 0x62, "keypad 0"},
        {0x6E, 0x63, "keypad decimal"},
        {0xE2, 0x64, "the 102nd key"},
        {0x5D, 0x65, "Applications"},
        {0x7C, 0x68, "F13"},
        {0x87, 0x73, "F24"},
        {0xA2, 0xE0, "left Ctrl"},
        {0xA0, 0xE1, "left Shift"},
        {0xA4, 0xE2, "left Alt"},
        {0x5B, 0xE3, "left Windows"},
        {0xA3, 0xE4, "right Ctrl"},
        {0x5C, 0xE7, "right Windows"},
        {0xFE, 0xAF, "Fn"},
        {666, 0x32, "pseudo code of the non-US # key"},
        {301, 0xEC, "pseudo code 301"},
        {302, 0xEB, "pseudo code 302"},
        {0x88, 0x88, "passes through"},
        {0x8B, 0x8B, "passes through"},
        {0x8C, 0, "0x8C does not pass"},
        {0x10, 0, "Shift without a side"},
        {0xE0, 0, "a virtual key in the modifier usages' range is no modifier"},
        {0, 0, "nothing"},
        {-1, 0, "negative"},
        {0x141, 0, "A plus 256 does not wrap to A"},
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyToUsage(c.virtualKey), c.usage) << c.what;
}

TEST(KeyCodes, UsagesWithAWayBackReturnToTheirKey) {
    for (int usage = 0; usage < 256; ++usage) {
        // 0x32 and 0x64 are left out: virtual keys reach them (pseudo code 666 and 0xE2), but the
        // next test expects no key back for them.
        const bool wayBack = (usage >= 0x04 && usage <= 0x31) || (usage >= 0x33 && usage <= 0x63) ||
                             usage == 0x65 || (usage >= 0xE0 && usage <= 0xE7);
        if (!wayBack) continue;
        const int key = UsageToVirtualKey(usage);
        EXPECT_NE(key, 0) << std::hex << usage;
        // Only the round trip is required, not which key comes back: whatever UsageToVirtualKey
        // returns must map to the same usage.
        EXPECT_EQ(VirtualKeyToUsage(key), usage) << std::hex << usage;
        // The page shows a name for every key it can show.
        EXPECT_FALSE(UsageToKeyName(usage).empty()) << std::hex << usage;
    }
}

TEST(KeyCodes, UsagesWithoutAKeyOrWithAKeyOfTheirOwn) {
    // Some ways back lead elsewhere. Usage 0xAF comes from virtual key 0xFE but returns 0xFA, and
    // 0xD1 to 0xD4 return keys with no forward case here. Usages 0x32, 0x64, 0x68 and 0x73 are
    // reachable from keys yet give 0, as do 0, 0x03, 0x66, 0xE8, 0x104 and -4.
    const std::pair<int, int> cases[] = {
        {0xAF, 0xFA}, {0xD1, 0xAF}, {0xD2, 0xAE}, {0xD3, 0xAD}, {0xD4, 0xB7},
        {0x32, 0},    {0x64, 0},    {0x68, 0},    {0x73, 0},    {0x00, 0},
        {0x03, 0},    {0x66, 0},    {0xE8, 0},    {0x104, 0},   {-4, 0},
    };
    for (const auto& [usage, key] : cases) EXPECT_EQ(UsageToVirtualKey(usage), key) << std::hex << usage;
}

TEST(KeyCodes, ModifierUsagesBecomeTheirBits) {
    for (int usage = 0xE0; usage <= 0xE7; ++usage) {
        EXPECT_TRUE(IsModifierUsage(usage));
        // The bit is 1 << (usage - 0xE0), so 0xE0 gives 1 and 0xE7 gives 0x80.
        EXPECT_EQ(UsageToModifierBit(usage), 1 << (usage - 0xE0));
    }
    for (const int other : {0x00, 0x04, 0xDF, 0xE8, 0x1E0}) {
        EXPECT_FALSE(IsModifierUsage(other));
        // For anything that is not a modifier, the value comes back unchanged, for example 0x1E0
        // gives 0x1E0 rather than 0.
        EXPECT_EQ(UsageToModifierBit(other), other);
    }
}

TEST(KeyCodes, KeyNames) {
    // Left and right modifiers share a name (0xE0 and 0xE4 are both Ctrl). Usages without a key,
    // such as 0x32, 0x64 and 0xE8, give an empty name.
    const std::pair<int, std::wstring> cases[] = {
        {0x04, L"A"},         {0x1D, L"Z"},
        {0x1E, L"1"},         {0x27, L"0"},
        {0x28, L"Enter"},     {0x29, L"Esc"},
        {0x31, L"\\"},        {0x32, L""},
        {0x33, L";"},         {0x38, L"/"},
        {0x39, L"Caps Lock"}, {0x3A, L"F1"},
        {0x45, L"F12"},       {0x46, L"Print Screen"},
        {0x47, L"Scrlk"},     {0x4E, L"Page Down"},
        {0x52, L"Up"},        {0x53, L"Num Lock"},
        {0x57, L"Num +"},     {0x58, L"Num Enter"},
        {0x59, L"Num 1"},     {0x61, L"Num 9"},
        {0x62, L"Num 0"},     {0x63, L"Num Del"},
        {0x64, L""},          {0x65, L"Menu"},
        {0x68, L""},          {0xAF, L"Fn"},
        {0xE0, L"Ctrl"},      {0xE4, L"Ctrl"},
        {0xE1, L"Shift"},     {0xE6, L"Alt"},
        {0xE3, L"Windows"},   {0xE7, L"Windows"},
        {0xE8, L""},          {-1, L""},
        {0x104, L""},
    };
    for (const auto& [usage, name] : cases) EXPECT_EQ(UsageToKeyName(usage), name) << std::hex << usage;
}

}  // namespace
}  // namespace vantrel::protocol
