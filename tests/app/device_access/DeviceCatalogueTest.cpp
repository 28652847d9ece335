#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CatalogueRig.h"
#include "shell/AppSettings.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "text/Utf8.h"

namespace vantrel {
namespace {

using test::CatalogueRig;

constexpr int kModel = 101;

// A program folder holding only the given config.xml (and, when given, one description file).
class ProgramFolder {
public:
    // Only config.xml is written. A model has no description until AddDescription puts one at
    // device/<modelKey>.xml.
    explicit ProgramFolder(const std::string& config) { test::WriteFile(dir_ / "config.xml", config); }
    void AddDescription(const std::string& modelKey, const std::string& text) const {
        test::WriteFile(dir_ / ("device/" + modelKey + ".xml"), text);
    }
    const std::string& path() const { return dir_.path(); }

private:
    test::TempDir dir_;
};

// Two models. The V9's Bluetooth mode spells its vendor id in lower case. Its second mode repeats
// the V8 cable's identifiers, for the duplicate test.
constexpr const char* kTwoModels = R"(<?xml version="1.0" encoding="UTF-8"?>
<config><device>
<mouse name="Vell Strix V8" device_type="101" device_attr="vell_strix_v8" image="v8.png">
<mode value="0" desc="USB cable" vid="3A7C" pid="5101" dev_id="V8-USB"/>
<mode value="1" desc="Receiver" vid="3A7C" pid="5102" dev_id="V8-RX"/>
</mouse>
<mouse name="Vell Strix V9" device_type="202" device_attr="vell_strix_v9" image="v9.png">
<mode value="2" desc="Bluetooth" vid="3a7c" pid="5203" dev_id="V9-BT"/>
<mode value="2" desc="Same as the V8 cable" vid="3A7C" pid="5101" dev_id="V9-DUP"/>
</mouse>
</device></config>)";

TEST(DeviceCatalogue, TheShippedCatalogueAndDescriptionLoad) {
    CatalogueRig rig(test::SourceDataFolder());
    rig.catalogue.LoadDeviceCatalogue();

    ASSERT_EQ(rig.catalogue.Models().size(), 1u);
    EXPECT_EQ(rig.catalogue.Models()[0].modelKey, L"vell_strix_v8");
    const std::vector<std::pair<int, int>> expectedModes = {
        {kConnectionUsb, 0x5101}, {kConnectionReceiver, 0x5102}, {kConnectionBluetooth, 0x5103}};
    ASSERT_EQ(rig.catalogue.Modes().size(), expectedModes.size());
    for (std::size_t i = 0; i < expectedModes.size(); ++i) {
        const DeviceModelRecord& mode = rig.catalogue.Modes()[i];
        EXPECT_EQ(mode.connectionKind, expectedModes[i].first);
        EXPECT_EQ(mode.vendorId, 0x3A7C);
        EXPECT_EQ(mode.productId, expectedModes[i].second);
        EXPECT_EQ(mode.deviceType, kModel);  // the model's fields come along
    }

    const auto state = rig.host.State();
    // One model: the selection box is hidden but still holds it.
    EXPECT_EQ(state.choices, (std::vector<ModelChoice>{{L"Vell Strix V8", kModel}}));
    EXPECT_EQ(state.choice, 0);
    EXPECT_FALSE(state.choiceVisible);
    ASSERT_EQ(state.rows.size(), 1u);
    // The picture path is the program folder, then device/, then the model's image name.
    EXPECT_EQ(state.rows[0].picture, text::FromUtf8(test::SourceDataFolder()) + L"/device/vell_strix_v8.png");
    // The first start stores the model shown, so the store opens that model's database.
    EXPECT_EQ(ReadDeviceType(), kModel);
    EXPECT_EQ(state.deviceType, kModel);
    EXPECT_EQ(state.modelKey, L"vell_strix_v8");
    // DatabaseFileFor derives the file from the user data folder and the model key, so the
    // expected path is computed here too.
    EXPECT_EQ(rig.store.DatabaseFile(), ConfigStore::DatabaseFileFor(GetUserDataFolder(), L"vell_strix_v8"));
    EXPECT_TRUE(rig.store.IsDatabaseOpen());

    ASSERT_EQ(state.descriptions.size(), 1u);
    const DeviceDescription& description = state.descriptions[0];
    EXPECT_EQ(description.image, text::FromUtf8(test::SourceDataFolder()) + L"/device/vell_strix_v8.png");
    EXPECT_EQ(description.lighting, true);
    EXPECT_TRUE(rig.catalogue.HasLighting());
    // The button part of a description is optional, so its presence is checked before use.
    ASSERT_TRUE(description.buttons);
    const ButtonLayout& buttons = *description.buttons;
    ASSERT_EQ(buttons.items.size(), 6u);
    EXPECT_EQ(buttons.items[0].caption, L"Left click");
    EXPECT_EQ(buttons.items[5].caption, L"DPI cycle");
    // The first button's callout text becomes its three points.
    EXPECT_EQ(buttons.items[0].points,
              (std::array{Orv::CPoint(150, 60), Orv::CPoint(230, 60), Orv::CPoint(315, 120)}));
    // The factory functions are the mouse's own default slots (left, right, middle, forward, back), so
    // a profile without changes shows what the mouse does.
    const std::vector<std::pair<int, int>> defaults = {{1, 1}, {1, 2}, {1, 3}, {1, 5}, {1, 6}, {5, 5}};
    ASSERT_EQ(buttons.defaults.size(), defaults.size());
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        const KeyAssignmentRecord& row = buttons.defaults[i];
        EXPECT_EQ(row.keyCode, static_cast<int>(i));
        EXPECT_EQ(row.layoutValue, row.keyCode);
        // layoutText is the item's captionText number written out in decimal.
        EXPECT_EQ(row.layoutText, std::to_wstring(buttons.items[i].captionText));
        EXPECT_EQ(std::pair(row.macroType, row.macroValue), defaults[i]) << "button " << i;
        EXPECT_FALSE(buttons.items[i].caption.empty()) << "button " << i;
    }
}

