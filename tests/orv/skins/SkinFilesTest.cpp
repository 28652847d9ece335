// Every skin image the library and the gallery name in their sources is built into the program folder, and
// each strip divides evenly into the frames it is cut into. A missing or mis-sized skin otherwise shows
// only as a blank or smeared control at run time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "orv/Image.h"
#include "orv/ResourceCache.h"
#include "orv/String.h"

namespace Orv {
namespace {

namespace fs = std::filesystem;

std::string SourceDir() {
    const char* dir = std::getenv("VANTREL_TEST_SOURCE_DIR");
    return dir ? dir : ORV_SKINS_SOURCE_DIR;
}

std::string ProgramDir() {
    const char* dir = std::getenv("VANTREL_PROGRAM_DIR");
    return dir ? dir : ORV_SKINS_PROGRAM_DIR;
}

// Frame counts the scan cannot see, because the name and the count meet only at run time (a name kept in
// a constant or a table, or chosen by a condition).
const std::map<std::string, int> kFramesByName = {
    {"img_edit.png", 4},           {"img_spin_up.png", 4},      {"img_spin_down.png", 4},
    {"img_btn_addvalue.png", 4},   {"img_btn_subtract.png", 4}, {"img_btn_value_up.png", 4},
    {"img_btn_value_down.png", 4}, {"btn_switch_on.png", 4},    {"btn_reset.png", 4},
    {"icon_tab_home.png", 2},      {"icon_tab_dpi.png", 2},     {"icon_tab_perf.png", 2},
    {"icon_tab_keys.png", 2},      {"icon_tab_light.png", 2},   {"icon_tab_macro.png", 2},
    {"img_scroll_v.png", 4},
};
// Strips whose frames lie one above the other: their height divides into the frames.
const std::map<std::string, int> kRowsByName = {
    {"img_scroll_h.png", 4},
    {"img_lightslider_bkg.png", 2},
    {"img_saturation_bkg.png", 2},
};

struct Use {
    std::string file;  // the source that names the image, relative to the checkout
    int frames = 0;    // 0 when the source does not say
};

// The string literals of a C++ source with what follows each, skipping comments and character literals.
struct Literal {
    std::string text;
    std::string after;
};

std::vector<Literal> Literals(const std::string& code) {
    std::vector<Literal> found;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
            i = code.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
            i = code.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (c == '\'' || c == '"') {
            std::string text;
            std::size_t j = i + 1;
            for (; j < code.size() && code[j] != c; ++j) {
                if (code[j] == '\\' && j + 1 < code.size()) ++j;
                text.push_back(code[j]);
            }
            if (c == '"') found.push_back({text, code.substr(j + 1, 24)});
            i = j;
        }
    }
    return found;
}

// The frame count when the literal is the first of two arguments ending a call: `"name.png", 4)`.
int FramesAfter(const std::string& after) {
    std::istringstream in(after);
    char comma = 0, close = 0;
    int frames = 0;
    if (in >> comma && comma == ',' && in >> frames && in >> close && close == ')') return frames;
    return 0;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::map<std::string, std::vector<Use>> ScanSources() {
    std::map<std::string, std::vector<Use>> uses;
    const fs::path root = fs::path(SourceDir()) / "orv";
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string code{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string file = fs::relative(entry.path(), SourceDir()).string();
        // The gallery draws its own pictures into a folder of its own when it starts (gallery/...): the
        // file that draws them names them without the folder, and the pages name them with it.
        if (file == "orv/gallery/GalleryArt.cpp") continue;
        for (const Literal& literal : Literals(code)) {
            const std::string& name = literal.text;
            // A bare extension is a suffix being swapped, not a name; a name with a space or a format
            // directive is text or is built at run time.
            if (!EndsWith(name, ".png") || name == ".png" || name.find_first_of(" %") != std::string::npos)
                continue;
            if (name.rfind("gallery/", 0) == 0) continue;
            uses[name].push_back({file, FramesAfter(literal.after)});
        }
    }
    return uses;
}

TEST(SkinFilesTest, EverySkinTheSourcesNameIsBuiltAndDividesIntoItsFrames) {
    ASSERT_FALSE(ProgramDir().empty());
    SetProgramFolderForTesting(PathFromBytes(ProgramDir() + "/"));
    const std::string skins = PathToBytes(GetSkinFolder());
    SetProgramFolderForTesting(L"");

    const std::map<std::string, std::vector<Use>> uses = ScanSources();
    // The scan itself must work: these names are in the library's and the gallery's sources for certain.
    for (const char* known : {"img_spin_up.png", "img_tip_bk.png", "img_button.png"})
        ASSERT_TRUE(uses.count(known)) << "the scan of " << SourceDir() << "/orv did not find " << known;
    for (const auto* table : {&kFramesByName, &kRowsByName})
        for (const auto& [name, frames] : *table)
            EXPECT_TRUE(uses.count(name))
                << name << " is no longer named in the sources: remove it from the table";

    for (const auto& [name, where] : uses) {
        const std::string path = skins + name;
        if (!fs::is_regular_file(path)) {
            ADD_FAILURE() << "missing skin " << path << ", named in " << where.front().file;
            continue;
        }
        const Image image = Image::FromFile(path);
        if (image.IsEmpty()) {
            ADD_FAILURE() << "skin " << path << " cannot be read, named in " << where.front().file;
            continue;
        }
        std::vector<Use> counts = where;
        if (const auto listed = kFramesByName.find(name); listed != kFramesByName.end())
            counts.push_back({"the table of this test", listed->second});
        for (const Use& use : counts) {
            if (use.frames <= 0) continue;
            EXPECT_EQ(image.Width() % use.frames, 0)
                << name << " is " << image.Width() << " pixels wide, which " << use.frames
                << " frames do not divide (" << use.file << ")";
        }
        if (const auto rows = kRowsByName.find(name); rows != kRowsByName.end()) {
            EXPECT_EQ(image.Height() % rows->second, 0)
                << name << " is " << image.Height() << " pixels high, which " << rows->second
                << " frames above one another do not divide (the table of this test)";
        }
    }
}

}  // namespace
}  // namespace Orv
