#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "orv/gallery/GalleryProcesses.h"
#include "support/ProgramFolder.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

using OrvGalleryTest::Child;
using OrvGalleryTest::XSession;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The program itself under Xvfb, as a user starts it: fresh per-user folders, the stand-in receiver.
class ProgramEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!session.HasTools()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_FALSE(session.Display().empty()) << "Xvfb did not start";
        for (const char* folder : {"home", "data", "config", "runtime"})
            fs::create_directories(root / folder);
        fs::permissions(root / "runtime", fs::perms::owner_all);
        env = session.Env();
        env["HOME"] = root / "home";
        env["XDG_DATA_HOME"] = root / "data";
        env["XDG_CONFIG_HOME"] = root / "config";
        env["XDG_RUNTIME_DIR"] = root / "runtime";
        env["VANTREL_STAND_IN"] = "receiver";
        // No session bus: the tray has no host, as on a desktop without one.
        env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + (root / "no-bus");
    }
    std::unique_ptr<Child> Start(std::vector<std::string> args = {}) {
        args.insert(args.begin(), test::BuiltProgramFolder() + "/vantrel");
        return std::make_unique<Child>(args, env, false);
    }
    // Whether the main window shows, looked for until `patience` has passed.
    bool WindowShows(std::chrono::milliseconds patience) {
        const auto end = std::chrono::steady_clock::now() + patience;
        do {
            if (!session.Xdo({"search", "--onlyvisible", "--name", "^Vell Mouse$"}).value_or("").empty())
                return true;
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }
    int Ended(Child& program) {
        program.Stop(15s);
        return program.Wait(0ms).value_or(-1);
    }

    XSession session;
    test::TempDir root;
    std::map<std::string, std::string> env;
};

TEST_F(ProgramEndToEndTest, ASecondStartBringsTheWindowForwardAndSigtermEndsWithCodeZero) {
    auto program = Start();
    ASSERT_TRUE(program->Started());
    ASSERT_TRUE(WindowShows(30s)) << "the main window never showed";
    // Minimise it, as a user might; a second start brings it back and ends at once with 0.
    const std::string window =
        session.Xdo({"search", "--onlyvisible", "--name", "^Vell Mouse$"}).value_or("");
    session.Xdo({"windowunmap", "--sync", window});
    ASSERT_FALSE(WindowShows(500ms));
    auto second = Start();
    EXPECT_EQ(second->Wait(20s).value_or(-1), 0);
    EXPECT_TRUE(WindowShows(10s)) << "the second start did not bring the window back";
    EXPECT_EQ(Ended(*program), 0);
}

TEST_F(ProgramEndToEndTest, AnAutostartWithStartMinimisedKeepsTheWindowAway) {
    fs::create_directories(root / "config/Vell Mouse");
    std::ofstream(root / "config/Vell Mouse/settings.ini") << "[Settings]\nLCID=1033\nautorun_minimize=1\n";
    auto program = Start({"-autorun"});
    ASSERT_TRUE(program->Started());
    EXPECT_FALSE(WindowShows(5s));
    auto second = Start();
    EXPECT_EQ(second->Wait(20s).value_or(-1), 0);
    EXPECT_TRUE(WindowShows(10s));
    EXPECT_EQ(Ended(*program), 0);
}

// The walk scripts/run takes on a machine without a screen: every page rendered into the folder, which
// is printed, and the program ends by itself with 0.
TEST_F(ProgramEndToEndTest, TheTourWritesAPictureOfEachPageAndEnds) {
    const std::string folder = root / "tour";
    auto program = std::make_unique<Child>(
        std::vector<std::string>{test::BuiltProgramFolder() + "/vantrel", "--tour", folder}, env, true);
    ASSERT_TRUE(program->Started());
    EXPECT_EQ(program->ReadLine(60s).value_or(""), folder);
    EXPECT_EQ(program->Wait(30s).value_or(-1), 0);
    for (const char* page : {"home", "buttons", "dpi", "lighting", "macros", "performance", "settings"})
        EXPECT_GT(fs::file_size(folder + "/" + page + ".png"), 1000u) << page;
}

}  // namespace
}  // namespace vantrel
