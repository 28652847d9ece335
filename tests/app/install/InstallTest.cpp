#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "orv/gallery/GalleryProcesses.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

using OrvGalleryTest::Child;
using OrvGalleryTest::FindProgram;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kAppId = "example.vell_gaming.VellMouse";

struct ToolResult {
    int exitCode = -1;
    std::string output;
};

// Runs a program to its end with its standard output collected.
ToolResult RunTool(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {},
                   std::chrono::seconds patience = 60s) {
    Child child(argv, env);
    ToolResult result;
    if (!child.Started()) return result;
    const auto end = std::chrono::steady_clock::now() + patience;
    while (const auto line = child.ReadLine(std::chrono::duration_cast<std::chrono::milliseconds>(
               std::max(end - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration(0)))))
        result.output += *line + "\n";
    result.exitCode = child.Wait(5s).value_or(-1);
    return result;
}

// The current build tree installed into a fresh prefix, as `cmake --install build --prefix P` does: once
// for the tests a run of this program holds, since the install copies the whole program folder.
class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = std::make_unique<test::TempDir>();
        prefix_ = *root_ / "prefix";
        // A DESTDIR of the caller's would send the files elsewhere.
        installed_ =
            RunTool({VANTREL_CMAKE, "--install", VANTREL_BUILD_DIR, "--prefix", prefix_}, {{"DESTDIR", ""}});
    }
    static void TearDownTestSuite() { root_.reset(); }
    void SetUp() override { ASSERT_EQ(installed_.exitCode, 0) << installed_.output; }

    static std::string Installed(const std::string& path) { return prefix_ + "/" + path; }

    static inline std::unique_ptr<test::TempDir> root_;
    static inline std::string prefix_;
    static inline ToolResult installed_;
};