// File names are bytes: a program folder and a data folder named in Latin-1 still give the model, its
// description and its database, each under its own name.
TEST(DeviceCatalogue, FoldersWhoseNamesAreNotUtf8StillGiveTheModel) {
    test::TempDir root;
    // The folder name ends in a byte that is not valid UTF-8. The shipped data is copied in, so
    // only the names differ.
    const std::string program = root / "Jogos\xE9";
    std::filesystem::copy(test::SourceDataFolder(), program, std::filesystem::copy_options::recursive);
    CatalogueRig rig(program);
    // Points the user data folder at another such name while this test runs.
    test::ScopedEnv data("XDG_DATA_HOME", root / "data\xE9");
    std::filesystem::create_directories(text::PathToBytes(GetUserDataFolder()));  // as start-up does
    rig.catalogue.LoadDeviceCatalogue();

    ASSERT_EQ(rig.catalogue.Models().size(), 1u);
    EXPECT_EQ(rig.catalogue.Models()[0].modelKey, L"vell_strix_v8");
    const auto state = rig.host.State();
    ASSERT_EQ(state.rows.size(), 1u);
    // Compared as bytes: the wide picture path must turn back into the same byte name.
    EXPECT_EQ(text::PathToBytes(state.rows[0].picture), program + "/device/vell_strix_v8.png");
    ASSERT_EQ(state.descriptions.size(), 1u);
    EXPECT_TRUE(state.descriptions[0].buttons);
    EXPECT_TRUE(rig.store.IsDatabaseOpen());
    // rfind at position 0 checks that the database path starts with the Latin-1 data folder; on
    // failure the path is printed.
    EXPECT_EQ(rig.store.DatabaseFile().rfind(root / "data\xE9/", 0), 0u) << rig.store.DatabaseFile();
    EXPECT_TRUE(std::filesystem::is_regular_file(rig.store.DatabaseFile()));
}

