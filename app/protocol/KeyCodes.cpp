#include "KeyCodes.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <utility>

namespace vantrel::protocol {

namespace {

constexpr int kFirstModifier = 0xE0;
constexpr int kLastModifier = 0xE7;
constexpr int kFnUsage = 0xAF;

// Virtual keys that have a usage of their own; the range rules (letters, digits, function and keypad
// keys) are added by BuildUsageOfKey.
constexpr std::pair<int, int> kSingleKeys[] = {
    {0x0D, 0x28},  // Enter
    {0x1B, 0x29},  // Escape
    {0x08, 0x2A},  // Backspace
    {0x09, 0x2B},  // Tab
    {0x20, 0x2C},  // Space
    {0xBD, 0x2D},  // -
    {0xBB, 0x2E},  // =
    {0xDB, 0x2F},  // [
    {0xDD, 0x30},  // ]
    {0xDC, 0x31},  // backslash
    {0xBA, 0x33},  // ;
    {0xDE, 0x34},  // '
    {0xC0, 0x35},  // `
    {0xBC, 0x36},  // ,
    {0xBE, 0x37},  // .
    {0xBF, 0x38},  // /
    {0x14, 0x39},  // Caps Lock
    {0x2C, 0x46},  // Print Screen
    {0x91, 0x47},  // Scroll Lock
    {0x13, 0x48},  // Pause
    {0x2D, 0x49},  // Insert
    {0x24, 0x4A},  // Home
    {0x21, 0x4B},  // Page Up
    {0x2E, 0x4C},  // Delete
    {0x23, 0x4D},  // End
    {0x22, 0x4E},  // Page Down
    {0x27, 0x4F},  // Right
    {0x25, 0x50},  // Left
    {0x28, 0x51},  // Down
    {0x26, 0x52},  // Up
    {0x90, 0x53},  // Num Lock
    {0x6F, 0x54},  // keypad /
    {0x6A, 0x55},  // keypad *
    {0x6D, 0x56},  // keypad -
    {0x6B, 0x57},  // keypad +
    {0x6C, 0x58},  // keypad separator, sent as keypad Enter
    {0x60, 0x62},  // keypad 0
    {0x6E, 0x63},  // keypad decimal
    {0xE2, 0x64},  // the 102nd key
    {0x5D, 0x65},  // Applications
    {0xA2, 0xE0},  // left Ctrl
    {0xA0, 0xE1},  // left Shift
    {0xA4, 0xE2},  // left Alt
    {0x5B, 0xE3},  // left Windows
    {0xA3, 0xE4},  // right Ctrl
    {0xA1, 0xE5},  // right Shift
    {0xA5, 0xE6},  // right Alt
    {0x5C, 0xE7},  // right Windows
    {0xFE, kFnUsage},
};

using UsageOfKey = std::array<std::uint8_t, 256>;

constexpr UsageOfKey BuildUsageOfKey() {
    UsageOfKey table{};
    for (int i = 0; i < 26; ++i) table[0x41 + i] = static_cast<std::uint8_t>(0x04 + i);  // A-Z
    for (int i = 0; i < 9; ++i) table[0x31 + i] = static_cast<std::uint8_t>(0x1E + i);   // 1-9
    table[0x30] = 0x27;                                                                  // 0
    for (int i = 0; i < 12; ++i) table[0x70 + i] = static_cast<std::uint8_t>(0x3A + i);  // F1-F12
    for (int i = 0; i < 9; ++i) table[0x61 + i] = static_cast<std::uint8_t>(0x59 + i);   // keypad 1-9
    for (int i = 0; i < 12; ++i) table[0x7C + i] = static_cast<std::uint8_t>(0x68 + i);  // F13-F24
    for (int key = 0x88; key <= 0x8B; ++key) table[key] = static_cast<std::uint8_t>(key);
    for (const auto& [key, usage] : kSingleKeys) table[key] = static_cast<std::uint8_t>(usage);
    return table;
}

constexpr UsageOfKey kUsageOfKey = BuildUsageOfKey();

// The button page's way back: only the usages it has keys for.
constexpr bool HasWayBack(int usage) {
    return (usage >= 0x04 && usage <= 0x31) || (usage >= 0x33 && usage <= 0x63) || usage == 0x65 ||
           (usage >= kFirstModifier && usage <= kLastModifier);
}

constexpr std::array<std::uint8_t, 256> BuildKeyOfUsage() {
    std::array<std::uint8_t, 256> table{};
    for (int key = 0; key < 256; ++key) {
        const int usage = kUsageOfKey[key];
        if (usage != 0 && HasWayBack(usage)) table[usage] = static_cast<std::uint8_t>(key);
    }
    table[kFnUsage] = 0xFA;
    table[0xD1] = 0xAF;
    table[0xD2] = 0xAE;
    table[0xD3] = 0xAD;
    table[0xD4] = 0xB7;
    return table;
}

constexpr std::array<std::uint8_t, 256> kKeyOfUsage = BuildKeyOfUsage();

constexpr std::wstring_view kLetters[] = {L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H", L"I",
                                          L"J", L"K", L"L", L"M", L"N", L"O", L"P", L"Q", L"R",
                                          L"S", L"T", L"U", L"V", L"W", L"X", L"Y", L"Z"};
constexpr std::wstring_view kDigits[] = {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"0"};
// 0x28 to 0x63 in order; the non-US # key (0x32) has no name.
// clang-format off
constexpr std::wstring_view kNamesFrom28[] = {
    L"Enter", L"Esc", L"Backspace", L"Tab", L"Space", L"-", L"=", L"[", L"]", L"\\", L"", L";", L"'", L"`",
    L",", L".", L"/", L"Caps Lock",
    L"F1", L"F2", L"F3", L"F4", L"F5", L"F6", L"F7", L"F8", L"F9", L"F10", L"F11", L"F12",
    L"Print Screen", L"Scrlk", L"Pause", L"Insert", L"Home", L"Page Up", L"Delete", L"End", L"Page Down",
    L"Right", L"Left", L"Down", L"Up",
    L"Num Lock", L"Num /", L"Num *", L"Num -", L"Num +", L"Num Enter",
    L"Num 1", L"Num 2", L"Num 3", L"Num 4", L"Num 5", L"Num 6", L"Num 7", L"Num 8", L"Num 9", L"Num 0",
    L"Num Del"};
// clang-format on
static_assert(std::size(kNamesFrom28) == 0x63 - 0x28 + 1);

}  // namespace

int VirtualKeyToUsage(int virtualKey) {
    switch (virtualKey) {
        case 666:
            return 0x32;
        case 301:
            return 0xEC;
        case 302:
            return 0xEB;
        default:
            break;
    }
    return virtualKey >= 0 && virtualKey < 256 ? kUsageOfKey[virtualKey] : 0;
}

int UsageToVirtualKey(int usage) {
    return usage >= 0 && usage < 256 ? kKeyOfUsage[usage] : 0;
}

bool IsModifierUsage(int usage) {
    return usage >= kFirstModifier && usage <= kLastModifier;
}

int UsageToModifierBit(int usage) {
    return IsModifierUsage(usage) ? 1 << (usage - kFirstModifier) : usage;
}

std::wstring_view UsageToKeyName(int usage) {
    if (usage >= 0x04 && usage <= 0x1D) return kLetters[usage - 0x04];
    if (usage >= 0x1E && usage <= 0x27) return kDigits[usage - 0x1E];
    if (usage >= 0x28 && usage <= 0x63) return kNamesFrom28[usage - 0x28];
    switch (usage) {
        case 0x65:
            return L"Menu";
        case kFnUsage:
            return L"Fn";
        case 0xE0:
        case 0xE4:
            return L"Ctrl";
        case 0xE1:
        case 0xE5:
            return L"Shift";
        case 0xE2:
        case 0xE6:
            return L"Alt";
        // The right Windows key is named like the left one, as every other right-hand modifier is.
        case 0xE3:
        case 0xE7:
            return L"Windows";
        default:
            return {};
    }
}

}  // namespace vantrel::protocol
