#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/store/StoreTestSupport.h"
#include "store/ConfigStore.h"
#include "support/ChildProcess.h"
#include "support/ProgramFolder.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const wchar_t* kModelKey = L"vell_strix_v8";

// The program started as a running copy, ended by SIGTERM as the session ends it.
class RunningProgram {
public:
    RunningProgram(const std::map<std::string, std::string>& environment) {
        std::vector<std::string> envText;
        for (const auto& [name, value] : environment) envText.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (auto& entry : envText) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string program = test::BuiltProgramFolder() + "/vantrel";
        char* argv[] = {program.data(), nullptr};
        if (::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) pid_ = -1;
    }
    ~RunningProgram() { End(); }
    bool Started() const { return pid_ > 0; }
    // The exit code, or -1 when it did not end within a minute.
    int End() {
        if (pid_ <= 0) return exitCode_;
        ::kill(pid_, SIGTERM);
        int status = 0;
        for (int waited = 0; waited < 6000; ++waited) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                pid_ = -1;
                return exitCode_;
            }
            std::this_thread::sleep_for(10ms);
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return exitCode_;
    }

private:
    pid_t pid_ = -1;
    int exitCode_ = -1;
};

// The file commands run as a user types them, in a fresh per-user environment.
class ExchangeCommandTest : public ::testing::Test {
protected:
    ExchangeCommandTest() : environment_(test::FreshUserEnvironment(root_.path())) {
        fs::create_directories(root_ / "work");
    }
    test::ProcessResult Run(std::vector<std::string> arguments) {
        return test::RunProgram(test::BuiltProgramFolder() + "/vantrel", environment_, 60s, std::nullopt,
                                arguments, root_ / "work");
    }
    std::wstring UserFolder() const { return test::Wide(root_ / "data/Vell Mouse Files/"); }
    std::string StoreFile() const { return ConfigStore::DatabaseFileFor(UserFolder(), kModelKey); }
    // The model's store as the window leaves it: five profiles, the first active, and a macro.
    void MakeStore() {
        fs::create_directories(root_ / "data/Vell Mouse Files");
        ConfigStore store;
        ASSERT_TRUE(store.OpenDatabase(UserFolder(), kModelKey));
        ASSERT_TRUE(store.CreateDefaultProfiles(L"Profile"));
        ASSERT_TRUE(store.SetActiveProfile(1));
        MacroRecord macro;
        macro.name = L"Burst";
        macro.playTimes = 1;
        ASSERT_GT(store.AddMacro(macro), 0);
        ASSERT_TRUE(store.CloseDatabase());
    }
    std::wstring Stored(std::wstring_view key, int profile = 1) {
        ConfigStore store;
        std::wstring value;
        if (store.OpenDatabase(UserFolder(), kModelKey)) store.GetConfigValue(profile, key, value);
        return value;
    }
    int Macros() {
        ConfigStore store;
        std::vector<MacroRecord> macros;
        if (store.OpenDatabase(UserFolder(), kModelKey)) store.ListMacros(macros);
        return int(macros.size());
    }
    // A copy of an exported profile file with the first DPI stage set to `dpi`.
    std::string WithFirstStage(const std::string& exported, const std::string& dpi) {
        std::string text = test::ReadFile(exported);
        const std::string tag = "<DPI1 value=\"";
        const auto start = text.find(tag);
        if (start == std::string::npos) return {};
        const auto end = text.find('"', start + tag.size());
        text.replace(start + tag.size(), end - start - tag.size(), dpi);
        const std::string changed = root_ / "work/changed profile.xml";
        test::WriteFile(changed, text);
        return changed;
    }
    static int Lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

    test::TempDir root_;
    std::map<std::string, std::string> environment_;
};

