#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <set>
#include <string>

#include "platform/SingleInstance.h"
#include "support/ChildProcess.h"
#include "support/ProgramFolder.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Runs the built program as a user would start it, in a fresh per-user environment of its own.
class StartupProgramTest : public ::testing::Test {
protected:
    StartupProgramTest() : environment_(test::FreshUserEnvironment(root_.path())) {}
    // The program runs its window until the session ends it: SIGTERM once start-up is well past main's
    // first step, and the program must end through its shutdown with code 0.
    test::ProcessResult Run(const std::string& programFolder = test::BuiltProgramFolder()) {
        return test::RunProgram(programFolder + "/vantrel", environment_, std::chrono::seconds(60),
                                std::chrono::milliseconds(1500));
    }
    // A copy of the program folder whose config.xml says something else.
    std::string ProgramFolderWithConfig(const std::string& config) {
        const std::string copy = root_ / "program";
        fs::copy(test::BuiltProgramFolder(), copy, fs::copy_options::recursive);
        test::WriteFile(copy + "/config.xml", config);
        return copy;
    }
    std::string UserFolder(const std::string& name = "Vell Mouse") const {
        return root_ / "data/" + name + " Files";
    }

    test::TempDir root_;
    std::map<std::string, std::string> environment_;
};

TEST_F(StartupProgramTest, AFirstStartPreparesTheUserFoldersAndTheLanguage) {
    test::WriteFile(UserFolder() + "/edit/left-over.txt", "from an earlier run");
    const auto result = Run();
    EXPECT_EQ(result.exitCode, 0) << result.stderrText;
    EXPECT_TRUE(fs::is_directory(UserFolder() + "/db"));
    EXPECT_TRUE(fs::is_directory(UserFolder() + "/edit"));
    EXPECT_TRUE(fs::is_empty(UserFolder() + "/edit"));
    EXPECT_NE(test::ReadFile(root_ / "config/Vell Mouse/settings.ini").find("LCID=1033"), std::string::npos);

    environment_["LANG"] = "pt_PT.UTF-8";
    EXPECT_EQ(Run().exitCode, 0);  // a stored language is kept
    EXPECT_NE(test::ReadFile(root_ / "config/Vell Mouse/settings.ini").find("LCID=1033"), std::string::npos);
}

TEST_F(StartupProgramTest, AnUnusableStoredLanguageIsReplacedByTheDesktopChoice) {
    test::WriteFile(root_ / "config/Vell Mouse/settings.ini", "[Settings]\nLCID=abc\n");
    environment_["LANG"] = "pt_BR.UTF-8";
    EXPECT_EQ(Run().exitCode, 0);
    EXPECT_NE(test::ReadFile(root_ / "config/Vell Mouse/settings.ini").find("LCID=2070"), std::string::npos);
}

// The second copy must end at once and the running copy must hear that it was started again.
TEST_F(StartupProgramTest, ASecondCopyAsksTheFirstToComeForwardAndEnds) {
    auto first = SingleInstance::Claim(root_ / "runtime", "Vell Mouse");
    std::promise<InstanceMessage> received;
    ASSERT_TRUE(
        first->Listen([&received, once = std::make_shared<std::once_flag>()](const InstanceMessage& m) {
            std::call_once(*once, [&] { received.set_value(m); });
        }));
    const auto result = Run();
    EXPECT_EQ(result.exitCode, 0) << result.stderrText;
    auto future = received.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(future.get(), InstanceMessage::Activate());
    EXPECT_FALSE(fs::exists(UserFolder()));  // it went no further than asking
}

TEST_F(StartupProgramTest, MalformedConfigKeepsTheDefaultName) {
    for (const char* config : {"<config><software caption=\"Broken\"", "", "<config><software/></config>"}) {
        const auto result = Run(ProgramFolderWithConfig(config));
        EXPECT_EQ(result.exitCode, 0) << config << result.stderrText;
        EXPECT_TRUE(fs::is_directory(UserFolder("Mouse Driver") + "/db")) << config;
        fs::remove_all(root_ / "program");
    }
}

TEST_F(StartupProgramTest, UnwritableFoldersAreReportedAndStartupGoesOn) {
    test::WriteFile(root_ / "blocker", "a file, so nothing can be created below it");
    environment_["XDG_CONFIG_HOME"] = root_ / "blocker/config";
    environment_["XDG_DATA_HOME"] = root_ / "blocker/data";
    const auto result = Run();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.stderrText.find("settings cannot be kept"), std::string::npos) << result.stderrText;
    EXPECT_NE(result.stderrText.find("profiles cannot be stored"), std::string::npos) << result.stderrText;
}

// File names are bytes: a program folder and per-user folders named in Latin-1 are the folders used, and
// nothing is made beside them under another name.
TEST_F(StartupProgramTest, FoldersWhoseNamesAreNotUtf8AreUsedAsTheyAre) {
    const std::string program = root_ / "Jogos\xE9";
    fs::copy(test::BuiltProgramFolder(), program, fs::copy_options::recursive);
    environment_["XDG_CONFIG_HOME"] = root_ / "config\xE9";
    environment_["XDG_DATA_HOME"] = root_ / "data\xE9";
    const auto result = Run(program);
    EXPECT_EQ(result.exitCode, 0) << result.stderrText;
    // config.xml was found: the folders carry its name rather than the default one.
    EXPECT_NE(test::ReadFile(root_ / "config\xE9/Vell Mouse/settings.ini").find("LCID=1033"),
              std::string::npos)
        << result.stderrText;
    EXPECT_TRUE(fs::is_directory(root_ / "data\xE9/Vell Mouse Files/db")) << result.stderrText;
    EXPECT_TRUE(fs::is_directory(root_ / "data\xE9/Vell Mouse Files/edit"));
    std::set<std::string> made;
    for (const auto& entry : fs::directory_iterator(root_.path()))
        made.insert(entry.path().filename().string());
    EXPECT_EQ(made, (std::set<std::string>{"Jogos\xE9", "config", "config\xE9", "data", "data\xE9", "home",
                                           "runtime"}));
}

TEST_F(StartupProgramTest, WithoutADisplayTheProgramSaysSoInsteadOfRunningInvisibly) {
    environment_.erase("SDL_VIDEODRIVER");
    const auto result = Run();
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.stderrText.find("no display found"), std::string::npos) << result.stderrText;
}

}  // namespace
}  // namespace vantrel