TEST(DeviceCatalogue, AnUnusableConfigGivesAnEmptyCatalogueThatRecognisesNothing) {
    // Each case writes a different unusable config.xml, or none at all. "cut short" ends inside a
    // mode element.
    const std::pair<const char*, const char*> cases[] = {
        {"missing", nullptr},
        {"not XML", "\x01\x02 this is no markup"},
        {"other root", "<settings><device><mouse device_type=\"101\"/></device></settings>"},
        {"no device list", "<config><software caption=\"x\"/></config>"},
        {"cut short",
         "<config><device><mouse name=\"V8\" device_type=\"101\"><mode vid=\"3A7C\" pid=\"5101\""},
        {"empty", ""},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        test::TempDir dir;
        if (text) test::WriteFile(dir / "config.xml", text);
        CatalogueRig rig(dir.path());
        // A mouse is plugged, yet with no models it must not be recognised.
        rig.standIn->Plug(kConnectionUsb);
        rig.catalogue.LoadDeviceCatalogue();
        rig.Rebuild();
        const auto state = rig.host.State();
        EXPECT_TRUE(rig.catalogue.Models().empty());
        EXPECT_TRUE(state.rows.empty());
        EXPECT_EQ(state.choice, -1);
        EXPECT_TRUE(state.descriptions.empty());
        ASSERT_TRUE(state.connection);
        EXPECT_FALSE(state.connection->devicePresent);
        // The connection view is still sent, saying not connected.
        EXPECT_EQ(state.connection->captionText, kCaptionNotConnected);
    }
}

TEST(DeviceCatalogue, IdentifiersThatAreNotHexadecimalMatchNothing) {
    // Three bad modes: a vendor id with no hex digits, a product id with a minus sign, and a
    // five-digit vendor id that does not fit 16 bits.
    ProgramFolder folder(R"(<config><device><mouse name="V8" device_type="101" device_attr="v8">
<mode value="0" vid="zz" pid="5101"/><mode value="0" vid="3A7C" pid="-5101"/>
<mode value="0" vid="3A7C0" pid="5101"/></mouse></device></config>)");
    CatalogueRig rig(folder.path());
    rig.standIn->Plug(kConnectionUsb);
    rig.catalogue.LoadDeviceCatalogue();
    for (const DeviceModelRecord& mode : rig.catalogue.Modes())
        EXPECT_TRUE(mode.vendorId == 0 || mode.productId == 0) << text::ToUtf8(mode.devId);
    rig.Rebuild();
    // The plugged cable matches no mode, so no device counts as present.
    EXPECT_FALSE(rig.catalogue.DevicePresent());
}

TEST(DeviceCatalogue, TheStoredModelIsChosenAndAnUnknownOneFallsBackToTheFirst) {
    // Stored type, then expected index in the choice box. 202 is the second model; 999 and 0 are
    // unknown and fall back to the first.
    const std::pair<int, int> cases[] = {{202, 1}, {999, 0}, {0, 0}};
    for (const auto& [stored, choice] : cases) {
        SCOPED_TRACE(stored);
        ProgramFolder folder(kTwoModels);
        CatalogueRig rig(folder.path());
        WriteDeviceType(stored);
        rig.catalogue.LoadDeviceCatalogue();
        const auto state = rig.host.State();
        EXPECT_EQ(state.choice, choice);
        // Two models, so the selection box is shown.
        EXPECT_TRUE(state.choiceVisible);
        const int type = state.choices[choice].deviceType;
        // The chosen type reaches the catalogue, the transport, the window and the stored settings
        // alike.
        EXPECT_EQ(rig.catalogue.SelectedDeviceType(), type);
        EXPECT_EQ(rig.transport.SelectedDeviceType(), type);
        EXPECT_EQ(state.deviceType, type);
        EXPECT_EQ(ReadDeviceType(), type);
    }
}

