/*
 * Starts the popup probe program on a private X server, then reads the menu rectangle and control
 * point that it prints. xdotool then moves the real pointer and clicks, and the test checks the
 * probe's printed reports. The first click, outside the menu, must close it and reach nothing. The
 * second click must reach the control.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "orv/gallery/GalleryProcesses.h"

namespace OrvGalleryTest {
namespace {

// A real menu on a real X server without a window manager: a press outside closes it, and neither that
// press nor its release reaches the control under the pointer; the next click does.
TEST(PopupEndToEndTest, APressOutsideClosesTheMenuAndTheControlUnderItGetsNothing) {
    const XSession session;
    if (!session.HasTools()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ASSERT_FALSE(session.Display().empty()) << "Xvfb did not start";
    const auto& onServer = session.Env();
    const auto xdo = [&session](std::vector<std::string> args) {
        return session.Xdo(std::move(args)).has_value();
    };

    Child probe({ORV_POPUP_PROBE}, onServer);
    ASSERT_TRUE(probe.Started());
    int menuLeft = 0, menuTop = 0, menuRight = 0, menuBottom = 0, x = 0, y = 0;
    // Waits for all three startup lines in any order: the menu rectangle, the control point and
    // the first "popups 1". Other lines are skipped, and 30 seconds of silence fail the test.
    for (int seen = 0; seen < 3;) {
        const auto line = probe.ReadLine(std::chrono::seconds(30));
        ASSERT_TRUE(line) << "the probe did not start";
        std::istringstream in(*line);
        std::string word;
        in >> word;
        if (word == "menu" && in >> menuLeft >> menuTop >> menuRight >> menuBottom) ++seen;
        if (word == "control" && in >> x >> y) ++seen;
        if (*line == "popups 1") ++seen;
    }
    // The menu rectangle is half-open, right and bottom excluded; a point on it would click the
    // menu instead.
    ASSERT_TRUE(x < menuLeft || x >= menuRight || y < menuTop || y >= menuBottom)
        << "the point lies on the menu";

    std::vector<std::string> heard;
    // Keeps reading until the probe is silent for the whole wait, so every report one click caused
    // is collected.
    const auto listen = [&](std::chrono::milliseconds wait) {
        while (auto line = probe.ReadLine(wait)) heard.push_back(*line);
    };
    ASSERT_TRUE(xdo({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}));
    listen(std::chrono::milliseconds(1500));
    EXPECT_NE(std::find(heard.begin(), heard.end(), "popups 0"), heard.end()) << "the menu stayed open";
    EXPECT_EQ(std::find(heard.begin(), heard.end(), "control down"), heard.end());
    EXPECT_EQ(std::find(heard.begin(), heard.end(), "control up"), heard.end());

    heard.clear();
    // No mousemove, so this click lands on the same point as the first one.
    ASSERT_TRUE(xdo({"click", "1"}));
    listen(std::chrono::milliseconds(1500));
    EXPECT_NE(std::find(heard.begin(), heard.end(), "control down"), heard.end())
        << "the next click was lost";
    EXPECT_NE(std::find(heard.begin(), heard.end(), "control up"), heard.end());
}

}  // namespace
}  // namespace OrvGalleryTest
