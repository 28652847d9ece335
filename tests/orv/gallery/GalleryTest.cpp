#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GalleryProcesses.h"
#include "orv/Image.h"
#include "support/ImageCompare.h"
#include "support/TempDir.h"

namespace OrvGalleryTest {
namespace {

namespace fs = std::filesystem;

const std::string kGallery = ORV_GALLERY_PROGRAM;

// The first page keeps the gallery's original reference; every other page has one named after it.
std::string ReferenceImage(const std::string& page = "display") {
    const char* source = std::getenv("VANTREL_TEST_SOURCE_DIR");
    const std::string name = page == "display" ? "gallery.png" : "gallery-" + page + ".png";
    return std::string(source ? source : ORV_GALLERY_SOURCE_DIR) + "/tests/fixtures/orv/" + name;
}

// Runs the gallery to its end with the given arguments; its exit code, or -1 when it hung.
int RunGallery(const std::vector<std::string>& args) {
    std::vector<std::string> argv{kGallery};
    argv.insert(argv.end(), args.begin(), args.end());
    Child gallery(argv, {}, false);
    if (!gallery.Started()) return -1;
    return gallery.Wait(std::chrono::seconds(60)).value_or(-1);
}

using Difference = vantrel::test::ImageDifference;
using vantrel::test::CompareImages;

// Every page against its reference, every pixel: a control that paints another value, state, colour or
// text fails here, however small. An intended change is taken over with scripts/rebaseline-gallery.
TEST(GalleryImageTest, EveryPageMatchesItsReferenceImage) {
    vantrel::test::TempDir temp;
    std::vector<std::string> pages;
    {
        Child lister({kGallery, "--list-pages"}, {});
        ASSERT_TRUE(lister.Started());
        while (auto line = lister.ReadLine(std::chrono::seconds(30))) pages.push_back(*line);
        ASSERT_EQ(lister.Wait(std::chrono::seconds(30)).value_or(-1), 0);
    }
    ASSERT_NE(std::find(pages.begin(), pages.end(), "display"), pages.end());
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        const std::string rendered = temp / (page + ".png");
        ASSERT_EQ(RunGallery({"--page", page, "--render", rendered}), 0);
        const Orv::Image actual = Orv::Image::FromFile(rendered);
        const Orv::Image expected = Orv::Image::FromFile(ReferenceImage(page));
        ASSERT_FALSE(actual.IsEmpty()) << "the gallery wrote no readable image";
        ASSERT_FALSE(expected.IsEmpty())
            << ReferenceImage(page) << " is missing: run scripts/rebaseline-gallery";

        const Difference d = CompareImages(actual, expected);
        if (!d.Agrees()) {
            const std::string kept = std::string(ORV_GALLERY_OUTPUT_DIR) + "/gallery-" + page + "-actual.png";
            std::error_code ignored;
            fs::copy_file(rendered, kept, fs::copy_options::overwrite_existing, ignored);
            std::ostringstream what;
            what << "the page differs from " << ReferenceImage(page) << ": ";
            if (!d.sameSize)
                what << "its size is " << actual.Width() << "x" << actual.Height() << ", the reference's "
                     << expected.Width() << "x" << expected.Height();
            else
                what << d.Describe();
            ADD_FAILURE() << what.str() << "; the actual image is " << kept;
        }
    }
}

// Two renders are identical: nothing in the image may depend on the clock or on earlier runs.
TEST(GalleryImageTest, RenderIsDeterministic) {
    vantrel::test::TempDir temp;
    ASSERT_EQ(RunGallery({"--render", temp / "a.png"}), 0);
    ASSERT_EQ(RunGallery({"--render", temp / "b.png"}), 0);
    const Difference d =
        CompareImages(Orv::Image::FromFile(temp / "a.png"), Orv::Image::FromFile(temp / "b.png"));
    EXPECT_TRUE(d.sameSize);
    EXPECT_EQ(d.worst, 0);
}

TEST(GalleryImageTest, BadArgumentsEndWithAClearExitCode) {
    vantrel::test::TempDir temp;
    const struct {
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {{"--render"}, 2},                                 // no file
        {{"--frobnicate"}, 2},                             // unknown option
        {{"--render", temp / "no/such/folder/g.png"}, 1},  // cannot be written
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        EXPECT_EQ(RunGallery(c.args), c.exitCode) << shown;
    }
}

// The gallery run live on an X server of its own, driven with xdotool; each test ends it with Escape.
class GalleryEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!session.HasTools()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_FALSE(session.Display().empty()) << "Xvfb did not start";
    }
    // xdotool's first line of output, empty when it failed.
    std::string xdo(std::vector<std::string> args) const { return session.Xdo(std::move(args)).value_or(""); }
    void ExpectEscapeEnds(Child& gallery) const {
        xdo({"key", "Escape"});
        const auto exitCode = gallery.Wait(std::chrono::seconds(15));
        ASSERT_TRUE(exitCode) << "Escape did not end the gallery";
        EXPECT_EQ(*exitCode, 0);
    }

    const XSession session;
};

