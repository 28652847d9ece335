#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orv/Manager.h"
#include "shell/Folders.h"
#include "shell/LangText.h"
#include "shell/Language.h"
#include "shell/SoftwareInfo.h"
#include "support/ProgramFolder.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

// File names are bytes: a program folder named in Latin-1 (what an older desktop or an unpacked archive
// leaves) must still be where config.xml, the texts and the skins are found.
TEST(ProgramFolder, AFolderWhoseNameIsNotUtf8StillHoldsEverythingOfTheProgram) {
    test::TempDir root;
    const std::string program = root / "Jogos\xE9 Vell";
    std::filesystem::copy(test::SourceDataFolder(), program, std::filesystem::copy_options::recursive);
    test::ScopedProgramFolder folder(program);

    LoadSoftwareInfo();
    EXPECT_EQ(Orv::Manager::GetDeviceName(), L"Vell Mouse");
    Orv::Manager::SetDeviceName(L"Mouse Driver");

    for (int language : {kLanguageEnglish, kLanguagePortuguese}) {
        SetLanguageId(language);
        EXPECT_FALSE(GetLangText(21).empty()) << language;
    }
    SetLanguageId(kLanguageEnglish);
    EXPECT_EQ(Orv::PathToBytes(GetExeFolder()), program);
    EXPECT_TRUE(std::filesystem::is_directory(Orv::PathToBytes(GetSkinFolder())));
}

}  // namespace
}  // namespace vantrel
