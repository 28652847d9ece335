/*
 * Exercises ExportProfile, which writes one profile of a ConfigStore to an XML file, and
 * ImportProfile, which reads such a file into a chosen profile of another store. Carried gathers
 * what a file carries of a profile, so two profiles compare with ==. These are button assignments,
 * light rows and every ConfigDefaults value. CustomiseProfile2 makes the source's second profile
 * differ in all of these. The cases pin the written format and show that absent attributes keep
 * stored values and that elements are looked for in written order. Macro buttons are matched by
 * name, and any unusable or bad file is refused with the store unchanged. Writes failed through
 * the file-step hook must leave an existing file whole.
 */
#include <gtest/gtest.h>
#include <cerrno>

#include <filesystem>

#include "ExchangeTestSupport.h"
#include "exchange/ProfileFile.h"
#include "support/FileStepFaults.h"

namespace vantrel {
namespace {

using Kind = ExchangeProblem::Kind;

using test::ExchangeStore;
using test::ReadFile;
using test::WriteFile;

// The bool chooses whether lighting is written and read; with kNoLights a store's lights stay as
// they are even when the file has them.
constexpr ProfileFileOptions kWithLights{true, L"Profile"};
constexpr ProfileFileOptions kNoLights{false, L"Profile"};

// What a profile file carries of a profile, to compare two stores by.
struct Carried {
    // Per assignment: keyCode, macroType and the three macro values. The text goes to keyTexts
    // since it is a string.
    std::vector<std::vector<int>> keys;
    std::vector<std::wstring> keyTexts;
    // Per light row: mode, brightness, speed, direction, colorful, colour index, colour value and
    // status.
    std::vector<std::vector<int>> lights;
    std::vector<std::wstring> values;
    bool operator==(const Carried&) const = default;
};

// Rows are taken in the order the store lists them, so equal Carried values mean the same rows in
// the same order.
Carried CarriedOf(ConfigStore& store, int profile) {
    Carried carried;
    std::vector<KeyAssignmentRecord> keys;
    store.ListKeyAssignments(profile, keys);
    for (const auto& k : keys) {
        carried.keys.push_back({k.keyCode, k.macroType, k.macroValue, k.macroValue2, k.macroValue3});
        carried.keyTexts.push_back(k.macroText);
    }
    std::vector<LightRecord> lights;
    store.ListLights(profile, lights);
    for (const auto& l : lights)
        carried.lights.push_back(
            {l.mode, l.brightness, l.speed, l.direction, l.colorful, l.colorIndex, l.colorValue, l.status});
    for (const auto& [key, value] : ConfigDefaults()) {
        // A fresh string each time, so a key with no stored value gives an empty entry rather than
        // the previous key's value.
        std::wstring stored;
        store.GetConfigValue(profile, key, stored);
        carried.values.push_back(stored);
    }
    return carried;
}

// Empty when the profile has no value stored under the key.
std::wstring Value(ConfigStore& store, int profile, std::wstring_view key) {
    std::wstring value;
    store.GetConfigValue(profile, key, value);
    return value;
}

class ProfileFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(source.ok() && target.ok()); }

    // Profile 2 (not the active one) made unlike the defaults in everything a file carries.
    void CustomiseProfile2() {
        ConfigStore& s = source.store;
        // The key text holds &, <, >, both quote kinds and a Cyrillic letter, so export must
        // escape them and import undo the escaping.
        s.SaveKeyAssignment({0, 2, 0, 3, 5, L"layout", 2, 65, 1, 4, L"A & <b> \"q\" 'x' Ж"});
        // A macro of the same name in both stores, under the same id.
        ASSERT_EQ(s.AddMacroNamed(L"Macro"), 1);
        ASSERT_EQ(target.store.AddMacroNamed(L"Macro"), 1);
        s.SaveKeyAssignment({0, 2, 0, 7, 0, L"", 4, 1, 9, 0, L"Macro"});
        LightRecord light;
        // Light mode 3 of profile 2 is changed and made active. A file that drops either the row
        // or the active mode then fails the comparison.
        ASSERT_TRUE(s.GetLight(2, 3, light));
        light.brightness = 4;
        light.colorValue = 0x123456;
        ASSERT_TRUE(s.UpdateLight(2, 3, light));
        ASSERT_TRUE(s.SetActiveLightMode(2, 3));
        const std::pair<const wchar_t*, const wchar_t*> values[] = {
            {L"dpi_index", L"4"},         {L"dpi_count", L"6"},         {L"dpi_group2_value", L"4550"},
            {L"dpi_group5_rgb", L"4660"}, {L"report_rate", L"3"},       {L"sleep_light", L"20"},
            {L"mouse_speed", L"17"},      {L"wheel_scrolllines", L"0"}, {L"doubleclick_time", L"410"}};
        for (const auto& [key, value] : values) ASSERT_TRUE(s.SetConfigValue(2, key, value));
    }

