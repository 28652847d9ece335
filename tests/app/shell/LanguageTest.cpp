/*
 * Checks how the start-up language is chosen and how numbered texts are read from per-language
 * `.lan` files under the program folder. The first test runs a table of stored ids and desktop
 * locales through `ChooseStartupLanguage`. The fixture tests switch the global language id and
 * read texts through `GetLangText`. They use either the shipped data folder or a temporary folder
 * holding a single hand-written file. The last test checks both shipped files against a list of
 * every text number the program reads.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "orv/Manager.h"
#include "platform/IniFile.h"
#include "shell/LangText.h"
#include "shell/Language.h"
#include "support/ProgramFolder.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

// Per the table, a stored 1033 or 2070 is kept with no write-back. Any other stored value is
// replaced from the locale and written back: "en_US", "en_GB", "en", "C" and "C.UTF-8" give 1033,
// while "eng", "de_DE" and "pt_PT" give 2070.
TEST(Language, StartupChoiceKeepsOfferedLanguagesAndOtherwiseFollowsTheDesktop) {
    struct Case {
        int stored;
        const char* locale;
        int chosen;
        bool writeBack;
    };
    const Case cases[] = {
        {1033, "pt_PT.UTF-8", 1033, false},
        {2070, "en_US.UTF-8", 2070, false},
        {0, "en_US.UTF-8", 1033, true},
        {0, "en_GB", 1033, true},
        {0, "C", 1033, true},
        {0, "C.UTF-8", 1033, true},
        {0, "pt_PT.UTF-8", 2070, true},
        {0, "de_DE", 2070, true},
        {0, "eng", 2070, true},
        {2052, "en_US", 1033, true},  // an unusable folder reads as 2052
        {9999, "fr_FR", 2070, true},
        {-1, "en", 1033, true},
    };
    for (const auto& c : cases) {
        const LanguageChoice choice = ChooseStartupLanguage(c.stored, c.locale);
        EXPECT_EQ(choice.languageId, c.chosen) << c.stored << " " << c.locale;
        EXPECT_EQ(choice.writeBack, c.writeBack) << c.stored << " " << c.locale;
    }
}

// The language id is global, so the destructor resets it to English; a test that ends in
// Portuguese cannot change what later tests read.
class LangTextTest : public ::testing::Test {
protected:
    ~LangTextTest() override { SetLanguageId(kLanguageEnglish); }
};

TEST_F(LangTextTest, ReadsTheCurrentLanguagesFile) {
    test::ScopedProgramFolder folder(test::SourceDataFolder());
    SetLanguageId(kLanguageEnglish);
    const Orv::CString english = GetLangText(21);
    SetLanguageId(kLanguagePortuguese);
    const Orv::CString portuguese = GetLangText(21);
    EXPECT_FALSE(english.empty());
    EXPECT_FALSE(portuguese.empty());
    EXPECT_NE(english, portuguese);
    // Naming the section as lowercase "lan" is expected to give the same text as the default
    // section `[LAN]`.
    EXPECT_EQ(GetLangText(21, L"lan"), portuguese);
}

TEST_F(LangTextTest, MissingFilesSectionsAndKeysGiveEmptyTexts) {
    test::TempDir dir;
    test::ScopedProgramFolder folder(dir.path());
    // Only the English file exists, and text 2 is 300 characters, longer than the limit that
    // `GetLangText` cuts it to.
    test::WriteFile(dir / "language/1033.lan", "[LAN]\n1=one\n2=" + std::string(300, 'x') + "\n");
    SetLanguageId(kLanguageEnglish);
    EXPECT_EQ(GetLangText(1), L"one");
    EXPECT_EQ(GetLangText(2).size(), kMaxLangTextLength);
    EXPECT_EQ(GetLangText(3), L"");
    EXPECT_EQ(GetLangText(1, L"OTHER"), L"");
    SetLanguageId(kLanguagePortuguese);
    EXPECT_EQ(GetLangText(1), L"");
    // The skin path comes from the program folder alone, even though this temporary folder has no
    // skins.
    EXPECT_EQ(GetSkinFolder(), Orv::FromUtf8(dir.path()) + L"/skins/theme1/");
}

// Both language files carry every text the program reads, and nothing the other lacks.
TEST_F(LangTextTest, LanguageFilesCarryEveryTextNumber) {
    std::ifstream list(std::string(std::getenv("VANTREL_TEST_SOURCE_DIR")) +
                       "/tests/fixtures/language_text_ids.txt");
    std::set<std::wstring> required;
    for (std::string id; std::getline(list, id);) {
        if (!id.empty()) required.insert(Orv::FromUtf8(id));
    }
    // If the list file could not be read, `required` would be empty and every check below would
    // pass; the lower bound makes sure the list was loaded.
    ASSERT_GT(required.size(), 200u);
    for (int languageId : {kLanguageEnglish, kLanguagePortuguese}) {
        IniFile file;
        ASSERT_EQ(file.Load(test::SourceDataFolder() + "/language/" + std::to_string(languageId) + ".lan"),
                  ReadStatus::Ok);
        const auto* texts = file.Section(L"LAN");
        ASSERT_NE(texts, nullptr);
        for (const auto& id : required) {
            EXPECT_TRUE(texts->count(id) && !texts->at(id).empty())
                << languageId << ": text " << Orv::ToUtf8(id);
        }
        // This is the reverse check: a text in a `.lan` file that no code reads fails, and so does
        // one longer than `GetLangText` would return.
        for (const auto& [id, text] : *texts) {
            EXPECT_TRUE(required.count(id)) << languageId << ": unused text " << Orv::ToUtf8(id);
            EXPECT_LE(text.size(), kMaxLangTextLength) << Orv::ToUtf8(id);
        }
    }
}

}  // namespace
}  // namespace vantrel
