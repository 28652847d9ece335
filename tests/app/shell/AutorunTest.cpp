#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "orv/Manager.h"
#include "platform/IniFile.h"
#include "shell/AppSettings.h"
#include "shell/Autorun.h"
#include "support/ProgramFolder.h"
#include "support/UserEnvironment.h"

namespace vantrel {
namespace {

TEST(Autorun, ExecArgumentsAreQuotedWhereTheDesktopWouldSplitThem) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"/opt/vell/vantrel", "/opt/vell/vantrel"},
        {"/home/ana/Jogos Vell/vantrel", "\"/home/ana/Jogos Vell/vantrel\""},
        {"/home/ана/ção/vantrel", "/home/ана/ção/vantrel"},
        {"/a \"b\"/$x`y`\\z", "\"/a \\\"b\\\"/\\$x\\`y\\`\\\\z\""},
        {"/100%/v", "/100%%/v"},
        {"/a\nb", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [argument, quoted] : cases) EXPECT_EQ(QuoteExecArgument(argument), quoted) << argument;
}

// What a desktop reads back from the entry must be the program path exactly, spaces and all.
TEST(Autorun, EntryCarriesTheQuotedProgramPath) {
    const auto entry = BuildAutostartEntry("Vell Mouse", "/home/ana/My Games\\x/vantrel", "/icons/v.png");
    ASSERT_TRUE(entry);
    IniFile ini;
    ini.LoadText(Orv::FromUtf8(*entry));
    EXPECT_EQ(ini.GetValue(L"Desktop Entry", L"Exec"), L"\"/home/ana/My Games\\\\\\\\x/vantrel\" -autorun");
    EXPECT_EQ(ini.GetValue(L"Desktop Entry", L"Name"), L"Vell Mouse");
    EXPECT_EQ(ini.GetValue(L"Desktop Entry", L"Type"), L"Application");
    EXPECT_FALSE(BuildAutostartEntry("Vell\nMouse", "/v", ""));
    EXPECT_FALSE(BuildAutostartEntry("Vell Mouse", "/Jogos\xE9/vantrel", ""));  // an entry is UTF-8 text
}

class AutorunSwitchTest : public ::testing::Test {
protected:
    AutorunSwitchTest() { Orv::Manager::SetDeviceName(L"Vell Mouse"); }
    ~AutorunSwitchTest() override { Orv::Manager::SetDeviceName(L"Mouse Driver"); }
    test::UserEnvironment env_;
    test::TempDir programs_;
};

TEST_F(AutorunSwitchTest, SwitchingOnAndOffWritesAndRemovesTheEntry) {
    test::ScopedProgramFolder folder(programs_ / "Vell Gaming Tools");
    GetRegistryInt(L"autorun_minimize");  // creates the settings folder, as start-up does
    SetAutorunMinimize(true);
    EXPECT_FALSE(IsAutorunOn());
    ASSERT_TRUE(SetAutorun(true));
    const std::string path = env_.config() + "/autostart/Vell Mouse.desktop";
    EXPECT_EQ(AutostartEntryPath(), path);
    EXPECT_NE(
        test::ReadFile(path).find("Exec=\"" + programs_.path() + "/Vell Gaming Tools/vantrel\" -autorun\n"),
        std::string::npos);
    EXPECT_TRUE(IsAutorunOn());
    EXPECT_EQ(GetRegistryInt(L"autorun_minimize"), 1);  // switching on leaves the option alone

    ASSERT_TRUE(SetAutorun(false));
    EXPECT_FALSE(IsAutorunOn());
    EXPECT_EQ(GetRegistryInt(L"autorun_minimize"), 0);
    EXPECT_TRUE(SetAutorun(false));  // already off
}

// A desktop entry is UTF-8 text: a program path that is not cannot be written into one, and a path
// rewritten into UTF-8 names a program that does not exist.
TEST_F(AutorunSwitchTest, AProgramPathThatIsNotUtf8IsRefusedAndSaidOnce) {
    test::ScopedProgramFolder folder(programs_ / "Jogos\xE9");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(SetAutorun(true));
    EXPECT_FALSE(SetAutorun(true));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(env_.config() + "/autostart"));
    EXPECT_FALSE(IsAutorunOn());
    EXPECT_NE(said.find("UTF-8"), std::string::npos) << said;
    EXPECT_EQ(said.find("vantrel:"), said.rfind("vantrel:")) << said;  // once
}

// File names are bytes: a config folder named in Latin-1 gets the entry, and no sibling is made.
TEST_F(AutorunSwitchTest, AConfigFolderWhoseNameIsNotUtf8GetsTheEntry) {
    const std::string config = env_.root() / "config\xE9";
    test::ScopedEnv env("XDG_CONFIG_HOME", config);
    test::ScopedProgramFolder folder(programs_ / "Vell Gaming Tools");
    ASSERT_TRUE(SetAutorun(true));
    EXPECT_TRUE(std::filesystem::is_regular_file(config + "/autostart/Vell Mouse.desktop"));
    EXPECT_TRUE(IsAutorunOn());
    std::set<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(env_.root().path()))
        made.insert(entry.path().filename().string());
    EXPECT_EQ(made, (std::set<std::string>{"config", "config\xE9", "data", "home", "runtime"}));
}

TEST_F(AutorunSwitchTest, AnEntryTheDesktopWasToldToSkipCountsAsOff) {
    const std::string path = env_.config() + "/autostart/Vell Mouse.desktop";
    test::WriteFile(path, "[Desktop Entry]\nExec=vantrel -autorun\nHidden=true\n");
    EXPECT_FALSE(IsAutorunOn());
    test::WriteFile(path, "[Desktop Entry]\nExec=vantrel -autorun\nX-GNOME-Autostart-enabled=false\n");
    EXPECT_FALSE(IsAutorunOn());
    test::WriteFile(path, "garbage");
    EXPECT_FALSE(IsAutorunOn());
}

}  // namespace
}  // namespace vantrel