TEST_F(InstallTest, TheProgramFolderLiesUnderLibWithALinkInBin) {
    const std::string folder = Installed("lib/vantrel");
    for (const char* file : {"vantrel", "liborv.so", "config.xml", "Vantrel.png", "language/1033.lan",
                             "language/2070.lan", "skins/theme1/vantrel.png", "font/OpenSans-Regular.ttf"})
        EXPECT_TRUE(fs::is_regular_file(folder + "/" + file)) << file;
    const fs::path link = Installed("bin/vantrel");
    ASSERT_TRUE(fs::is_symlink(link));
    // Relative, so the prefix can be moved or unpacked elsewhere.
    EXPECT_EQ(fs::read_symlink(link), "../lib/vantrel/vantrel");
    EXPECT_TRUE(fs::equivalent(link, folder + "/vantrel"));

    EXPECT_TRUE(fs::is_regular_file(Installed("lib/udev/rules.d/70-vantrel.rules")));
    EXPECT_NE(test::ReadFile(Installed("lib/udev/rules.d/70-vantrel.rules")).find("TAG+=\"uaccess\""),
              std::string::npos);
    for (const char* size : {"16x16", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256", "512x512"})
        EXPECT_GT(
            fs::file_size(Installed("share/icons/hicolor/" + std::string(size) + "/apps/" + kAppId + ".png")),
            100u)
            << size;
    EXPECT_TRUE(
        fs::is_regular_file(Installed("share/icons/hicolor/scalable/apps/" + std::string(kAppId) + ".svg")));
    EXPECT_TRUE(fs::is_regular_file(Installed("share/man/man1/vantrel.1.gz")));
}

TEST_F(InstallTest, TheDesktopEntryAndTheAppStreamMetadataValidate) {
    const std::string entry = Installed("share/applications/" + std::string(kAppId) + ".desktop");
    const std::string metainfo = Installed("share/metainfo/" + std::string(kAppId) + ".metainfo.xml");
    ASSERT_TRUE(fs::is_regular_file(entry));
    ASSERT_TRUE(fs::is_regular_file(metainfo));
    // The launcher starts the linked program and shows the installed icon.
    const std::string text = test::ReadFile(entry);
    EXPECT_NE(text.find("\nExec=vantrel\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=" + std::string(kAppId) + "\n"), std::string::npos) << text;

    // The newest release of the metadata is the version the window shows.
    std::smatch version;
    const std::string config = test::ReadFile(Installed("lib/vantrel/config.xml"));
    ASSERT_TRUE(std::regex_search(config, version, std::regex("<software [^>]*version=\"([^\"]+)\"")));
    std::smatch release;
    const std::string metadata = test::ReadFile(metainfo);
    ASSERT_TRUE(std::regex_search(metadata, release, std::regex("<release version=\"([^\"]+)\"")));
    EXPECT_EQ(release[1], version[1]);
    EXPECT_NE(metadata.find("<modalias>usb:v3A7Cp5101d*</modalias>"), std::string::npos) << metadata;

    const std::string validateEntry = FindProgram("desktop-file-validate");
    const std::string appstream = FindProgram("appstreamcli");
    if (validateEntry.empty() || appstream.empty())
        GTEST_SKIP() << "desktop-file-validate or appstreamcli is not installed (scripts/install-deps)";
    const auto entryResult = RunTool({validateEntry, entry});
    EXPECT_EQ(entryResult.exitCode, 0) << entryResult.output;
    EXPECT_EQ(entryResult.output, "");  // not even a hint
    const auto metadataResult = RunTool({appstream, "validate", "--no-net", "--no-color", metainfo});
    EXPECT_EQ(metadataResult.exitCode, 0) << metadataResult.output;
    EXPECT_EQ(metadataResult.output.find("W:"), std::string::npos) << metadataResult.output;
}

// Started through bin/vantrel in a fresh per-user environment, the program finds its folder, its library
// and its data from the installed layout and brings up the main window: the tour renders every page into
// a folder, prints the folder and ends with 0.
TEST_F(InstallTest, TheLinkedProgramStartsAndShowsItsMainWindow) {
    const std::string user = *root_ / "user";
    auto env = test::FreshUserEnvironment(user);
    env["VANTREL_STAND_IN"] = "receiver";
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + user + "/no-bus";  // no tray host, as on many desktops
    const std::string tour = *root_ / "tour";
    Child program({Installed("bin/vantrel"), "--tour", tour}, env);
    ASSERT_TRUE(program.Started());
    EXPECT_EQ(program.ReadLine(60s).value_or(""), tour);
    EXPECT_EQ(program.Wait(30s).value_or(-1), 0);
    EXPECT_GT(fs::file_size(tour + "/home.png"), 1000u);
    // Its per-user files carry the name config.xml gave it: the installed data tree was the one read.
    EXPECT_TRUE(fs::is_directory(user + "/data/Vell Mouse Files/db"));
}

// "Start when I log in" on the settings page, ticked in the installed program started through its link,
// writes an autostart entry that starts the installed program itself, and the desktop accepts the entry.
TEST_F(InstallTest, TheAutostartEntryOfTheSettingsPageStartsTheInstalledProgram) {
    OrvGalleryTest::XSession session;
    if (!session.HasTools()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ASSERT_FALSE(session.Display().empty()) << "Xvfb did not start";
    const std::string user = *root_ / "autostart-user";
    auto env = test::FreshUserEnvironment(user);
    for (const auto& [name, value] : session.Env()) env[name] = value;
    env["VANTREL_STAND_IN"] = "receiver";
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + user + "/no-bus";
    Child program({Installed("bin/vantrel")}, env, false);
    ASSERT_TRUE(program.Started());
    std::string window;
    for (const auto end = std::chrono::steady_clock::now() + 30s;
         window.empty() && std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(200ms))
        window = session.Xdo({"search", "--onlyvisible", "--name", "^Vell Mouse$"}).value_or("");
    ASSERT_FALSE(window.empty()) << "the main window never showed";

    // The caption's settings button, then the page's first check box.
    const std::string entry = user + "/config/autostart/Vell Mouse.desktop";
    session.Xdo({"mousemove", "--window", window, "1172", "25", "click", "1"});
    std::this_thread::sleep_for(500ms);
    session.Xdo({"mousemove", "--window", window, "350", "222", "click", "1"});
    for (const auto end = std::chrono::steady_clock::now() + 10s;
         !fs::exists(entry) && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(100ms);
    program.Stop(15s);
    ASSERT_TRUE(fs::is_regular_file(entry));
    const std::string text = test::ReadFile(entry);
    EXPECT_NE(text.find("\nExec=" + Installed("lib/vantrel/vantrel") + " -autorun\n"), std::string::npos)
        << text;
    if (const std::string validate = FindProgram("desktop-file-validate"); !validate.empty()) {
        const auto result = RunTool({validate, entry});
        EXPECT_EQ(result.exitCode, 0) << result.output;
    }
}

}  // namespace
}  // namespace vantrel