// The gallery on a real X server, driven by real pointer events: a click on a photo frame and on a level
// segment must come back as their NOTIFY_CLICK (2) lines, and Escape must end the program cleanly.
TEST_F(GalleryEndToEndTest, ClicksOnAFrameAndALevelAreReported) {
    const auto& onServer = session.Env();

    Child gallery({kGallery}, onServer);
    ASSERT_TRUE(gallery.Started());
    struct Target {
        int x = 0, y = 0;
        unsigned long long wParam = 0;
    };
    std::map<unsigned, Target> clickable;
    while (clickable.size() < 5) {
        const auto line = gallery.ReadLine(std::chrono::seconds(30));
        ASSERT_TRUE(line) << "the gallery did not say where its controls are";
        std::istringstream in(*line);
        std::string word;
        unsigned id = 0;
        Target t;
        if (in >> word >> id >> t.x >> t.y >> t.wParam && word == "clickable") clickable[id] = t;
    }
    const std::string window = xdo({"search", "--sync", "--name", "^Orv Gallery$"});
    ASSERT_FALSE(window.empty()) << "no gallery window on " << session.Display();

    for (const unsigned id : {301u, 401u}) {
        ASSERT_TRUE(clickable.count(id)) << id;
        const Target& t = clickable[id];
        const std::string expected = "notify " + std::to_string(id) + " 2 " + std::to_string(t.wParam);
        bool seen = false;
        // The first click may come before the window takes input; a repeated one is harmless.
        for (int attempt = 0; attempt < 30 && !seen; ++attempt) {
            xdo({"mousemove", "--window", window, std::to_string(t.x), std::to_string(t.y), "click", "1"});
            while (auto line = gallery.ReadLine(std::chrono::milliseconds(500)))
                seen = seen || *line == expected;
        }
        EXPECT_TRUE(seen) << "no \"" << expected << "\" line for a click on control " << id;
    }

    ExpectEscapeEnds(gallery);
}

// Typing with the keyboard, accents included, and pasting into a number field, which keeps only the
// digits: each seen through the text the edits page prints.
TEST_F(GalleryEndToEndTest, TypingIntoAnEditAndPastingIntoANumberField) {
    const auto& onServer = session.Env();
    Child gallery({kGallery, "--page", "edits"}, onServer);
    ASSERT_TRUE(gallery.Started());
    std::map<unsigned, std::pair<int, int>> at;
    while (at.size() < 2) {
        const auto line = gallery.ReadLine(std::chrono::seconds(30));
        ASSERT_TRUE(line) << "the gallery did not say where its edits are";
        std::istringstream in(*line);
        std::string word;
        unsigned id = 0;
        int x = 0, y = 0;
        if (in >> word >> id >> x >> y && word == "clickable") at[id] = {x, y};
    }
    const std::string window = xdo({"search", "--sync", "--name", "^Orv Gallery$"});
    ASSERT_FALSE(window.empty()) << "no gallery window on " << session.Display();
    // Clicks until the field says editing began (the first may come before the window takes input).
    const auto edit = [&](unsigned id) {
        const std::string began = "notify " + std::to_string(id) + " 30 0";
        bool seen = false;
        for (int attempt = 0; attempt < 30 && !seen; ++attempt) {
            xdo({"mousemove", "--window", window, std::to_string(at[id].first), std::to_string(at[id].second),
                 "click", "1"});
            while (auto line = gallery.ReadLine(std::chrono::milliseconds(300)))
                seen = seen || *line == began;
        }
        return seen;
    };
    const auto lastText = [&](unsigned id) {
        const std::string prefix = "text " + std::to_string(id) + " ";
        std::string text;
        while (auto line = gallery.ReadLine(std::chrono::milliseconds(1500)))
            if (line->rfind(prefix, 0) == 0) text = line->substr(prefix.size());
        return text;
    };

    ASSERT_TRUE(edit(701)) << "the name field never began editing";
    xdo({"type", "--delay", "40", "Perfil a\xC3\xA7\xC3\xA3o 2"});
    EXPECT_EQ(lastText(701), "Perfil a\xC3\xA7\xC3\xA3o 2");
    xdo({"key", "ctrl+a", "ctrl+c"});

    ASSERT_TRUE(edit(702)) << "the count field never began editing";
    xdo({"key", "ctrl+a", "ctrl+v", "Return"});
    EXPECT_EQ(lastText(702), "2");

    ExpectEscapeEnds(gallery);
}

