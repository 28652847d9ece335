#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "orv/Image.h"
#include "orv/gallery/GalleryProcesses.h"
#include "store/ConfigStore.h"
#include "support/FakeTrayWatcher.h"
#include "support/MacroAreaFill.h"
#include "support/ProgramFolder.h"
#include "support/ReferenceImage.h"
#include "support/TempDir.h"
#include "ui/DeviceMainDlg.h"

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
    bool WindowShows(std::chrono::milliseconds patience) { return Shown(true, patience); }
    bool WindowGoes(std::chrono::milliseconds patience) { return Shown(false, patience); }
    bool Shown(bool shows, std::chrono::milliseconds patience) {
        const auto end = std::chrono::steady_clock::now() + patience;
        do {
            if (VisibleWindow().empty() != shows) return true;
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }
    std::string VisibleWindow() {
        return session.Xdo({"search", "--onlyvisible", "--name", "^Vell Mouse$"}).value_or("");
    }
    void WriteSettings(const std::string& lines) {
        fs::create_directories(root / "config/Vell Mouse");
        std::ofstream(root / "config/Vell Mouse/settings.ini") << "[Settings]\nLCID=1033\n" << lines;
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
    session.Xdo({"windowunmap", "--sync", VisibleWindow()});
    ASSERT_FALSE(WindowShows(500ms));
    auto second = Start();
    EXPECT_EQ(second->Wait(20s).value_or(-1), 0);
    EXPECT_TRUE(WindowShows(10s)) << "the second start did not bring the window back";
    EXPECT_EQ(Ended(*program), 0);
}

TEST_F(ProgramEndToEndTest, AnAutostartWithStartMinimisedKeepsTheWindowAway) {
    WriteSettings("autorun_minimize=1\n");
    auto program = Start({"-autorun"});
    ASSERT_TRUE(program->Started());
    EXPECT_FALSE(WindowShows(5s));
    auto second = Start();
    EXPECT_EQ(second->Wait(20s).value_or(-1), 0);
    EXPECT_TRUE(WindowShows(10s));
    EXPECT_EQ(Ended(*program), 0);
}

// With a notification-area host on the session bus: closing with exit mode 1 leaves the program in the
// tray, activating the icon brings the window back, and the icon menu's exit ends the program with 0.
TEST_F(ProgramEndToEndTest, WithATrayHostCloseHidesTheWindowTheIconBringsItBackAndItsMenuEnds) {
    test::TestSessionBus bus;
    test::TestMainContext context;
    test::FakeWatcher watcher(bus.Address());
    ASSERT_TRUE(watcher.owned());
    env["DBUS_SESSION_BUS_ADDRESS"] = bus.Address();
    WriteSettings("exit_mode=1\n");
    auto program = Start();
    ASSERT_TRUE(program->Started());
    ASSERT_TRUE(WindowShows(30s));
    ASSERT_TRUE(context.RunUntil([&] { return !watcher.registrations().empty(); }, 20s))
        << "the program offered no tray icon";
    const std::string item = watcher.registrations().front().service;

    // The caption's close button, 28 pixels in from the right edge.
    session.Xdo({"mousemove", "--window", VisibleWindow(), "1252", "25", "click", "1"});
    EXPECT_TRUE(WindowGoes(10s)) << "closing did not hide the window";
    EXPECT_FALSE(program->Wait(500ms)) << "closing with exit mode 1 ended the program";

    const auto client = test::ConnectToBus(bus.Address());
    ASSERT_TRUE(client);
    EXPECT_TRUE(test::CallMethod(client.get(), item, "/StatusNotifierItem", "org.kde.StatusNotifierItem",
                                 "Activate", g_variant_new("(ii)", 0, 0)));
    EXPECT_TRUE(WindowShows(10s)) << "the tray icon did not bring the window back";

    EXPECT_TRUE(test::CallMethod(client.get(), item, "/MenuBar", "com.canonical.dbusmenu", "Event",
                                 g_variant_new_parsed("(100, 'clicked', <0>, uint32 0)")));
    EXPECT_EQ(program->Wait(20s).value_or(-1), 0) << "the tray menu's exit did not end the program";
}

// The session's SIGTERM while the mouse takes its macros: the program ends with 0 only once the upload
// is through, and the mouse holds the whole area.
TEST_F(ProgramEndToEndTest, SigtermDuringAMacroUploadEndsAfterItWithTheWholeAreaOnTheMouse) {
    // A first run makes the model's profile file.
    fs::path file;
    {
        auto first = Start();
        ASSERT_TRUE(WindowShows(30s));
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (file.empty() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(100ms);
            for (const auto& entry : fs::recursive_directory_iterator(root / "data"))
                if (entry.path().string().ends_with("_datav1.db")) file = entry.path();
        }
        EXPECT_EQ(Ended(*first), 0);
    }
    ASSERT_FALSE(file.empty()) << "no profile file was made";
    {
        // 32 macros of 30 events fill the area: 147 chunks, each answered 20 ms late by a slow mouse.
        ConfigStore store;
        const std::string key = file.filename().string();
        ASSERT_TRUE(
            store.OpenDatabase(file.parent_path().parent_path().wstring(),
                               std::wstring(key.begin(), key.end() - std::string("_datav1.db").size())));
        ASSERT_TRUE(test::FillMacroArea(store));
    }
    env["VANTREL_STAND_IN"] = "receiver,slow";
    env["VANTREL_STAND_IN_REPORT"] = root / "mouse.txt";
    auto program = Start();
    ASSERT_TRUE(WindowShows(30s));
    std::this_thread::sleep_for(2s);
    // Another profile in the device bar's selector sends the whole profile, the macro area with it.
    session.Xdo({"mousemove", "--window", VisibleWindow(), "640", "75", "click", "1"});
    std::this_thread::sleep_for(300ms);
    session.Xdo({"key", "Down", "Return"});
    std::this_thread::sleep_for(1500ms);
    const auto signalled = std::chrono::steady_clock::now();
    EXPECT_EQ(Ended(*program), 0);
    EXPECT_GT(std::chrono::steady_clock::now() - signalled, 500ms) << "the end did not wait for the upload";
    std::stringstream report;
    report << std::ifstream(root / "mouse.txt").rdbuf();
    EXPECT_NE(report.str().find("macro_area_bytes=3968\n"), std::string::npos) << report.str();
    EXPECT_NE(report.str().find("macro_area_complete=1\n"), std::string::npos) << report.str();
}

// What a user does on the pages reaches the mouse: the DPI slider dragged and released, a button given
// Ctrl+Shift+K by typing it, a lighting effect chosen from the list.
TEST_F(ProgramEndToEndTest, ChangesMadeOnThePagesReachTheMouse) {
    WriteSettings("");
    env["VANTREL_STAND_IN_REPORT"] = root / "mouse.txt";
    auto program = Start();
    ASSERT_TRUE(WindowShows(30s));
    const std::string window = VisibleWindow();
    // The pages come forward once the mouse is connected.
    std::this_thread::sleep_for(2500ms);
    const auto at = [&](int x, int y) {
        session.Xdo({"mousemove", "--window", window, std::to_string(x), std::to_string(y)});
    };
    const auto click = [&](int x, int y) {
        at(x, y);
        session.Xdo({"click", "1"});
        std::this_thread::sleep_for(400ms);
    };
    const auto keys = [&](std::vector<std::string> names) {
        names.insert(names.begin(), "key");
        session.Xdo(names);
        std::this_thread::sleep_for(400ms);
    };

    // The DPI tab; the second stage (selected) dragged along the ruler and let go.
    click(96, 260);
    at(700, 395);
    session.Xdo({"mousedown", "1"});
    for (int x = 710; x <= 800; x += 10) at(x, 395);
    session.Xdo({"mouseup", "1"});
    std::this_thread::sleep_for(600ms);

    // The button tab; the forward button on the picture, the keyboard type, Ctrl+Shift+K, apply.
    click(96, 200);
    click(306, 340);
    click(1097, 214);
    keys({"Down", "Down", "Down", "Down", "Return"});
    keys({"ctrl+shift+k"});
    click(1097, 352);

    // The lighting tab, its effect list, the next effect.
    click(96, 320);
    click(675, 205);
    keys({"Down", "Return"});
    std::this_thread::sleep_for(800ms);

    EXPECT_EQ(Ended(*program), 0);
    std::stringstream text;
    text << std::ifstream(root / "mouse.txt").rdbuf();
    const std::string report = text.str();
    std::map<std::string, std::string> values;
    for (std::string line; std::getline(text, line);)
        if (const auto eq = line.find('='); eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
    // The dragged stage holds what the slider showed at the release, never 0 and never the old value.
    std::vector<int> dpi;
    std::stringstream stages(values["dpi"]);
    for (std::string value; std::getline(stages, value, ',');) dpi.push_back(std::stoi(value));
    ASSERT_GE(dpi.size(), 2u) << report;
    EXPECT_NE(dpi[1], 1600) << report;
    EXPECT_GT(dpi[1], 1600) << report;
    EXPECT_EQ(dpi[1] % 50, 0) << report;
    // The forward button (slot 3) sends K (0x0e) with Ctrl and Shift.
    std::vector<std::string> slots;
    std::stringstream buttons(values["buttons"]);
    for (std::string slot; std::getline(buttons, slot, ',');) slots.push_back(slot);
    ASSERT_GE(slots.size(), 4u) << report;
    EXPECT_EQ(slots[3], "20030e00") << report;
    EXPECT_EQ(values["light_mode"], "1") << report;
}

// A macro recorded by typing into the window, then saved through the desktop's file chooser (zenity
// here, scripted to answer with a path).
TEST_F(ProgramEndToEndTest, AMacroRecordedByTypingIsSavedThroughTheFileChooser) {
    WriteSettings("");
    fs::create_directories(root / "bin");
    fs::create_directories(root / "out");
    const fs::path zenity = root / "bin/zenity";
    std::ofstream(zenity) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (root / "zenity-args") << "'\necho '"
                          << (root / "out/typed.xml") << "'\n";
    fs::permissions(zenity, fs::perms::owner_all);
    env["PATH"] = (root / "bin") + ":" + (env.count("PATH") ? env["PATH"] : std::string("/usr/bin:/bin"));
    env["VANTREL_FILE_CHOOSER"] = "zenity";
    auto program = Start();
    ASSERT_TRUE(WindowShows(30s));
    const std::string window = VisibleWindow();
    std::this_thread::sleep_for(2500ms);
    const auto click = [&](int x, int y) {
        session.Xdo({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
        std::this_thread::sleep_for(500ms);
    };

    // The macro tab, a new macro, recording on, "ab" typed, recording off, then the macro's export.
    click(96, 380);
    click(349, 651);
    click(1052, 203);
    session.Xdo({"key", "--delay", "120", "a", "b"});
    std::this_thread::sleep_for(400ms);
    click(1052, 203);
    click(403, 693);

    const fs::path saved = root / "out/typed.xml";
    const auto end = std::chrono::steady_clock::now() + 15s;
    while (!fs::exists(saved) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(100ms);
    EXPECT_EQ(Ended(*program), 0);
    ASSERT_TRUE(fs::exists(saved)) << "nothing was saved";
    std::stringstream text;
    text << std::ifstream(saved).rdbuf();
    const std::string file = text.str();
    EXPECT_EQ(file.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<macro>", 0), 0u) << file;
    // a down, a up, b down, b up, with the delays between them.
    std::vector<std::string> events;
    for (std::size_t at = file.find(" type=\""); at != std::string::npos;
         at = file.find(" type=\"", at + 1)) {
        const std::size_t value = file.find("value=\"", at);
        events.push_back(file.substr(at + 7, 1) + ":" +
                         file.substr(value + 7, file.find('"', value + 7) - value - 7));
    }
    std::vector<std::string> keys;
    for (const std::string& event : events)
        if (event[0] != '1') keys.push_back(event);
    EXPECT_EQ(keys, (std::vector<std::string>{"2:65", "3:65", "2:66", "3:66"})) << file;
    std::stringstream args;
    args << std::ifstream(root / "zenity-args").rdbuf();
    EXPECT_NE(args.str().find("--save"), std::string::npos) << args.str();
}

// The walk scripts/run takes on a machine without a screen: every page rendered into the folder, which
// is printed, and the program ends by itself with 0. Each picture is the whole window and its own page;
// the buttons page, where the window opens once the receiver's mouse is heard, is pixel for pixel the
// connected window's reference image.
TEST_F(ProgramEndToEndTest, TheTourWritesAPictureOfEachPageAndEnds) {
    const std::string folder = root / "tour";
    auto program = std::make_unique<Child>(
        std::vector<std::string>{test::BuiltProgramFolder() + "/vantrel", "--tour", folder}, env, true);
    ASSERT_TRUE(program->Started());
    EXPECT_EQ(program->ReadLine(60s).value_or(""), folder);
    EXPECT_EQ(program->Wait(30s).value_or(-1), 0);
    std::vector<Orv::Image> pictures;
    for (const char* page : {"home", "buttons", "dpi", "lighting", "macros", "performance", "settings"}) {
        SCOPED_TRACE(page);
        pictures.push_back(Orv::Image::FromFile(folder + "/" + page + ".png"));
        EXPECT_EQ(pictures.back().Width(), DeviceMainDlg::kWidth);
        EXPECT_EQ(pictures.back().Height(), DeviceMainDlg::kHeight);
        if (pictures.size() > 1) {
            EXPECT_FALSE(test::CompareImages(pictures.back(), pictures[pictures.size() - 2]).Agrees())
                << "the same picture as the page before";
        }
    }
    const test::ImageDifference buttons = test::CompareImages(
        pictures[1], Orv::Image::FromFile(test::ReferenceImagePath("window-connected-en.png")));
    EXPECT_TRUE(buttons.Agrees()) << buttons.Describe();
}

}  // namespace
}  // namespace vantrel