// With no mouse to say which model it is, the user's choice stands: a rebuild neither stores another
// model nor opens its profiles.
TEST(DeviceCatalogue, WithNoMouseTheChosenModelIsKept) {
    ProgramFolder folder(kTwoModels);
    CatalogueRig rig(folder.path());
    WriteDeviceType(202);
    rig.catalogue.LoadDeviceCatalogue();
    const std::string v9 = ConfigStore::DatabaseFileFor(GetUserDataFolder(), L"vell_strix_v9");
    // Two rebuilds in a row: neither the first nor a later one moves the choice.
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        rig.Rebuild();
        EXPECT_EQ(ReadDeviceType(), 202);
        EXPECT_EQ(rig.catalogue.SelectedDeviceType(), 202);
        EXPECT_EQ(rig.transport.SelectedDeviceType(), 202);
        EXPECT_EQ(rig.store.DatabaseFile(), v9);
        EXPECT_EQ(rig.host.State().modelKey, L"vell_strix_v9");
    }

    // A mouse of the other model is what the user works with once it is there.
    rig.standIn->Plug(kConnectionUsb);
    // The plugged V8 cable overrides the stored 202. Unplugging it does not bring 202 back.
    rig.Rebuild();
    EXPECT_EQ(ReadDeviceType(), kModel);
    rig.standIn->Unplug(kConnectionUsb);
    rig.Rebuild();
    EXPECT_EQ(ReadDeviceType(), kModel);

    // A stored model the catalogue does not know falls back to its first.
    WriteDeviceType(999);
    rig.Rebuild();
    EXPECT_EQ(ReadDeviceType(), kModel);
}

TEST(DeviceCatalogue, ChoosingAnotherModelSwitchesTheStoreAndQueuesTheRebuild) {
    ProgramFolder folder(kTwoModels);
    CatalogueRig rig(folder.path());
    rig.catalogue.LoadDeviceCatalogue();
    const std::string v8 = ConfigStore::DatabaseFileFor(GetUserDataFolder(), L"vell_strix_v8");
    const std::string v9 = ConfigStore::DatabaseFileFor(GetUserDataFolder(), L"vell_strix_v9");
    EXPECT_EQ(rig.store.DatabaseFile(), v8);

    // True when the model changes; the store moves to the V9 database, creating its file.
    EXPECT_TRUE(rig.catalogue.SelectModel(202));
    EXPECT_EQ(rig.store.DatabaseFile(), v9);
    EXPECT_TRUE(rig.store.IsDatabaseOpen());
    EXPECT_TRUE(std::filesystem::exists(v9));
    EXPECT_EQ(ReadDeviceType(), 202);
    EXPECT_EQ(rig.transport.SelectedDeviceType(), 202);
    auto state = rig.host.State();
    EXPECT_EQ(state.deviceType, 202);
    EXPECT_EQ(state.modelKey, L"vell_strix_v9");
    // The switch is handed to the window as one queued task.
    EXPECT_EQ(state.tasks, std::vector<int>{kTaskModelChosen});

    // The model chosen already: nothing.
    EXPECT_FALSE(rig.catalogue.SelectModel(202));
    EXPECT_EQ(rig.host.State().tasks.size(), 1u);

    // What was stored in one model's database stays with it.
    const int profile = rig.store.AddProfile({0, L"nine"});
    ASSERT_GT(profile, 0);
    EXPECT_TRUE(rig.catalogue.SelectModel(kModel));
    EXPECT_EQ(rig.store.DatabaseFile(), v8);
    std::vector<ProfileRecord> profiles;
    rig.store.LoadProfiles(profiles);
    EXPECT_TRUE(
        std::none_of(profiles.begin(), profiles.end(), [](const auto& p) { return p.name == L"nine"; }));
}

