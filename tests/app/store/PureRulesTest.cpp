/*
 * Tests the store's rules that need no database. Texts are read as numbers with a clamped,
 * prefix-only parse that reverses the number-to-text conversion. Default profile names are the
 * given word followed by 1 to 5. Stored profile and macro names are replaced for display only when
 * they carry a known word. A model key maps to its database file under the folder's db directory.
 */
#include <gtest/gtest.h>

#include <climits>

#include "store/ConfigDefaults.h"
#include "store/ConfigStore.h"
#include "store/ProfileNames.h"
#include "text/Utf8.h"

namespace vantrel {
namespace {

// Each case traces the parse: leading blanks are skipped, an optional sign is taken, decimal
// digits are read until the first other character (so "1.0.1" gives 1 and "0x10" gives 0), a
// full-width digit is not a digit, and values past the int range are clamped to INT_MIN or
// INT_MAX.
TEST(ConfigValues, TextsReadAsTheProgramReadsNumbers) {
    const struct {
        const wchar_t* text;
        int value;
    } cases[] = {
        {L"800", 800},
        {L"", 0},
        {L"abc", 0},
        {L"  42x", 42},
        {L"-7", -7},
        {L"+5", 5},
        {L"0x10", 0},
        {L"1.0.1", 1},
        {L"２", 0},
        {L"99999999999", INT_MAX},
        {L"-99999999999", INT_MIN},
        {L"2147483647", INT_MAX},
        {L"-2147483648", INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(ConfigValueToInt(c.text), c.value) << c.text;
    // Converting a number to text and back returns the same number, even at both limits.
    for (int value : {0, -5, 16711680, INT_MIN, INT_MAX})
        EXPECT_EQ(ConfigValueToInt(ConfigValueFromInt(value)), value);
    EXPECT_EQ(ConfigValueFromInt(-12), L"-12");
}

TEST(ProfileNames, DefaultNamesAreTheWordAndANumber) {
    EXPECT_EQ(DefaultProfileNames(L"Perfil"),
              (std::vector<std::wstring>{L"Perfil 1", L"Perfil 2", L"Perfil 3", L"Perfil 4", L"Perfil 5"}));
    EXPECT_EQ(DefaultProfileNames(L"配置方案")[4], L"配置方案 5");
    // With an empty word the name is just a space and the number.
    EXPECT_EQ(DefaultProfileNames(L"")[0], L" 1");
}

// Only the exact words are replaced, with one space before what follows ("Profile 1" and "Profile1" both
// show as "W 1"); macro names keep what follows their prefix as it is.
TEST(ProfileNames, DisplayNamesReplaceOnlyTheKnownWords) {
    const struct {
        const wchar_t* stored;
        const wchar_t* profileShown;
        const wchar_t* macroShown;
    } cases[] = {
        {L"Profile 1", L"W 1", L"Profile 1"},
        {L"Profile", L"W", L"Profile"},
        {L"Profile2", L"W 2", L"Profile2"},
        {L"Profiles of mine", L"Profiles of mine", L"Profiles of mine"},
        {L"配置方案 3", L"W 3", L"配置方案 3"},
        {L"Профиль 4", L"W 4", L"Профиль 4"},
        {L"profile 1", L"profile 1", L"profile 1"},
        {L"My Profile", L"My Profile", L"My Profile"},
        {L"Prof", L"Prof", L"Prof"},
        {L"Profil", L"Profil", L"Profil"},
        {L"Custom 2", L"Custom 2", L"W 2"},
        {L"自定义1", L"自定义1", L"W1"},
        {L"custom", L"custom", L"custom"},
        {L"Customer", L"Customer", L"Wer"},
        {L"", L"", L""},
        {L"🎮 Profile", L"🎮 Profile", L"🎮 Profile"},
    };
    // Profile names replace the whole words "Profile", "配置方案" or "Профиль", matched by case,
    // followed by nothing or digits. Macro names replace the prefixes "Custom" and "自定义" wherever
    // they begin the name, so "Customer" becomes "Wer".
    for (const auto& c : cases) {
        EXPECT_EQ(ProfileDisplayName(c.stored, L"W"), c.profileShown) << c.stored;
        EXPECT_EQ(MacroDisplayName(c.stored, L"W"), c.macroShown) << c.stored;
    }
}

TEST(ConfigStore, ModelFilesLieInTheDbFolder) {
    const struct {
        const wchar_t* folder;
        const wchar_t* key;
        const char* path;
    } cases[] = {
        {L"/home/u/.local/share/App Files/", L"M711", "/home/u/.local/share/App Files/db/M711_datav1.db"},
        {L"/data/", L"", "/data/db/_datav1.db"},
        {L"/data", L"M1", "/data/db/M1_datav1.db"},
        {L"/data/", L"../../etc/x", "/data/db/.._.._etc_x_datav1.db"},
        {L"/dätä/", L"Мышь", "/dätä/db/Мышь_datav1.db"},
        {L"", L"M1", ""},
    };
    // The path is folder, "db/", key and "_datav1.db". A missing final slash is added, each "/" in
    // the key becomes "_" so the file stays inside db, and an empty folder gives an empty path.
    for (const auto& c : cases) EXPECT_EQ(ConfigStore::DatabaseFileFor(c.folder, c.key), c.path) << c.key;
    // A folder whose name is not UTF-8 keeps its bytes.
    EXPECT_EQ(ConfigStore::DatabaseFileFor(text::PathFromBytes("/Jogos\xE9/"), L"M1"),
              "/Jogos\xE9/db/M1_datav1.db");
}

}  // namespace
}  // namespace vantrel
