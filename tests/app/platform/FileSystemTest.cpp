#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteFile;

Orv::CString Wide(const std::string& path) {
    return Orv::FromUtf8(path);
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
