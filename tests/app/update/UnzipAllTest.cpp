// Unpacking update packages: only plain files of sane sizes come out, or nothing at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "support/TempDir.h"
#include "support/ZipMaker.h"
#include "update/UnzipAll.h"

namespace vantrel::update {
namespace {

namespace fs = std::filesystem;
using Kind = UpdateProblem::Kind;
using test::MakeZip;
using test::ZipEntry;

// Binary mode returns the file's bytes exactly as stored, so line endings and large contents
// compare unchanged.
std::string Read(const fs::path& path) {
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

class UnzipAllTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(out); }
    // Lists the names directly under out, sorted so that results do not depend on the order the
    // folder reports them in.
    std::vector<std::string> Left() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(out)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Each test gets a fresh temporary folder; the archive and the out folder both sit inside it,
    // so nothing carries over between tests.
    test::TempDir temp;
    std::string archive = temp.path() + "/package.zip";
    fs::path out = fs::path(temp.path()) / "unpacked";
};

TEST_F(UnzipAllTest, PlainFilesComeOutWholeAndPrivate) {
    // The 300000-byte entry checks that a large file is written out whole, not only its first
    // part.
    const std::string big(300000, 'x');
    MakeZip(archive, {{"Vell-Mouse-1.2.deb", big}, {"readme.txt", "hello"}});
    const UnzipResult result = UnzipAll(archive, out);
    ASSERT_TRUE(result.ok) << result.problem.detail;
    EXPECT_EQ(result.files, (std::vector<std::string>{"Vell-Mouse-1.2.deb", "readme.txt"}));
    EXPECT_EQ(Read(out / "Vell-Mouse-1.2.deb"), big);
    EXPECT_EQ(Read(out / "readme.txt"), "hello");
    // Masking with perms::all drops the type and special bits, so only the mode is compared: owner
    // read and write, nothing for group or others.
    EXPECT_EQ(fs::status(out / "readme.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(UnzipAllTest, HostileOrBrokenArchivesUnpackNothing) {
    // Each case gives its label, the archive's entries and the expected problem; UnsafeEntry
    // reports the offending name as its detail, while the other kinds expect an empty detail. In
    // several cases a valid entry comes before the bad one, so passing proves that nothing is
    // written unless the whole archive is accepted.
    const struct {
        const char* what;
        std::vector<ZipEntry> entries;
        UpdateProblem problem;
    } cases[] = {
        {"a parent folder", {{"ok.txt", "a"}, {"../x", "evil"}}, {Kind::UnsafeEntry, "../x"}},
        {"an absolute path", {{"/etc/x", "evil"}}, {Kind::UnsafeEntry, "/etc/x"}},
        {"a sub-folder", {{"dir/x", "a"}}, {Kind::UnsafeEntry, "dir/x"}},
        {"a backslash path", {{"..\\x", "a"}}, {Kind::UnsafeEntry, "..\\x"}},
        {"a folder entry", {{"dir/", ""}}, {Kind::UnsafeEntry, "dir/"}},
        {"a symbolic link",
         {{"ok.txt", "a"}, {"link", "/etc/passwd", S_IFLNK | 0777}},
         {Kind::UnsafeEntry, "link"}},
        {"a 4 GiB entry", {{"bomb", "abc", 0, std::uint64_t(4) << 30}}, {Kind::TooLarge, ""}},
        {"more than it claims", {{"ok.txt", "abcdef", 0, 3}}, {Kind::Damaged, ""}},
        {"a wrong checksum",
         {{"first", "fine"}, {"second", "damaged", 0, std::nullopt, true}},
         {Kind::Damaged, ""}},
        {"one name twice", {{"same", "a"}, {"same", "b"}}, {Kind::UnsafeEntry, "same"}},
        // minizip will not open an archive without entries.
        {"an empty archive", {}, {Kind::Damaged, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // out is shared by every case, so the Left() check below also proves that no earlier case
        // left a file behind.
        fs::remove(archive);
        MakeZip(archive, c.entries);
        const UnzipResult result = UnzipAll(archive, out);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.problem.kind, c.problem.kind);
        EXPECT_EQ(result.problem.detail, c.problem.detail);
        // The message after << is built only when the check fails, so front() is called only on a
        // non-empty list.
        EXPECT_TRUE(Left().empty()) << Left().front();
        // The parent-folder case would land at temp/x if "../x" were followed out of the out
        // folder.
        EXPECT_FALSE(fs::exists(fs::path(temp.path()) / "x"));
    }
}

TEST_F(UnzipAllTest, WhatIsNoArchiveOrNoFolderFailsClearly) {
    // HTML text in place of an archive, then a path that does not exist, then a valid archive
    // aimed at a folder that does not exist: each must fail.
    std::ofstream(archive) << "<html>404 Not Found</html>";
    EXPECT_FALSE(UnzipAll(archive, out).ok);
    EXPECT_FALSE(UnzipAll(temp.path() + "/missing.zip", out).ok);
    fs::remove(archive);
    MakeZip(archive, {{"a", "1"}});
    EXPECT_FALSE(UnzipAll(archive, out / "missing").ok);
}

TEST_F(UnzipAllTest, AFileAlreadyThereIsNeitherReplacedNorFollowed) {
    MakeZip(archive, {{"first", "new"}, {"taken", "new"}});
    // out/taken already holds other content, and out/first is a link to temp/outside, which does
    // not exist; writing "first" through that link would create the file outside.
    std::ofstream(out / "taken") << "mine";
    fs::create_symlink(fs::path(temp.path()) / "outside", out / "first");
    EXPECT_FALSE(UnzipAll(archive, out).ok);
    EXPECT_EQ(Read(out / "taken"), "mine");
    EXPECT_FALSE(fs::exists(fs::path(temp.path()) / "outside"));
}

TEST_F(UnzipAllTest, LimitsBoundEntriesAndTheirTotal) {
    // The entries hold 600, 600 and 1 bytes, 1201 in all. Each refused call breaks exactly one
    // limit: 600 > 500 per entry, 1201 > 1000 in total, and 3 > 2 entries.
    MakeZip(archive, {{"a", std::string(600, 'a')}, {"b", std::string(600, 'b')}, {"c", "c"}});
    EXPECT_FALSE(UnzipAll(archive, out, {.maxEntryBytes = 500}).ok);
    EXPECT_FALSE(UnzipAll(archive, out, {.maxTotalBytes = 1000}).ok);
    EXPECT_FALSE(UnzipAll(archive, out, {.maxEntries = 2}).ok);
    EXPECT_TRUE(Left().empty());
    // With every limit set exactly to what the archive needs, the call passes, so each limit
    // allows a value equal to it.
    EXPECT_TRUE(UnzipAll(archive, out, {.maxEntryBytes = 600, .maxTotalBytes = 1201, .maxEntries = 3}).ok);
}

}  // namespace
}  // namespace vantrel::update
