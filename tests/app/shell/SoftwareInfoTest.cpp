#include <gtest/gtest.h>

#include "orv/Manager.h"
#include "shell/SoftwareInfo.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

// The first character is dropped and the rest is read as hex in pairs for red, green and blue,
// with a short last pair read as one digit. For example, "#FFF" reads as "FF" and "F", giving
// 0xFF, 0x0F and 0. One remaining character, or more than six, gives black.
TEST(ParseThemeColor, ReadsColoursByPosition) {
    struct Case {
        const wchar_t* text;
        std::uint8_t red, green, blue;
    };
    const Case cases[] = {
        {L"#FF8000", 0xFF, 0x80, 0x00},
        {L"#1E90FF", 0x1E, 0x90, 0xFF},
        {L"1E90FF", 0xE9, 0x0F, 0x0F},  // the first character is dropped whatever it is
        {L"#FFF", 0xFF, 0x0F, 0x00},
        {L"#12345", 0x12, 0x34, 0x05},
        {L"#1234", 0x12, 0x34, 0x00},
        {L"#AB", 0xAB, 0x00, 0x00},
        {L"#A", 0, 0, 0},
        {L"#1234567", 0, 0, 0},
        {L"", 0, 0, 0},
        {L"#GG80zz", 0x00, 0x80, 0x00},  // parts that do not parse give 0
        {L"#8G0000", 0x08, 0x00, 0x00},  // leading digits count
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseThemeColor(c.text), Orv::MakeColorRef(c.red, c.green, c.blue)) << c.text;
    }
}

class SoftwareInfoTest : public ::testing::Test {
protected:
    // Loading changes the global name and colour, so these are restored to the defaults that later
    // tests and the loop in `BadFilesKeepTheDefaults` start from.
    ~SoftwareInfoTest() override {
        Orv::Manager::SetDeviceName(L"Mouse Driver");
        Orv::Manager::SetSelectColor(0xFF49FFE6);
    }
    std::string Config(const std::string& text) {
        test::WriteFile(dir_ / "config.xml", text);
        return dir_ / "config.xml";
    }
    test::TempDir dir_;
};

TEST_F(SoftwareInfoTest, SetsNameAndColourFromTheSoftwareBlock) {
    EXPECT_TRUE(
        LoadSoftwareInfoFrom(Config("<?xml version=\"1.0\"?>\n<config><device/><software caption=\"Vell "
                                    "Mouse\" themecolor=\"#1E90FF\"/></config>")));
    EXPECT_EQ(Orv::Manager::GetDeviceName(), L"Vell Mouse");
    // The colour read from the file is stored with an opaque alpha byte: #1E90FF becomes
    // 0xFF1E90FF.
    EXPECT_EQ(Orv::Manager::GetSelectColor(), 0xFF1E90FFu);
}

// Whatever is wrong with config.xml, start-up goes on with a usable name.
TEST_F(SoftwareInfoTest, BadFilesKeepTheDefaults) {
    // `found` is true only for a well-formed `<config>` that holds a `<software>` element. An
    // empty or missing caption still keeps the default name, and a missing colour gives opaque
    // black rather than the default.
    struct Case {
        const char* text;
        bool found;
        std::uint32_t color;
    };
    const Case cases[] = {
        {"<config><software themecolor=\"#102030\"/></config>", true, 0xFF102030},  // no caption
        {"<config><software caption=\"\" themecolor=\"#102030\"/></config>", true, 0xFF102030},
        {"<config><software caption=\"X\"/></config>", true, 0xFF000000},  // no colour: opaque black
        {"<config><software caption=\"X\"></config>", false, 0xFF49FFE6},  // not well-formed
        {"<config/><config/>", false, 0xFF49FFE6},
        {"<other><software caption=\"X\"/></other>", false, 0xFF49FFE6},
        {"<config><device/></config>", false, 0xFF49FFE6},
        {"", false, 0xFF49FFE6},
        {"\xFF\xFE<\0c\0", false, 0xFF49FFE6},
    };
    for (const auto& c : cases) {
        // Each case starts from the defaults, so a name or colour left by an earlier case cannot
        // hide a failure.
        Orv::Manager::SetDeviceName(L"Mouse Driver");
        Orv::Manager::SetSelectColor(0xFF49FFE6);
        EXPECT_EQ(LoadSoftwareInfoFrom(Config(c.text)), c.found) << c.text;
        // The name is expected to change only for a found file whose caption is "X".
        const bool named = std::string(c.text).find("caption=\"X\"") != std::string::npos && c.found;
        EXPECT_EQ(Orv::Manager::GetDeviceName(), named ? L"X" : L"Mouse Driver") << c.text;
        EXPECT_EQ(Orv::Manager::GetSelectColor(), c.color) << c.text;
    }
    EXPECT_FALSE(LoadSoftwareInfoFrom(dir_ / "missing.xml"));
    EXPECT_EQ(Orv::Manager::GetDeviceName(), L"Mouse Driver");
}

// Per these expectations, each link is looked for only among the elements after the last one
// found, and a miss does not move that point. The website is looked for before feedback, so
// feedback is missed, while "qa" and "upgrade" are still found.
TEST_F(SoftwareInfoTest, LinksAreSearchedInOrderFromTheLastOneFound) {
    SoftwareLinks links;
    ASSERT_TRUE(ReadSoftwareLinks(Config(R"(<config><software version="1.2.3">
<feedback url="f"/><extra/><website url="w"/><qa url="q"/><upgrade url="u"/><copyright info="&#169; Vell"/>
</software></config>)"),
                                  links));
    EXPECT_EQ(links.version, L"1.2.3");
    EXPECT_EQ(links.website, L"w");
    EXPECT_EQ(links.feedback, L"");  // stands before the website, so the search has passed it
    EXPECT_EQ(links.qa, L"q");
    EXPECT_EQ(links.store, L"");
    EXPECT_EQ(links.upgrade, L"u");
    // The character reference in the attribute is decoded.
    EXPECT_EQ(links.copyright, L"© Vell");
    EXPECT_FALSE(ReadSoftwareLinks(dir_ / "missing.xml", links));
    // A failed read leaves the links empty rather than keeping what the earlier read filled in.
    EXPECT_EQ(links.version, L"");
}

}  // namespace
}  // namespace vantrel
