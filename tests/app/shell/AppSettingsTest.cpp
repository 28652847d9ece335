/*
 * Tests how the app's settings values are read and written, using a throwaway user environment.
 * The fixture renames the device so the settings folder is the config folder plus "/Vell Mouse".
 * The tests show that some reads create that folder and no write does. Stored text reads as its
 * leading decimal digits, or zero. A folder that cannot be used makes each reader give its
 * fallback.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "orv/Manager.h"
#include "platform/SettingsFile.h"
#include "shell/AppSettings.h"
#include "shell/Folders.h"
#include "support/UserEnvironment.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

class AppSettingsTest : public ::testing::Test {
protected:
    // The name is set before any test body runs, because GetSettingsFolder and Folder both derive
    // from it; the destructor puts back "Mouse Driver" so the rename does not carry over into
    // later tests in the same process.
    AppSettingsTest() { Orv::Manager::SetDeviceName(L"Vell Mouse"); }
    ~AppSettingsTest() override { Orv::Manager::SetDeviceName(L"Mouse Driver"); }
    std::string Folder() const { return env_.config() + "/Vell Mouse"; }
    // CreateKey comes first because writers never create the folder; an ASSERT inside this void
    // helper only leaves the helper, so the calling test goes on.
    void Store(const wchar_t* name, const std::wstring& text) const {
        ASSERT_TRUE(SettingsFile(Folder()).CreateKey());
        ASSERT_TRUE(SettingsFile(Folder()).WriteValue(name, text));
    }
    test::UserEnvironment env_;
};

TEST_F(AppSettingsTest, TheFirstLanguageReadCreatesTheSettingsFolder) {
    EXPECT_EQ(GetSettingsFolder(), Folder());
    WriteLanguageId(1033);  // writers never create it
    EXPECT_FALSE(fs::exists(Folder()));
    // The write above went nowhere, so this first read gives 0, and only this read makes the
    // folder.
    EXPECT_EQ(ReadLanguageId(), 0);
    EXPECT_TRUE(fs::is_directory(Folder()));
    WriteLanguageId(2070);
    EXPECT_EQ(ReadLanguageId(), 2070);
}

TEST_F(AppSettingsTest, StoredTextReadsAsItsDecimalValueOrZero) {
    // 126 zeros then '1': 127 characters is the longest text accepted, and leading zeros still
    // read as 1, while 128 characters read as 0.
    std::wstring longest(127, L'0');
    longest.back() = L'1';
    const std::wstring tooLong(128, L'1');  // longer than a value may be
    const std::pair<std::wstring, int> cases[] = {
        {L"1033", 1033}, {L"abc", 0}, {L"", 0}, {L"12abc", 12}, {longest, 1}, {tooLong, 0},
    };
    // Each text is stored under all three names, so the three readers are held to the same
    // parsing; "12abc" stops at the first non-digit and gives 12.
    for (const auto& [text, value] : cases) {
        Store(L"LCID", text);
        Store(L"DeviceType", text);
        Store(L"exit_mode", text);
        EXPECT_EQ(ReadLanguageId(), value) << Orv::ToUtf8(text);
        EXPECT_EQ(ReadDeviceType(), value) << Orv::ToUtf8(text);
        EXPECT_EQ(GetRegistryInt(L"exit_mode"), value) << Orv::ToUtf8(text);
    }
}

// ReadDeviceType gives 0 and leaves no folder behind, but GetRegistryInt creates it, so the
// setters below have somewhere to write.
TEST_F(AppSettingsTest, MissingFolderFallbacksDifferPerValue) {
    EXPECT_EQ(ReadDeviceType(), 0);
    EXPECT_FALSE(fs::exists(Folder()));  // the device type never creates it
    EXPECT_EQ(GetRegistryInt(L"exit_mode"), 0);
    EXPECT_TRUE(fs::is_directory(Folder()));

    SetExitMode(true);
    SetAutorunMinimize(true);
    WriteDeviceType(101);
    EXPECT_EQ(GetRegistryInt(L"exit_mode"), 1);
    EXPECT_EQ(GetRegistryInt(L"autorun_minimize"), 1);
    EXPECT_EQ(ReadDeviceType(), 101);
    SetExitMode(false);
    EXPECT_EQ(GetRegistryInt(L"exit_mode"), 0);
}

// A settings folder that cannot be used at all: language 2052 (which start-up replaces), other values 0.
TEST_F(AppSettingsTest, AnUnusableFolderReadsAsTheFallbacks) {
    // A regular file sits where the folder should be, so reads give the fallbacks, and the write
    // at the end must leave that file's text untouched.
    test::WriteFile(Folder(), "a file where the folder should be");
    EXPECT_EQ(ReadLanguageId(), 2052);
    EXPECT_EQ(GetRegistryInt(L"exit_mode"), 0);
    EXPECT_EQ(ReadDeviceType(), 0);
    WriteDeviceType(101);
    EXPECT_EQ(test::ReadFile(Folder()), "a file where the folder should be");

    ::setenv("XDG_CONFIG_HOME", (env_.home() + "/file/below").c_str(), 1);
    test::WriteFile(env_.home() + "/file", "x");
    EXPECT_EQ(ReadLanguageId(), 2052);  // the folder cannot be created
}

TEST_F(AppSettingsTest, NamesThatAreNotFileNamesStayInsideTheConfigFolder) {
    const std::pair<const wchar_t*, const char*> cases[] = {{L"Vell Mouse", "Vell Mouse"},
                                                            {L"../../etc", ".._.._etc"},
                                                            {L"..", "_.."},
                                                            {L"", "_"},
                                                            {L"a\nb", "a_b"}};
    // Slashes and newlines become '_'; a name that is empty or only dots gets a leading '_', so ""
    // gives "_".
    for (auto [name, file] : cases) EXPECT_EQ(AppFileName(name), file);
}

}  // namespace
}  // namespace vantrel