TEST_F(ExchangeCommandTest, WithoutARunningCopyTheCommandsActOnTheStoreDirectly) {
    MakeStore();
    // A relative path is the shell's working folder's.
    auto result = Run({"export-profile", "saved profile.xml"});
    ASSERT_EQ(result.exitCode, 0) << result.stderrText;
    EXPECT_EQ(result.stderrText, "");
    ASSERT_TRUE(fs::exists(root_ / "work/saved profile.xml"));

    const std::string changed = WithFirstStage(root_ / "work/saved profile.xml", "2400");
    ASSERT_FALSE(changed.empty());
    result = Run({"import-profile", changed});
    EXPECT_EQ(result.exitCode, 0) << result.stderrText;
    EXPECT_EQ(Stored(L"dpi_group0_value"), L"2400");

    result = Run({"export-macro", "Burst", root_ / "work/burst.xml"});
    EXPECT_EQ(result.exitCode, 0) << result.stderrText;
    result = Run({"import-macro", root_ / "work/burst.xml"});
    EXPECT_EQ(result.exitCode, 0) << result.stderrText;
    EXPECT_EQ(Macros(), 2);

    // Refused or unwritable: exit 1, one line naming the problem, the store byte for byte as it was.
    test::WriteFile(root_ / "work/garbage.xml", "<profile><profileinfo");
    const std::string before = test::ReadFile(StoreFile());
    struct Case {
        std::vector<std::string> arguments;
        const char* said;
    } refused[] = {
        {{"import-profile", "garbage.xml"}, "not a well-formed"},
        {{"import-profile", "missing.xml"}, "cannot be read"},
        {{"import-macro", "saved profile.xml"}, "not a macro file"},
        {{"export-macro", "Nothing", "x.xml"}, "No macro named \"Nothing\""},
        {{"export-profile", root_ / "no-folder/x.xml"}, "cannot be written"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.arguments.back());
        result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(Lines(result.stderrText), 1) << result.stderrText;
        EXPECT_NE(result.stderrText.find(c.said), std::string::npos) << result.stderrText;
    }
    EXPECT_EQ(test::ReadFile(StoreFile()), before);
}

TEST_F(ExchangeCommandTest, AWrongCommandLineGetsTheUsageAndHelpListsTheCommands) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"frobnicate"}, {"import-profile"}, {"export-macro", "a", "b", "c"}}) {
        const auto result = Run(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.front();
        EXPECT_EQ(Lines(result.stderrText), 1) << result.stderrText;
        EXPECT_NE(result.stderrText.find("usage:"), std::string::npos) << result.stderrText;
    }
    const auto help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.stdoutText.find("import-profile FILE"), std::string::npos) << help.stdoutText;
    EXPECT_NE(help.stdoutText.find("--tour FOLDER"), std::string::npos) << help.stdoutText;
    // No store is made by a command line: the window makes the profiles.
    const auto none = Run({"export-profile", "x.xml"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_FALSE(fs::exists(StoreFile()));
}

// With the program running, the command is its: the running copy's store takes the file, the mouse is
// sent it, and a refused file is told to the shell.
TEST_F(ExchangeCommandTest, ARunningCopyPerformsTheCommandsItself) {
    environment_["VANTREL_STAND_IN"] = "usb";
    environment_["VANTREL_STAND_IN_REPORT"] = root_ / "mouse.txt";
    RunningProgram program(environment_);
    ASSERT_TRUE(program.Started());
    // Until its window has opened the model's profiles, the running copy refuses; then it exports.
    test::ProcessResult result;
    const auto end = std::chrono::steady_clock::now() + 60s;
    do {
        result = Run({"export-profile", "running.xml"});
    } while (result.exitCode != 0 && std::chrono::steady_clock::now() < end);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText;
    const std::string changed = WithFirstStage(root_ / "work/running.xml", "2400");
    ASSERT_FALSE(changed.empty());

    result = Run({"import-profile", "changed profile.xml"});
    EXPECT_EQ(result.exitCode, 0) << result.stderrText;
    EXPECT_EQ(Stored(L"dpi_group0_value"), L"2400");

    test::WriteFile(root_ / "work/garbage.xml", "not xml at all");
    result = Run({"import-profile", "garbage.xml"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(Lines(result.stderrText), 1) << result.stderrText;
    EXPECT_NE(result.stderrText.find("garbage.xml"), std::string::npos) << result.stderrText;
    result = Run({"export-macro", "Nothing", "x.xml"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.stderrText.find("No macro named"), std::string::npos) << result.stderrText;

    // The mouse holds the imported stage once the program has sent the profile.
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(program.End(), 0);
    const std::string report = test::ReadFile(root_ / "mouse.txt");
    EXPECT_NE(report.find("\ndpi=2400,"), std::string::npos) << report;
}

}  // namespace
}  // namespace vantrel