    ExchangeStore source;
    ExchangeStore target{L"M2"};
};

TEST_F(ProfileFiles, ARoundTripCarriesTheAskedProfileIntoAnother) {
    CustomiseProfile2();
    const std::string file = source.Path("p.xml");
    ASSERT_TRUE(ExportProfile(source.store, 2, file, kWithLights).ok);
    // Without this, the equality after import would prove nothing.
    ASSERT_NE(CarriedOf(target.store, 1), CarriedOf(source.store, 2));
    const auto result = ImportProfile(target.store, 1, file, kWithLights);
    ASSERT_TRUE(result.ok) << text::ToUtf8(result.problem.detail);
    EXPECT_EQ(CarriedOf(target.store, 1), CarriedOf(source.store, 2));
    // The active profile of the source was not what was written.
    EXPECT_NE(CarriedOf(source.store, 1), CarriedOf(source.store, 2));
}

TEST_F(ProfileFiles, ExportWritesTheExactFormat) {
    const int profile = source.store.AddProfile({0, L"Work & play"});
    source.store.SaveKeyAssignment({0, profile, 0, 2, 0, L"", 1, 3, 0, 0, L"a<b"});
    const std::string file = source.Path("p.xml");
    ASSERT_TRUE(ExportProfile(source.store, profile, file, kNoLights).ok);
    // kNoLights leaves out the Lightitems element, and the DPI and mouse values are those of a new
    // profile. Lines end in CRLF except after </profile>, and & and < in attributes become
    // entities.
    EXPECT_EQ(ReadFile(file),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<profile>\r\n"
              "<profileinfo name=\"Work &amp; play\">\r\n"
              "<keyitems>\r\n"
              "<item key_code=\"2\" macro_type=\"1\" macro_value=\"3\" macro_value2=\"0\" macro_value3=\"0\" "
              "macro_desc=\"a&lt;b\"/>\r\n"
              "</keyitems>\r\n"
              "<Mouse_DPI dpi_flag=\"6\" dpi_index=\"1\" dpi_count=\"4\">\r\n"
              "<DPI1 value=\"800\" color=\"255\"/>\r\n"
              "<DPI2 value=\"1600\" color=\"65280\"/>\r\n"
              "<DPI3 value=\"2400\" color=\"16711680\"/>\r\n"
              "<DPI4 value=\"3200\" color=\"65535\"/>\r\n"
              "<DPI5 value=\"6400\" color=\"16711935\"/>\r\n"
              "<DPI6 value=\"12800\" color=\"16777215\"/>\r\n"
              "</Mouse_DPI>\r\n"
              "<Mouse>\r\n"
              "<button_respondtime value=\"8\"/>\r\n"
              "<report_rate value=\"0\"/>\r\n"
              "<report_rate_wireless value=\"1\"/>\r\n"
              "<sensor_flag value=\"16\"/>\r\n"
              "<liftoff_height value=\"1\"/>\r\n"
              "<scroll_flag value=\"1\"/>\r\n"
              "<e-sports_flag value=\"1\"/>\r\n"
              "<leftbtn_lock value=\"1\"/>\r\n"
              "<sleep_light value=\"2\"/>\r\n"
              "</Mouse>\r\n"
              "<mouse_properties>\r\n"
              "<mouse_speed value=\"10\"/>\r\n"
              "<mouse_sensitivity value=\"1\"/>\r\n"
              "<wheel_scrollflag value=\"0\"/>\r\n"
              "<wheel_scrolllines value=\"3\"/>\r\n"
              "<doubleclick_time value=\"550\"/>\r\n"
              "</mouse_properties>\r\n"
              "</profileinfo>\r\n"
              "</profile>");
}

