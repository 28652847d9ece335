#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/PointerSettings.h"
#include "platform/SettingsFile.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteFile;

// A path as the program carries it in wide text.
Orv::CString Wide(const std::string& path) {
    return Orv::PathFromBytes(path);
}

std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

TEST(FileSystem, CreateFolderTreeMakesEveryMissingParent) {
    TempDir dir;
    EXPECT_TRUE(CreateFolderTree(Wide(dir / "Vell Mouse Files/db")));
    EXPECT_TRUE(fs::is_directory(dir / "Vell Mouse Files/db"));
    EXPECT_TRUE(CreateFolderTree(Wide(dir / "Vell Mouse Files/db")));  // already there
    EXPECT_TRUE(CreateFolderTree(Wide(dir / "Perfis ção/дб")));
    WriteFile(dir / "file", "x");
    EXPECT_FALSE(CreateFolderTree(Wide(dir / "file/below")));
    EXPECT_FALSE(CreateFolderTree(L""));
}

TEST(FileSystem, DeleteFolderRemovesEverythingBelowIt) {
    TempDir dir;
    WriteFile(dir / "edit/a.txt", "a");
    WriteFile(dir / "edit/deep/er/b.txt", "b");
    EXPECT_TRUE(DeleteFolder(Wide(dir / "edit/")));
    EXPECT_FALSE(fs::exists(dir / "edit"));
    EXPECT_FALSE(DeleteFolder(Wide(dir / "edit")));  // already gone
}

// Links inside the folder, and the folder itself being a link, must never lead the delete outside.
TEST(FileSystem, DeleteFolderNeverFollowsLinks) {
    TempDir dir;
    WriteFile(dir / "precious/keep.txt", "keep");
    WriteFile(dir / "edit/own.txt", "x");
    fs::create_directory_symlink(dir / "precious", dir / "edit/link-to-folder");
    fs::create_symlink(dir / "precious/keep.txt", dir / "edit/link-to-file");
    EXPECT_TRUE(DeleteFolder(Wide(dir / "edit")));
    EXPECT_FALSE(fs::exists(dir / "edit"));
    EXPECT_EQ(test::ReadFile(dir / "precious/keep.txt"), "keep");

    fs::create_directory_symlink(dir / "precious", dir / "edit");
    EXPECT_TRUE(DeleteFolder(Wide(dir / "edit")));
    EXPECT_FALSE(fs::is_symlink(dir / "edit"));
    EXPECT_EQ(test::ReadFile(dir / "precious/keep.txt"), "keep");
}

// File names are bytes: every writer that makes its folder makes it under the name it was given, and no
// sibling under another.
TEST(FileSystem, FoldersWhoseNamesAreNotUtf8AreMadeUnderThoseNames) {
    const std::pair<const char*, std::function<bool(const std::string&)>> makers[] = {
        {"CreateFolderTree",
         [](const std::string& folder) { return CreateFolderTree(Wide(folder + "/db")); }},
        {"SettingsFile",
         [](const std::string& folder) { return SettingsFile(folder + "/Vell").CreateKey(); }},
        {"FilePointerSettings",
         [](const std::string& folder) {
             return FilePointerSettings(folder + "/pointer.ini").ApplySpeed(4);
         }},
    };
    for (const auto& [name, make] : makers) {
        TempDir dir;
        for (const char* folder : {"Jogos\xE9", "a\xC3/\xED\xA0\x80", "\xFF\xFE"}) {
            ASSERT_TRUE(make(dir / folder)) << name << " " << folder;
            EXPECT_TRUE(fs::is_directory(dir / folder)) << name << " " << folder;
        }
        EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"Jogos\xE9", "a\xC3", "\xFF\xFE"})) << name;
        EXPECT_TRUE(DeleteFolder(Wide(dir / "Jogos\xE9"))) << name;
        EXPECT_FALSE(fs::exists(dir / "Jogos\xE9")) << name;
    }
}

// Paths longer than the system's limit fail cleanly instead of overflowing anything.
TEST(FileSystem, OverlongPathsFailCleanly) {
    TempDir dir;
    std::string path = dir.path();
    while (path.size() < 5000) path += "/" + std::string(300, 'x');  // each part longer than a name may be
    EXPECT_FALSE(CreateFolderTree(Wide(path)));
    EXPECT_FALSE(DeleteFolder(Wide(path)));
    EXPECT_TRUE(fs::exists(dir.path()));
}

}  // namespace
}  // namespace vantrel
