/*
 * Checks SettingsFile, which keeps named text values in a settings.ini inside one folder.
 * WriteValue rewrites that file, ReadValue reports Ok, Missing, TooLong or Failed, and GetKeyState
 * and CreateKey deal with the folder itself. Each test works in a fresh test::TempDir. Open errors
 * are injected through test::SetReadFailureForTesting, and an oversized file is written directly,
 * to show that an unreadable file is never treated as an absent one. A two-thread test checks that
 * writes made at the same time all land.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/IniFile.h"
#include "platform/SettingsFile.h"
#include "support/FileStepFaults.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

using Result = SettingsFile::ReadResult;

TEST(SettingsFile, ValuesRoundTripWhateverTheirText) {
    test::TempDir dir;
    const SettingsFile settings(dir.path());
    // LCID is written first so the check at the end can show that later rewrites of name leave it
    // in place.
    ASSERT_TRUE(settings.WriteValue(L"LCID", L"1033"));
    // Empty, space-padded, quoted, non-ASCII and separator-laden values must all come back
    // unchanged, so the stored form must not trim, unquote or split them.
    const std::wstring values[] = {L"1033", L"", L"  padded  ", L"\"quoted\"", L"Профиль 自定义 🎮", L"a=b;c"};
    for (const auto& value : values) {
        ASSERT_TRUE(settings.WriteValue(L"name", value));
        std::wstring read;
        // The name is read back as NAME although it was written as name, so lookups here do not
        // depend on case.
        ASSERT_EQ(settings.ReadValue(L"NAME", read), Result::Ok);
        EXPECT_EQ(read, value);
    }
    // Rewriting the file for one value keeps the others as they were written.
    EXPECT_NE(test::ReadFile(settings.FilePath()).find("\nLCID=1033\n"), std::string::npos);
}

TEST(SettingsFile, ReadsFallBackAsTheProgramExpects) {
    test::TempDir dir;
    // dir / "app" is never created, so the folder itself is absent until CreateKey below.
    const SettingsFile settings(dir / "app");
    std::wstring value = L"stale";
    EXPECT_EQ(settings.GetKeyState(), SettingsFile::KeyState::Missing);
    // A failed read still clears the output: value held stale text and comes back empty.
    EXPECT_EQ(settings.ReadValue(L"LCID", value), Result::Failed);
    EXPECT_EQ(value, L"");
    EXPECT_FALSE(settings.WriteValue(L"LCID", L"1033"));  // writers never create the folder
    ASSERT_TRUE(settings.CreateKey());
    // With the folder present but no such value, the result is Missing rather than Failed.
    EXPECT_EQ(settings.ReadValue(L"LCID", value), Result::Missing);

    ASSERT_TRUE(settings.WriteValue(L"long", std::wstring(SettingsFile::kMaxValueLength, L'7')));
    EXPECT_EQ(settings.ReadValue(L"long", value), Result::Ok);
    // A value one character over kMaxValueLength is still written, but reading it back reports
    // TooLong.
    ASSERT_TRUE(settings.WriteValue(L"long", std::wstring(SettingsFile::kMaxValueLength + 1, L'7')));
    EXPECT_EQ(settings.ReadValue(L"long", value), Result::TooLong);

    // An = in the name would make its name=value line ambiguous, so the write is refused.
    EXPECT_FALSE(settings.WriteValue(L"bad=name", L"1"));
    // Nothing is created at this path, so it reads as Missing, just as dir / "app" did at first.
    EXPECT_EQ(SettingsFile(dir / "file-not-folder").GetKeyState(), SettingsFile::KeyState::Missing);
    test::WriteFile(dir / "plain", "x");
    // A plain file where the folder should be gives Unreadable, not Missing.
    EXPECT_EQ(SettingsFile(dir / "plain").GetKeyState(), SettingsFile::KeyState::Unreadable);
}

TEST(SettingsFile, AGarbledFileReadsAsMissingValuesAndIsRepairedByTheNextWrite) {
    test::TempDir dir;
    const char garbage[] = "\x00\xFF\xFE garbage [[[ =\n";
    // sizeof garbage - 1 keeps every byte, including the leading NUL that a std::string built from
    // the bare pointer would stop at, and drops only the terminator.
    test::WriteFile(dir / "settings.ini", std::string(garbage, sizeof garbage - 1));
    const SettingsFile settings(dir.path());
    std::wstring value;
    // Content that cannot be parsed gives Missing, not Failed, which is what lets the following
    // write replace it.
    EXPECT_EQ(settings.ReadValue(L"LCID", value), Result::Missing);
    ASSERT_TRUE(settings.WriteValue(L"LCID", L"2070"));
    EXPECT_EQ(settings.ReadValue(L"LCID", value), Result::Ok);
    EXPECT_EQ(value, L"2070");
}

// A file that is there but cannot be read (another user's, over the size cap, a failing disk) is never
// taken for an empty one: a write would keep the new value and lose every other.
TEST(SettingsFile, AFileThatCannotBeReadIsNeitherReplacedNorReadAsMissing) {
    struct Case {
        const char* what;
        std::string text;
        int openError;
    };
    const std::string kept = "[Settings]\nLCID=1033\nexit_mode=1\nDeviceType=101\n";
    // The oversized case adds a comment line that pushes the file past IniFile::kMaxFileBytes; its
    // openError is 0, so only the size makes that file unreadable.
    const Case cases[] = {
        {"permission denied", kept, EACCES},
        {"input/output error", kept, EIO},
        {"over the size cap", kept + "#" + std::string(IniFile::kMaxFileBytes, 'x') + "\n", 0},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const SettingsFile settings(dir.path());
        test::WriteFile(settings.FilePath(), c.text);
        // The injected fault stays set through both the read and the write, and it is cleared
        // before the raw check and the next case.
        test::SetReadFailureForTesting(c.openError);
        std::wstring value = L"stale";
        EXPECT_EQ(settings.ReadValue(L"LCID", value), Result::Failed) << c.what;
        EXPECT_EQ(value, L"") << c.what;
        // The write must fail too, because it cannot carry over the values it failed to read.
        EXPECT_FALSE(settings.WriteValue(L"DeviceType", L"202")) << c.what;
        test::SetReadFailureForTesting(0);
        // The file is byte for byte unchanged: the refused write neither truncated nor replaced
        // it.
        EXPECT_EQ(test::ReadFile(settings.FilePath()), c.text) << c.what;
    }
}

// The user-interface thread and the device worker write different values at the same time; neither
// write may be lost.
TEST(SettingsFile, ConcurrentWritersLoseNothing) {
    test::TempDir dir;
    const SettingsFile settings(dir.path());
    auto writer = [&settings](const wchar_t* prefix) {
        // Each thread writes 40 distinct names, a0 to a39 or b0 to b39. Results are not checked
        // here; the reads below show that every one landed.
        for (int i = 0; i < 40; ++i) settings.WriteValue(prefix + std::to_wstring(i), std::to_wstring(i));
    };
    std::thread a(writer, L"a"), b(writer, L"b");
    a.join();
    b.join();
    for (int i = 0; i < 40; ++i) {
        std::wstring value;
        EXPECT_EQ(settings.ReadValue(L"a" + std::to_wstring(i), value), Result::Ok);
        EXPECT_EQ(settings.ReadValue(L"b" + std::to_wstring(i), value), Result::Ok);
    }
}

}  // namespace
}  // namespace vantrel