TEST_F(ProfileFiles, AFileInTheWrittenFormatImportsUnchanged) {
    const std::string file = target.Path("in.xml");
    WriteFile(file,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>\r\n<profileinfo name=\"X\">\r\n"
              "<keyitems>\r\n<item key_code=\"5\" macro_type=\"2\" macro_value=\"66\" macro_value2=\"1\" "
              "macro_value3=\"0\" macro_desc=\"Ctrl+B &amp; more\"/>\r\n</keyitems>\r\n"
              "<Lightitems lightmode=\"2\">\r\n<item light_mode=\"2\" brightness=\"3\" speed=\"1\" "
              "direction=\"1\" colorful=\"0\" colorindex=\"2\" color_value=\"65535\"/>\r\n"
              "<item light_mode=\"6\" brightness=\"1\" speed=\"1\" direction=\"0\" colorful=\"0\" "
              "colorindex=\"0\" color_value=\"1\"/>\r\n</Lightitems>\r\n"
              "<Mouse_DPI dpi_flag=\"6\" dpi_index=\"5\" dpi_count=\"6\">\r\n"
              "<DPI1 value=\"400\" color=\"7\"/>\r\n<DPI6 value=\"26000\" color=\"8\"/>\r\n</Mouse_DPI>\r\n"
              "<Mouse>\r\n<report_rate value=\"4\"/>\r\n<sleep_light value=\"120\"/>\r\n</Mouse>\r\n"
              "<mouse_properties>\r\n<mouse_speed value=\"20\"/>\r\n</mouse_properties>\r\n"
              "</profileinfo>\r\n</profile>\r\n");
    // DPIn elements land in the dpi_group keys numbered one lower, so DPI1 sets dpi_group0_value
    // and DPI6 sets dpi_group5_rgb. The lightmode attribute on Lightitems becomes the active light
    // mode.
    const auto result = ImportProfile(target.store, 1, file, kWithLights);
    ASSERT_TRUE(result.ok) << text::ToUtf8(result.problem.detail);
    KeyAssignmentRecord key;
    ASSERT_TRUE(target.store.GetKeyAssignment(1, 5, key));
    EXPECT_EQ(key.macroText, L"Ctrl+B & more");
    EXPECT_EQ(key.macroValue, 66);
    EXPECT_EQ(target.store.GetActiveLightMode(1), 2);
    LightRecord light;
    ASSERT_TRUE(target.store.GetLight(1, 2, light));
    EXPECT_EQ(light.colorValue, 65535);
    EXPECT_EQ(light.brightness, 3);
    ASSERT_TRUE(target.store.GetLight(1, 6, light));
    EXPECT_EQ(light.colorValue, 1);
    EXPECT_EQ(Value(target.store, 1, L"dpi_index"), L"5");
    EXPECT_EQ(Value(target.store, 1, L"dpi_group0_value"), L"400");
    EXPECT_EQ(Value(target.store, 1, L"dpi_group5_rgb"), L"8");
    // DPI2 is absent, so group 1 keeps the value it already had.
    EXPECT_EQ(Value(target.store, 1, L"dpi_group1_value"), L"1600");  // not in the file
    EXPECT_EQ(Value(target.store, 1, L"report_rate"), L"4");
    EXPECT_EQ(Value(target.store, 1, L"sleep_light"), L"120");
    EXPECT_EQ(Value(target.store, 1, L"mouse_speed"), L"20");
}

