/*
 * Checks how a DeviceList read by ReadDeviceList from a config.xml becomes udev rules through
 * MakeUdevRules and software-centre modaliases through MakeModaliases. The shipped config must
 * give exactly the expected rule text, and the same bytes as the rules file the build wrote. Small
 * configs written to a TempDir show that unusable or repeated vendor/product pairs get no rule,
 * and that a Bluetooth mode sharing a cable's pair still gets its own rule.
 */
#include <gtest/gtest.h>

#include <string>

#include "device_access/device_list/DeviceList.h"
#include "support/ProgramFolder.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

TEST(UdevRules, OurMiceAndNothingElseGetAccess) {
    DeviceList list;
    ASSERT_TRUE(ReadDeviceList(test::SourceDataFolder() + "/config.xml", list));
    const std::string rules = MakeUdevRules(list);
    // Ids are lowercase in the ATTRS matches but uppercase in the KERNELS pattern. The Bluetooth
    // mode gets both a USB-attribute rule and a kernel-name rule.
    EXPECT_EQ(
        rules,
        "# Generated from config.xml when the program is built. Gives the user of the active seat access\n"
        "# to the supported mice's hidraw devices, and to nothing else.\n"
        "\n"
        "# Vell Strix V8, USB cable\n"
        "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"3a7c\", ATTRS{idProduct}==\"5101\", TAG+=\"uaccess\"\n"
        "\n"
        "# Vell Strix V8, 2.4 GHz receiver\n"
        "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"3a7c\", ATTRS{idProduct}==\"5102\", TAG+=\"uaccess\"\n"
        "\n"
        "# Vell Strix V8, Bluetooth\n"
        "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"3a7c\", ATTRS{idProduct}==\"5103\", TAG+=\"uaccess\"\n"
        "SUBSYSTEM==\"hidraw\", KERNELS==\"0005:3A7C:5103.*\", TAG+=\"uaccess\"\n");
    // Access comes only from the uaccess tag; neither a file mode nor a group is set.
    EXPECT_EQ(rules.find("MODE"), std::string::npos);
    EXPECT_EQ(rules.find("GROUP"), std::string::npos);

    // The build generated exactly this next to the program folder, for cmake --install.
    const std::string built = test::BuiltProgramFolder() + "/../udev/70-vantrel.rules";
    EXPECT_EQ(test::ReadFile(built), rules) << built;
}

TEST(UdevRules, UnusableAndRepeatedIdentifiersGetNoRuleOfTheirOwn) {
    test::TempDir dir;
    // Of five modes only two give rules: A's cable (3A7C/5101) and B's "own" (3a7c/5999). "bad"
    // has a non-hex vendor and "none" an empty product. B's "again" repeats A's pair in other
    // letter case. B's name carries an encoded line break followed by rule text.
    test::WriteFile(dir / "config.xml", R"(<config><device>
<mouse name="A" device_type="1"><mode value="0" desc="cable" vid="3A7C" pid="5101"/>
<mode value="0" desc="bad" vid="zz" pid="5101"/><mode value="1" desc="none" vid="3A7C" pid=""/></mouse>
<mouse name="B&#10;RUN+=&quot;/bin/sh&quot;" device_type="2"><mode value="0" desc="again" vid="3a7c" pid="5101"/>
<mode value="0" desc="own" vid="3a7c" pid="5999"/></mouse>
</device></config>)");
    DeviceList list;
    ASSERT_TRUE(ReadDeviceList(dir / "config.xml", list));
    const std::string rules = MakeUdevRules(list);
    EXPECT_EQ(rules.find("zz"), std::string::npos);
    std::size_t count = 0;
    // Searching on from at + 1 counts each TAG+= once.
    for (std::size_t at = rules.find("TAG+="); at != std::string::npos; at = rules.find("TAG+=", at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << rules;
    // No line starts with anything but a comment or a rule.
    for (std::size_t at = 0; at < rules.size();) {
        const std::size_t end = rules.find('\n', at);
        const std::string line = rules.substr(at, end - at);
        // rfind from position 0 is a starts-with check, so the line break in B's name must not let
        // its text begin a line.
        EXPECT_TRUE(line.empty() || line[0] == '#' || line.rfind("SUBSYSTEM==", 0) == 0) << line;
        // When no newline is left, end is npos, substr has taken the rest and the loop ends.
        at = end == std::string::npos ? rules.size() : end + 1;
    }
}

// A cable mode listed before a Bluetooth mode with the same identifiers: the Bluetooth link, which has
// no USB parent, still needs its own rule.
TEST(UdevRules, ABluetoothLinkSharingTheCablesIdentifiersGetsItsOwnRule) {
    test::TempDir dir;
    test::WriteFile(dir / "config.xml", R"(<config><device>
<mouse name="A" device_type="1"><mode value="0" desc="cable" vid="3A7C" pid="5101"/>
<mode value="2" desc="Bluetooth" vid="3A7C" pid="5101"/><mode value="2" desc="again" vid="3A7C" pid="5101"/></mouse>
</device></config>)");
    DeviceList list;
    ASSERT_TRUE(ReadDeviceList(dir / "config.xml", list));
    const std::string rules = MakeUdevRules(list);
    const std::string cable =
        "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"3a7c\", ATTRS{idProduct}==\"5101\", TAG+=\"uaccess\"\n";
    const std::string bluetooth = "SUBSYSTEM==\"hidraw\", KERNELS==\"0005:3A7C:5101.*\", TAG+=\"uaccess\"\n";
    // Starting at the first blank line drops the header. The Bluetooth mode's USB pair is already
    // covered by the cable rule, so it gets only the KERNELS rule. The second Bluetooth mode, with
    // the same pair again, gets nothing.
    EXPECT_EQ(rules.substr(rules.find("\n\n")),
              "\n\n# A, cable\n" + cable + "\n# A, Bluetooth\n" + bluetooth);
}

// Software centres match these against a plugged-in device: a cable or receiver by its USB identifiers,
// a Bluetooth link by its HID bus and identifiers.
TEST(UdevRules, TheMetadataNamesEachMouseOnceByItsModalias) {
    DeviceList list;
    ASSERT_TRUE(ReadDeviceList(test::SourceDataFolder() + "/config.xml", list));
    // Aliases follow the config's order. USB modes give a usb: alias matching any device release;
    // the Bluetooth mode gives an hid: alias with eight-digit ids.
    EXPECT_EQ(MakeModaliases(list), (std::vector<std::string>{"usb:v3A7Cp5101d*", "usb:v3A7Cp5102d*",
                                                              "hid:b0005g*v00003A7Cp00005103"}));
    test::TempDir dir;
    test::WriteFile(dir / "config.xml", R"(<config><device>
<mouse name="A" device_type="1"><mode value="0" vid="3a7c" pid="5101"/><mode value="1" vid="3A7C" pid="5101"/>
<mode value="0" vid="zz" pid="5101"/></mouse></device></config>)");
    // Reading into the same list leaves only this file's mouse. Its two modes with one pair in
    // different case give one alias, and the non-hex vendor gives none.
    ASSERT_TRUE(ReadDeviceList(dir / "config.xml", list));
    EXPECT_EQ(MakeModaliases(list), std::vector<std::string>{"usb:v3A7Cp5101d*"});
}

}  // namespace
}  // namespace vantrel
