#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "StoreTestSupport.h"

namespace vantrel {
namespace {

using test::kNobody;
using test::RawDb;
using test::ReadFile;
using test::RunInChild;
using test::StoreFolder;
using test::WriteFile;

constexpr int kPageSize = 4096;

// The bytes of a sound store file with profiles and a changed value, closed cleanly.
std::string SoundFileBytes() {
    StoreFolder data;
    ConfigStore store;
    if (!store.OpenDatabase(data.folder(), L"M1") || !store.CreateDefaultProfiles(L"P") ||
        !store.SetConfigValue(1, L"report_rate", L"3") || !store.CloseDatabase())
        return {};
    return ReadFile(data.File(L"M1"));
}

// Files the user may find in the place of a model's file. None may be taken for a database, and none
// may be changed by the attempt.
TEST(BadFiles, AFileThatIsNotASoundDatabaseIsRefusedAndLeftAsItIs) {
    const std::string sound = SoundFileBytes();
    ASSERT_GT(sound.size(), std::size_t(4 * kPageSize));
    std::string damaged = sound;
    damaged.replace(3 * kPageSize, kPageSize, std::string(kPageSize, '\xAB'));
    std::string png = "\x89PNG\r\n\x1a\n";
    for (int i = 0; i < 3000; ++i) png += char(i * 7);

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"notes", "these are my notes, not a database\n"},
        {"image", png},
        {"header only", sound.substr(0, 50)},
        {"first page cut", sound.substr(0, 1000)},
        {"cut in half", sound.substr(0, sound.size() / 2)},
        {"cut by one page", sound.substr(0, sound.size() - kPageSize)},
        {"damaged page", damaged},
        {"database header, then noise", std::string("SQLite format 3\0", 16) + std::string(8000, '\x5A')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFolder data;
        const std::string file = data.File(L"M1");
        WriteFile(file, c.bytes);
        ConfigStore store;
        EXPECT_FALSE(store.OpenDatabase(data.folder(), L"M1"));
        EXPECT_FALSE(store.IsDatabaseOpen());
        std::wstring value;
        EXPECT_FALSE(store.GetConfigValue(1, L"report_rate", value));
        EXPECT_FALSE(store.SetConfigValue(1, L"report_rate", L"4"));
        EXPECT_FALSE(store.CreateDefaultProfiles(L"P"));
        EXPECT_FALSE(store.SwitchModel(data.folder(), L"M1"));
        EXPECT_TRUE(ReadFile(file) == c.bytes);

        // The program goes on: another model works as usual.
        ASSERT_TRUE(store.SwitchModel(data.folder(), L"M2"));
        EXPECT_TRUE(store.CreateDefaultProfiles(L"P"));
        EXPECT_TRUE(store.SetConfigValue(1, L"report_rate", L"4"));
    }
}

TEST(BadFiles, AFolderInTheFilesPlaceIsRefused) {
    StoreFolder data;
    std::filesystem::create_directories(data.File(L"M1"));
    ConfigStore store;
    EXPECT_FALSE(store.OpenDatabase(data.folder(), L"M1"));
    EXPECT_TRUE(std::filesystem::is_directory(data.File(L"M1")));
    EXPECT_TRUE(std::filesystem::is_empty(data.File(L"M1")));
}

// Permissions are set so that the test process, root or not, cannot write where it should not.
enum class Locked { File, Folder };

// Makes the file or its folder unwritable for the process that runs `body` afterwards (dropping root to
// nobody when run as root, since root writes whatever the permission bits say).
std::string RunWithout(Locked locked, const StoreFolder& data, const std::string& file,
                       const std::function<std::string()>& body) {
    const bool root = ::geteuid() == 0;
    const std::string folder = data.DbFolder();
    const bool hasFile = std::filesystem::exists(file);
    if (root) {
        for (const auto& path : {data.dir().path(), data.dir() / "data"}) ::chmod(path.c_str(), 0755);
        ::chmod(folder.c_str(), 0755);
        if (locked == Locked::File && ::chown(folder.c_str(), kNobody, kNobody) != 0) return "no chown";
        if (locked == Locked::Folder && hasFile && ::chown(file.c_str(), kNobody, kNobody) != 0)
            return "no chown";
        if (hasFile) ::chmod(file.c_str(), 0644);
    } else {
        if (locked == Locked::File) ::chmod(file.c_str(), 0444);
        if (locked == Locked::Folder) ::chmod(folder.c_str(), 0555);
    }
    const std::string report = RunInChild([&] {
        if (!test::DropRoot()) return std::string("skip: cannot drop privileges");
        return body();
    });
    ::chmod(folder.c_str(), 0755);  // so that the temporary folder can be removed
    return report;
}

// A file that cannot be written still shows what it holds when SQLite can read it; every write then
// reports failure. Where SQLite cannot even read it (a file kept with write-ahead logging needs a
// writable folder for its index) or cannot create it, the open fails. The file never changes.
TEST(BadFiles, WhatCannotBeWrittenIsReadOrRefusedButNeverChanged) {
    const struct {
        const char* name;
        Locked locked;
        const char* journal;  // of the file before, or null for no file
        bool opens;
    } cases[] = {
        {"read-only file", Locked::File, "WAL", true},
        {"read-only file with the old journal", Locked::File, "DELETE", true},
        {"file in a read-only folder", Locked::Folder, "WAL", false},
        {"file with the old journal in a read-only folder", Locked::Folder, "DELETE", true},
        {"no file in a read-only folder", Locked::Folder, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFolder data;
        const std::string file = data.File(L"M1");
        std::filesystem::create_directories(data.DbFolder());
        if (c.journal) {
            WriteFile(file, SoundFileBytes());
            ASSERT_TRUE(RawDb(file).Exec(std::string("PRAGMA journal_mode=") + c.journal));
        }
        const std::string before = c.journal ? ReadFile(file) : "";
        const std::string report = RunWithout(c.locked, data, file, [&]() -> std::string {
            ConfigStore store;
            std::string problems;
            if (store.OpenDatabase(data.folder(), L"M1") != c.opens) problems += "open; ";
            if (store.IsDatabaseReadOnly() != c.opens) problems += "not known as read-only; ";
            std::wstring value;
            if (store.GetConfigValue(1, L"report_rate", value) != c.opens || value != (c.opens ? L"3" : L""))
                problems += "read; ";
            std::vector<ProfileRecord> profiles;
            if (store.LoadProfiles(profiles) != (c.opens ? 5 : 0)) problems += "profiles; ";
            if (store.SetConfigValue(1, L"report_rate", L"4")) problems += "write; ";
            if (store.SetActiveProfile(2)) problems += "active; ";
            if (store.AddMacroNamed(L"m") != 0) problems += "macro; ";
            return problems;
        });
        if (report.starts_with("skip")) GTEST_SKIP() << report;
        EXPECT_EQ(report, "");
        if (c.journal) {
            EXPECT_TRUE(ReadFile(file) == before);
        } else {
            EXPECT_FALSE(std::filesystem::exists(file));
        }
    }
}

}  // namespace
}  // namespace vantrel