// Macro ids belong to the store that wrote them: a button takes this store's macro of the same name.
TEST_F(ProfileFiles, MacroButtonsTakeTheMacroOfTheSameNameOrTheirDefault) {
    ConfigStore& s = source.store;
    const int jump = s.AddMacroNamed(L"Jump");
    const int dash = s.AddMacroNamed(L"Dash");
    s.SaveKeyAssignment(
        {.profile = 1, .keyCode = 7, .macroType = 4, .macroValue = dash, .macroText = L"Dash"});
    s.SaveKeyAssignment(
        {.profile = 1, .keyCode = 8, .macroType = 4, .macroValue = jump, .macroText = L"Jump"});
    // Key 9 names "Gone", which neither store holds.
    s.SaveKeyAssignment({.profile = 1, .keyCode = 9, .macroType = 4, .macroValue = 3, .macroText = L"Gone"});
    const std::string file = source.Path("p.xml");
    ASSERT_TRUE(ExportProfile(s, 1, file, kNoLights).ok);

    // The target creates its macros in another order, with "Other" in between. Its ids therefore
    // differ from the source's, and only a match by name gives the expected values.
    const int targetDash = target.store.AddMacroNamed(L"Dash");
    target.store.AddMacroNamed(L"Other");
    const int targetJump = target.store.AddMacroNamed(L"Jump");
    // This assignment on key 9 must go as well. Import replaces the profile's button list, and key
    // 9's unmatched macro leaves no assignment.
    target.store.SaveKeyAssignment({.profile = 1, .keyCode = 9, .macroType = 1, .macroValue = 2});
    ASSERT_TRUE(ImportProfile(target.store, 1, file, kNoLights).ok);
    std::vector<KeyAssignmentRecord> keys;
    target.store.ListKeyAssignments(1, keys);
    std::vector<std::vector<int>> got;
    for (const auto& k : keys) got.push_back({k.keyCode, k.macroValue});
    // Keys 7 and 8 now hold the target's own ids for Dash and Jump.
    EXPECT_EQ(got, (std::vector<std::vector<int>>{{7, targetDash}, {8, targetJump}}))
        << "button 9's macro is in no store here: it is back at its default";
}

TEST_F(ProfileFiles, AFileWithoutButtonAssignmentsKeepsThem) {
    target.store.SaveKeyAssignment({0, 1, 0, 4, 0, L"", 1, 2, 0, 0, L"kept"});
    const std::string file = target.Path("in.xml");
    WriteFile(
        file,
        "<profile><profileinfo name=\"X\"><Mouse><report_rate value=\"2\"/></Mouse></profileinfo></profile>");
    // With no keyitems element the stored assignments stay; only report_rate changes.
    ASSERT_TRUE(ImportProfile(target.store, 1, file, kNoLights).ok);
    KeyAssignmentRecord key;
    EXPECT_TRUE(target.store.GetKeyAssignment(1, 4, key));
    EXPECT_EQ(Value(target.store, 1, L"report_rate"), L"2");
}

TEST_F(ProfileFiles, MissingAttributesKeepTheStoredValues) {
    const std::string file = target.Path("in.xml");
    WriteFile(file,
              "<profile><profileinfo><Mouse_DPI dpi_index=\"3\"><DPI1 value=\"900\"/></Mouse_DPI>"
              "<Mouse><sleep_light/></Mouse></profileinfo></profile>");
    // dpi_index comes from its attribute, while dpi_flag, absent, keeps 6. DPI1 has a value but no
    // colour, so group 0's colour stays 255. A sleep_light element without a value leaves 2.
    ASSERT_TRUE(ImportProfile(target.store, 1, file, kNoLights).ok);
    EXPECT_EQ(Value(target.store, 1, L"dpi_index"), L"3");
    EXPECT_EQ(Value(target.store, 1, L"dpi_flag"), L"6");
    EXPECT_EQ(Value(target.store, 1, L"dpi_group0_value"), L"900");
    EXPECT_EQ(Value(target.store, 1, L"dpi_group0_rgb"), L"255");
    EXPECT_EQ(Value(target.store, 1, L"sleep_light"), L"2");
}

// Elements are looked for in the order they are written; one before an element already found is not seen.
TEST_F(ProfileFiles, ElementsAreFoundInWrittenOrderOnly) {
    const std::string file = target.Path("in.xml");
    WriteFile(file,
              "<profile><profileinfo><Mouse><sleep_light value=\"4\"/><report_rate value=\"2\"/></Mouse>"
              "</profileinfo></profile>");
    // The written format lists report_rate before sleep_light. Once report_rate is found the
    // search continues after it, so the earlier sleep_light is missed and keeps 2.
    ASSERT_TRUE(ImportProfile(target.store, 1, file, kNoLights).ok);
    EXPECT_EQ(Value(target.store, 1, L"report_rate"), L"2");
    EXPECT_EQ(Value(target.store, 1, L"sleep_light"), L"2");
}

