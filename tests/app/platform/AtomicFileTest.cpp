#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/AtomicFile.h"
#include "platform/SettingsFile.h"
#include "support/FileStepFaults.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

using Step = test::FileStep;
using test::ReadFile;
using test::SetAtomicFileStepsForTesting;
using test::TempDir;
using test::WriteFile;

constexpr Step kAllSteps[] = {Step::Open, Step::Write, Step::Fsync, Step::Rename, Step::SyncFolder};

struct StepsReset {
    ~StepsReset() { SetAtomicFileStepsForTesting({}); }
};

std::size_t FilesIn(const std::string& folder) {
    return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
}

TEST(AtomicFile, ReplacesTheWholeFile) {
    TempDir dir;
    WriteFile(dir / "f", "a much longer old text");
    ASSERT_TRUE(WriteFileAtomically(dir / "f", "new"));
    EXPECT_EQ(ReadFile(dir / "f"), "new");
    EXPECT_EQ(FilesIn(dir.path()), 1u);
    EXPECT_EQ(std::filesystem::status(dir / "f").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A step that fails leaves the old file exactly as it was and no temporary file behind.
TEST(AtomicFile, AFailedStepKeepsTheOldFile) {
    StepsReset reset;
    for (Step failing : kAllSteps) {
        TempDir dir;
        WriteFile(dir / "f", "old");
        SetAtomicFileStepsForTesting([failing](Step step) { return step != failing; });
        const bool written = WriteFileAtomically(dir / "f", "new");
        // Once renamed, the new contents are in place; a failed folder sync cannot undo that.
        EXPECT_EQ(written, failing == Step::SyncFolder) << int(failing);
        EXPECT_EQ(ReadFile(dir / "f"), written ? "new" : "old") << int(failing);
        EXPECT_EQ(FilesIn(dir.path()), 1u) << int(failing);
    }
}

TEST(AtomicFile, FailsCleanlyWhereNothingCanBeWritten) {
    TempDir dir;
    EXPECT_FALSE(WriteFileAtomically(dir / "missing/f", "x"));
    EXPECT_FALSE(WriteFileAtomically("", "x"));
    std::string contents;
    EXPECT_EQ(ReadWholeFile(dir / "missing", contents, 100), ReadStatus::Missing);
    EXPECT_EQ(ReadWholeFile(dir.path(), contents, 100), ReadStatus::Failed);  // a folder is not a file
    WriteFile(dir / "big", std::string(101, 'x'));
    EXPECT_EQ(ReadWholeFile(dir / "big", contents, 100), ReadStatus::Failed);
    EXPECT_TRUE(contents.empty());
}

// The process dies at each step of a settings write: the settings file that is left must be readable
// and hold either the old or the new value.
TEST(AtomicFile, KillingTheWriterAtAnyStepLeavesAReadableSettingsFile) {
    for (Step dying : kAllSteps) {
        TempDir dir;
        const SettingsFile settings(dir.path());
        ASSERT_TRUE(settings.WriteValue(L"LCID", L"1033"));
        ASSERT_TRUE(settings.WriteValue(L"exit_mode", L"1"));

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SetAtomicFileStepsForTesting([dying](Step step) {
                if (step == dying) ::_exit(0);
                return true;
            });
            settings.WriteValue(L"LCID", L"2070");
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << int(dying);

        std::wstring language, exitMode;
        ASSERT_EQ(settings.ReadValue(L"LCID", language), SettingsFile::ReadResult::Ok) << int(dying);
        EXPECT_EQ(language, dying == Step::SyncFolder ? L"2070" : L"1033") << int(dying);
        ASSERT_EQ(settings.ReadValue(L"exit_mode", exitMode), SettingsFile::ReadResult::Ok) << int(dying);
        EXPECT_EQ(exitMode, L"1");
    }
}

}  // namespace
}  // namespace vantrel