// A combo box opened with the mouse and an entry picked from its drop-down, a popup of its own: seen
// through the notification the lists page prints.
TEST_F(GalleryEndToEndTest, OpeningAComboBoxAndPickingAnEntry) {
    Child gallery({kGallery, "--page", "lists"}, session.Env());
    ASSERT_TRUE(gallery.Started());
    std::pair<int, int> combo{-1, -1};
    std::map<int, std::pair<int, int>> rows;
    while (combo.first < 0 || rows.size() < 4) {
        const auto line = gallery.ReadLine(std::chrono::seconds(30));
        ASSERT_TRUE(line) << "the gallery did not say where its combo box is";
        std::istringstream in(*line);
        std::string word;
        unsigned id = 0;
        int k = 0, x = 0, y = 0;
        if (in >> word >> id && word == "clickable" && in >> x >> y) combo = {x, y};
        if (word == "row" && in >> k >> x >> y) rows[k] = {x, y};
    }
    const std::string window = xdo({"search", "--sync", "--name", "^Orv Gallery$"});
    ASSERT_FALSE(window.empty()) << "no gallery window on " << session.Display();
    const auto click = [&](std::pair<int, int> at) {
        xdo({"mousemove", "--window", window, std::to_string(at.first), std::to_string(at.second), "click",
             "1"});
    };
    // Clicks until the drop-down is up (the first may come before the window takes input).
    std::string dropDown;
    for (int attempt = 0; attempt < 30 && dropDown.empty(); ++attempt) {
        click(combo);
        for (int look = 0; look < 5 && dropDown.empty(); ++look) {
            dropDown = xdo({"search", "--onlyvisible", "--name", "^ComboWnd$"});
            if (dropDown.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ASSERT_FALSE(dropDown.empty()) << "the combo box never opened its drop-down";

    click(rows[2]);
    bool picked = false;
    while (auto line = gallery.ReadLine(std::chrono::milliseconds(1500)))
        picked = picked || *line == "notify 801 2 2";
    EXPECT_TRUE(picked) << "choosing the third profile was not notified";
    EXPECT_TRUE(xdo({"search", "--onlyvisible", "--name", "^ComboWnd$"}).empty())
        << "the drop-down stayed open";

    ExpectEscapeEnds(gallery);
}

// Dragging the slider's thumb with the real pointer reports each new value (NOTIFY_POSITION, 8) and the
// release (NOTIFY_CLICK, 2); a click on a tab reports its selection (NOTIFY_CLICK with the tab's index).
TEST_F(GalleryEndToEndTest, DraggingTheSliderAndClickingATabAreReported) {
    Child gallery({kGallery, "--page", "sliders"}, session.Env());
    ASSERT_TRUE(gallery.Started());
    struct Target {
        int x = 0, y = 0;
        long long wParam = 0;
    };
    std::map<unsigned, Target> at;
    while (at.size() < 2) {
        const auto line = gallery.ReadLine(std::chrono::seconds(30));
        ASSERT_TRUE(line) << "the gallery did not say where its slider and tabs are";
        std::istringstream in(*line);
        std::string word;
        unsigned id = 0;
        Target t;
        if (in >> word >> id >> t.x >> t.y >> t.wParam && word == "clickable") at[id] = t;
    }
    ASSERT_TRUE(at.count(901) && at.count(902));
    const std::string window = xdo({"search", "--sync", "--name", "^Orv Gallery$"});
    ASSERT_FALSE(window.empty()) << "no gallery window on " << session.Display();

    const Target thumb = at[901];
    const auto to = [&](int dx) {
        return std::vector<std::string>{"mousemove", "--window", window, std::to_string(thumb.x + dx),
                                        std::to_string(thumb.y)};
    };
    std::vector<long long> positions;
    bool released = false;
    // The first press may come before the window takes input; a repeated drag is harmless.
    for (int attempt = 0; attempt < 10 && !released; ++attempt) {
        positions.clear();
        std::vector<std::string> drag = to(0);
        for (const auto& step : {std::vector<std::string>{"mousedown", "1", "sleep", "0.1"}, to(60),
                                 std::vector<std::string>{"sleep", "0.1"}, to(150),
                                 std::vector<std::string>{"sleep", "0.1", "mouseup", "1"}})
            drag.insert(drag.end(), step.begin(), step.end());
        xdo(drag);
        while (auto line = gallery.ReadLine(std::chrono::milliseconds(500))) {
            std::istringstream in(*line);
            std::string word;
            unsigned id = 0, code = 0;
            long long wParam = 0;
            if (!(in >> word >> id >> code >> wParam) || word != "notify" || id != 901) continue;
            if (code == 8) positions.push_back(wParam);
            if (code == 2) released = !positions.empty();
        }
    }
    ASSERT_TRUE(released) << "no NOTIFY_CLICK after a drag of the slider";
    // The pointer only moved right from the thumb: the values stay within the range, rise as the pointer
    // does and end above the value the thumb started at.
    for (std::size_t i = 0; i < positions.size(); ++i) {
        EXPECT_GE(positions[i], 0);
        EXPECT_LE(positions[i], 19);
        if (i > 0) {
            EXPECT_GT(positions[i], positions[i - 1]);
        }
    }
    EXPECT_GT(positions.back(), thumb.wParam);

    const Target tab = at[902];
    const std::string selected = "notify 902 2 " + std::to_string(tab.wParam);
    bool seen = false;
    for (int attempt = 0; attempt < 10 && !seen; ++attempt) {
        xdo({"mousemove", "--window", window, std::to_string(tab.x), std::to_string(tab.y), "click", "1"});
        while (auto line = gallery.ReadLine(std::chrono::milliseconds(500))) seen = seen || *line == selected;
    }
    EXPECT_TRUE(seen) << "no \"" << selected << "\" line for a click on the tab";

    ExpectEscapeEnds(gallery);
}

}  // namespace
}  // namespace OrvGalleryTest