TEST_F(ProfileFiles, LightingIsLeftAloneForAModelWithout) {
    const std::string file = target.Path("in.xml");
    WriteFile(file,
              "<profile><profileinfo><Lightitems lightmode=\"4\"><item light_mode=\"4\" brightness=\"1\"/>"
              "</Lightitems></profileinfo></profile>");
    const auto before = target.Dump();
    // With kNoLights the Lightitems element is skipped. With nothing else in the file, no table
    // changes.
    ASSERT_TRUE(ImportProfile(target.store, 1, file, kNoLights).ok);
    EXPECT_EQ(target.Dump(), before);
}

// Each file has something wrong after a keyitems element, so a partial import would show.
TEST_F(ProfileFiles, AnyBadValueRefusesTheWholeFile) {
    // The empty keyitems would clear "kept" if it were applied, so an unchanged Dump shows that
    // nothing of a refused file stays stored.
    target.store.SaveKeyAssignment({0, 1, 0, 4, 0, L"", 1, 2, 0, 0, L"kept"});
    // Each case has one value that is out of range, not a number, too large to hold, or followed
    // by extra text. The detail must name the attribute or element holding it.
    const struct {
        const char* body;
        const char* named;
    } cases[] = {
        {"<Mouse_DPI dpi_index=\"9\"/>", "dpi_index"},
        {"<Mouse_DPI dpi_count=\"0\"/>", "dpi_count"},
        {"<Mouse_DPI><DPI2 value=\"x\"/></Mouse_DPI>", "value"},
        {"<Mouse_DPI><DPI3 color=\"16777216\"/></Mouse_DPI>", "color"},
        {"<Mouse><report_rate value=\"9\"/></Mouse>", "report_rate"},
        {"<mouse_properties><mouse_speed value=\"0\"/></mouse_properties>", "mouse_speed"},
        {"<mouse_properties><doubleclick_time value=\"99999999999\"/></mouse_properties>",
         "doubleclick_time"},
        {"<mouse_properties><wheel_scrolllines value=\"3x\"/></mouse_properties>", "wheel_scrolllines"},
        {"<Lightitems lightmode=\"9\"/>", "lightmode"},
        {"<Lightitems><item light_mode=\"1\" color_value=\"-1\"/></Lightitems>", "color_value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const std::string file = target.Path("bad.xml");
        WriteFile(file,
                  std::string("<profile><profileinfo><keyitems/>") + c.body + "</profileinfo></profile>");
        const auto before = target.Dump();
        const auto result = ImportProfile(target.store, 1, file, kWithLights);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.problem.kind, Kind::BadValue);
        EXPECT_NE(text::ToUtf8(result.problem.detail).find(c.named), std::string::npos)
            << text::ToUtf8(result.problem.detail);
        EXPECT_EQ(target.Dump(), before);
    }
}

TEST_F(ProfileFiles, BadButtonAndLightingListsAreRefused) {
    std::string many;
    // 65 items with distinct codes, so only their number is wrong.
    for (int i = 0; i < 65; ++i) many += "<item key_code=\"" + std::to_string(i) + "\" macro_value=\"1\"/>";
    // Details are compared exactly here. A code out of range shows its element, attribute and
    // allowed range, and a repeated code shows the code. A missing code, too many buttons or a
    // light without a mode give an empty detail.
    const struct {
        std::string body;
        Kind problem;
        std::wstring detail;
    } cases[] = {
        {"<keyitems><item macro_value=\"1\"/></keyitems>", Kind::ButtonWithoutCode, L""},
        {"<keyitems><item key_code=\"256\" macro_value=\"1\"/></keyitems>", Kind::BadValue,
         L"<item key_code=\"256\"> (0 ... 255)"},
        {"<keyitems><item key_code=\"1\"/><item key_code=\"1\"/></keyitems>", Kind::ButtonTwice, L"1"},
        {"<keyitems>" + many + "</keyitems>", Kind::TooManyButtons, L""},
        {"<Lightitems><item brightness=\"1\"/></Lightitems>", Kind::LightWithoutMode, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 60));
        const std::string file = target.Path("bad.xml");
        WriteFile(file, "<profile><profileinfo>" + c.body + "</profileinfo></profile>");
        const auto before = target.Dump();
        const auto result = ImportProfile(target.store, 1, file, kWithLights);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.problem.kind, c.problem);
        EXPECT_EQ(result.problem.detail, c.detail);
        EXPECT_EQ(target.Dump(), before);
    }
}