TEST(DeviceCatalogue, ADescriptionIsUsedAsFarAsItGoes) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
        bool shown;
        bool image;
        std::optional<bool> lighting;
        int buttons;  // -1: no button part
    };
    const Case cases[] = {
        {"no file", nullptr, false, false, std::nullopt, -1},
        {"other root", "<keyboard><image_file img=\"k.png\"/></keyboard>", false, false, std::nullopt, -1},
        {"empty mouse", "<mouse/>", true, false, std::nullopt, -1},
        {"picture only", "<mouse><image_file img=\"p.png\"/></mouse>", true, true, std::nullopt, -1},
        {"lighting off", "<mouse><menu light=\"0\"/></mouse>", true, false, false, -1},
        {"lighting odd", "<mouse><menu light=\"yes\"/></mouse>", true, false, false, -1},
        {"no buttons", "<mouse><mouse_key/></mouse>", true, false, std::nullopt, 0},
        {"garbled keys",
         "<mouse><mouse_key><key name=\"x\" key_value=\"\" rect=\"##\"/><key/></mouse_key></mouse>", true,
         false, std::nullopt, 2},
        {"cut short", "<mouse><menu light=\"1\"/><mouse_key><key name=\"150\" key_value=\"0\"", true, false,
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder(kTwoModels);
        if (c.text) folder.AddDescription("vell_strix_v8", c.text);
        CatalogueRig rig(folder.path());
        rig.catalogue.LoadDeviceCatalogue();
        const auto state = rig.host.State();
        // The model and its database change whether or not there is a description.
        EXPECT_EQ(state.modelKey, L"vell_strix_v8");
        ASSERT_EQ(state.descriptions.size(), c.shown ? 1u : 0u);
        // Without a description there is nothing more to check.
        if (!c.shown) continue;
        const DeviceDescription& d = state.descriptions[0];
        EXPECT_EQ(d.image.has_value(), c.image);
        EXPECT_EQ(d.lighting, c.lighting);
        EXPECT_EQ(d.buttons ? static_cast<int>(d.buttons->items.size()) : -1, c.buttons);
    }
}

TEST(DeviceCatalogue, CalloutTextsGiveThreePoints) {
    using P = Orv::CPoint;
    const std::pair<const wchar_t*, std::array<P, 3>> cases[] = {
        {L"10#20#30#40#50#60", {P(10, 20), P(30, 40), P(50, 60)}},
        {L"10#20", {P(10, 0), P(0, 0), P(0, 20)}},
        {L"", {P(0, 0), P(0, 0), P(0, 0)}},
        {L"1#2#3#4#5#6#7", {P(1, 2), P(3, 4), P(5, 6)}},  // the rest reads up to its '#'
        {L"a#-5#x7#8##9", {P(0, -5), P(0, 8), P(0, 9)}},
    };
    for (const auto& [text, points] : cases)
        EXPECT_EQ(ParseCalloutPoints(text), points) << text::ToUtf8(text);
}

// How a model is connected, as the window is told after a rebuild and, for a receiver, after the
// worker's poll has heard (or not heard) the mouse behind it.
TEST(DeviceCatalogue, TheConnectionShownIsWhereCommandsGo) {
    struct Case {
        const char* name;
        std::vector<ConnectionKind> plugged;  // in this order
        bool mouseOn;
        bool hear;
        ConnectionView view;
        int cardState;
        int cardKind;
    };
    constexpr int none = kConnectionNone;
    // A plugged receiver makes the model present but connected only once its mouse was heard.
    // Bluetooth and the cable are connected as soon as plugged. The cable wins whatever the plug
    // order.
    const Case cases[] = {
        {"nothing", {}, true, false, {false, false, false, none, 50}, 0, kConnectionUsb},
        {"cable", {kConnectionUsb}, true, false, {true, true, false, kConnectionUsb, 51}, 1, kConnectionUsb},
        {"receiver, mouse not heard yet",
         {kConnectionReceiver},
         true,
         false,
         {true, false, false, none, 50},
         0,
         kConnectionReceiver},
        {"receiver, mouse heard",
         {kConnectionReceiver},
         true,
         true,
         {true, true, true, kConnectionReceiver, 52},
         1,
         kConnectionReceiver},
        {"receiver, mouse off",
         {kConnectionReceiver},
         false,
         true,
         {true, false, false, none, 50},
         0,
         kConnectionReceiver},
        {"bluetooth",
         {kConnectionBluetooth},
         true,
         false,
         {true, true, false, kConnectionBluetooth, 53},
         1,
         kConnectionBluetooth},
        {"bluetooth, then a receiver whose mouse is unheard",
         {kConnectionBluetooth, kConnectionReceiver},
         false,
         false,
         {true, true, false, kConnectionBluetooth, 53},
         1,
         kConnectionBluetooth},
        {"receiver, then the cable",
         {kConnectionReceiver, kConnectionUsb},
         true,
         false,
         {true, true, false, kConnectionUsb, 51},
         1,
         kConnectionUsb},
        {"cable, then bluetooth",
         {kConnectionUsb, kConnectionBluetooth},
         true,
         false,
         {true, true, false, kConnectionUsb, 51},
         1,
         kConnectionUsb},
        {"all three",
         {kConnectionBluetooth, kConnectionReceiver, kConnectionUsb},
         true,
         false,
         {true, true, false, kConnectionUsb, 51},
         1,
         kConnectionUsb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CatalogueRig rig(test::SourceDataFolder());
        // Set before plugging, so a receiver arrives with its mouse already on or off.
        rig.standIn->SetMouseOn(c.mouseOn);
        for (const ConnectionKind kind : c.plugged) rig.standIn->Plug(kind);
        rig.catalogue.LoadDeviceCatalogue();
        rig.Rebuild();
        if (c.hear) {
            // SetBattery notifies on the active link. With only a receiver and the mouse off there
            // is none, so nothing arrives and HearMouse returns false.
            rig.standIn->SetBattery(80, false);
            EXPECT_EQ(rig.HearMouse(), c.mouseOn);
            // Re-evaluates the connection after the read, as the worker's poll does.
            rig.catalogue.UpdateConnection();
        }
        const auto state = rig.host.State();
        ASSERT_TRUE(state.connection);
        EXPECT_EQ(*state.connection, c.view);
        EXPECT_EQ(rig.catalogue.DevicePresent(), c.view.devicePresent);
        EXPECT_EQ(rig.catalogue.DeviceConnected(), c.view.deviceConnected);
        ASSERT_EQ(state.rows.size(), 1u);
        EXPECT_EQ(state.rows[0].state, c.cardState);
        EXPECT_EQ(state.rows[0].connectionKind, c.cardKind);
        EXPECT_EQ(state.rows[0].version, c.plugged.empty() ? 0 : 0x0105);
        // A row is selected only when it shows the mouse as there.
        EXPECT_EQ(state.selectedRow, c.cardState ? 0 : -1);
    }
}

TEST(DeviceCatalogue, DuplicateIdentifiersTakeTheFirstRow) {
    ProgramFolder folder(kTwoModels);
    CatalogueRig rig(folder.path());
    WriteDeviceType(202);
    rig.catalogue.LoadDeviceCatalogue();
    // Plug events go through the catalogue's hotplug listener, which posts them; RunPosted then
    // hands them to the catalogue as the window's thread would.
    rig.standIn->SetPlugListener(rig.catalogue.Hotplug().MakePlugListener());
    rig.standIn->Plug(kConnectionUsb);  // 3A7C:5101, listed for the V8 cable and again for the V9
    rig.RunPosted();
    EXPECT_EQ(rig.host.State().lastChangedKind, kConnectionUsb);
    EXPECT_EQ(rig.host.TakeTasks(), std::vector<int>{kTaskDeviceArrived});

    // The V9 was chosen, but only a V8 is there: the list settles on it.
    rig.Rebuild();
    const auto state = rig.host.State();
    // One row per model. The V8's row shows the mouse; the V9's row does not, though its second
    // mode has the same identifiers.
    ASSERT_EQ(state.rows.size(), 2u);
    EXPECT_EQ(state.rows[0].state, 1);
    EXPECT_EQ(state.rows[1].state, 0);
    EXPECT_EQ(state.selectedRow, 0);
    EXPECT_EQ(rig.catalogue.SelectedDeviceType(), kModel);
    EXPECT_EQ(ReadDeviceType(), kModel);
    EXPECT_EQ(state.modelKey, L"vell_strix_v8");
    EXPECT_EQ(state.connection->connectionKind, kConnectionUsb);
}

}  // namespace
}  // namespace vantrel