TEST_F(ProfileFiles, UnusableFilesFailClearlyAndChangeNothing) {
    target.store.SaveKeyAssignment({0, 1, 0, 4, 0, L"", 1, 2, 0, 0, L"kept"});
    const std::string folder = target.Path("a-folder.xml");
    std::filesystem::create_directories(folder);
    const std::string malformed = target.Path("malformed.xml");
    WriteFile(malformed, "<profile><profileinfo><keyitems></profile>");
    const std::string other = target.Path("other.xml");
    WriteFile(other, "<macro/>");
    const std::string empty = target.Path("empty.xml");
    WriteFile(empty, "<profile/>");
    const auto before = target.Dump();
    // A missing file and a folder are both NotReadable, and malformed XML is NotXml. Another root
    // such as <macro/> is NotProfileFile, and a profile root with nothing in it is
    // NoProfileSettings.
    for (const auto& [path, problem] : {std::pair{target.Path("missing.xml"), Kind::NotReadable},
                                        {folder, Kind::NotReadable},
                                        {malformed, Kind::NotXml},
                                        {other, Kind::NotProfileFile},
                                        {empty, Kind::NoProfileSettings}}) {
        const auto result = ImportProfile(target.store, 1, path, kWithLights);
        EXPECT_FALSE(result.ok) << path;
        EXPECT_EQ(result.problem.kind, problem) << path;
    }
    EXPECT_FALSE(ImportProfile(target.store, 99, malformed, kWithLights).ok);
    EXPECT_EQ(target.Dump(), before);
}

TEST_F(ProfileFiles, AnotherUsersUnreadableFileChangesNothing) {
    const std::string file = target.Path("locked.xml");
    WriteFile(file, "<profile><profileinfo><keyitems/></profileinfo></profile>");
    const auto before = target.Dump();
    // The hook makes the next read fail with EACCES, as for a file the user may not read. 0 turns
    // it off before the checks, so later cases read normally.
    test::SetReadFailureForTesting(EACCES);
    const auto result = ImportProfile(target.store, 1, file, kWithLights);
    test::SetReadFailureForTesting(0);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.problem.kind, Kind::NotReadable);
    // The detail is the path exactly as given to ImportProfile.
    EXPECT_EQ(text::ToUtf8(result.problem.detail), file);
    EXPECT_EQ(target.Dump(), before);
}

// A write that fails at any step is reported, and the file that was there stays whole.
TEST_F(ProfileFiles, AFailedExportReportsItAndLeavesTheOldFile) {
    const std::string file = source.Path("p.xml");
    // Each of the four steps fails in turn. "old" is written again before each round, so every
    // round starts from a whole file.
    for (const auto failing :
         {test::FileStep::Open, test::FileStep::Write, test::FileStep::Fsync, test::FileStep::Rename}) {
        WriteFile(file, "old");
        // The predicate allows every step but the one named, so a failure at Open, Write, Fsync or
        // Rename must each leave the old bytes.
        test::SetAtomicFileStepsForTesting([failing](test::FileStep step) { return step != failing; });
        const auto result = ExportProfile(source.store, 1, file, kWithLights);
        test::SetAtomicFileStepsForTesting(nullptr);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(ReadFile(file), "old");
    }
    // A path below a regular file fails, and so does profile 99. Neither touches p.xml.
    EXPECT_FALSE(ExportProfile(source.store, 1, source.Path("p.xml") + "/inside.xml", kWithLights).ok);
    EXPECT_FALSE(ExportProfile(source.store, 99, file, kWithLights).ok);
    EXPECT_EQ(ReadFile(file), "old");
}

}  // namespace
}  // namespace vantrel
