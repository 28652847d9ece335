#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/store/StoreTestSupport.h"
#include "device_access/ButtonMapCommands.h"
#include "device_access/MacroUpload.h"
#include "protocol/MacroArea.h"
#include "sim/StandIn.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Must equal the device type registered in the constructor and selected in SetUp.
constexpr int kModel = 101;
constexpr int kKeyA = 0x41;

// A model's fresh store with its five profiles, and the stand-in on its cable behind the transport.
class ButtonMapAndMacros : public ::testing::Test {
protected:
    // standIn is declared before device, so it already exists when device's initialiser calls
    // MakeBackend. Both the cable and the receiver identifiers map to kModel.
    ButtonMapAndMacros() : standIn(sim::StandIn::Create()), device(standIn->MakeBackend()) {
        device.AddDeviceId(0x3A7C, 0x5101, L"VELL-V8-USB", kModel, kConnectionUsb);
        device.AddDeviceId(0x3A7C, 0x5102, L"VELL-V8-RX", kModel, kConnectionReceiver);
    }

    void SetUp() override {
        ASSERT_TRUE(store.OpenDatabase(data.folder(), L"V8"));
        ASSERT_TRUE(store.CreateDefaultProfiles(L"Profile"));
        profile = store.GetActiveProfile();
        ASSERT_EQ(profile, 1);
        // Plugged before CloseAll and EnumerateDevice, so the enumeration finds the cable's
        // interfaces.
        standIn->Plug(kConnectionUsb);
        device.CloseAll();
        device.EnumerateDevice();
        device.SelectDeviceType(kModel);
    }

    // A macro of `keyPresses` presses of A (down and up each) and the given play settings; its id.
    int AddMacro(const std::wstring& name, int keyPresses, int playTimes = 1, int playType = 0) {
        MacroRecord record;
        record.name = name;
        record.playTimes = playTimes;
        record.playType = playType;
        record.delayType = 1;
        const int id = store.AddMacro(record);
        EXPECT_NE(id, 0);
        std::vector<MacroEventRecord> events;
        // Even indexes are key-down and odd ones key-up, so n presses give 2n events. Each event
        // takes one slot of the area, e.g. 400 presses fill 800 slots.
        for (int i = 0; i < 2 * keyPresses; ++i) {
            MacroEventRecord event;
            event.macroId = id;
            event.type = i % 2 == 0 ? protocol::kMacroKeyDown : protocol::kMacroKeyUp;
            event.index = i;
            event.value = kKeyA;
            events.push_back(event);
        }
        EXPECT_TRUE(store.AddMacroEvents(events));
        return id;
    }

    // Stores one assignment row for the fixture's profile; a zero id from the store fails the
    // test.
    void Assign(int keyCode, int type, int value, int value2 = 0, int value3 = 0) {
        KeyAssignmentRecord record;
        record.profile = profile;
        record.keyCode = keyCode;
        record.macroType = type;
        record.macroValue = value;
        record.macroValue2 = value2;
        record.macroValue3 = value3;
        ASSERT_NE(store.SaveKeyAssignment(record), 0);
    }

    // The store's macros as encoded for the mouse.
    protocol::MacroAreaImage Expected() {
        // Walks every macro and its events in store order, so the encoded image follows from the
        // store's contents.
        std::vector<MacroRecord> records;
        store.ListMacros(records);
        std::vector<protocol::Macro> macros;
        for (const MacroRecord& record : records) {
            protocol::Macro& macro = macros.emplace_back();
            macro.id = record.macroId;
            macro.name = record.name;
            macro.playTimes = record.playTimes;
            macro.playType = record.playType;
            macro.delayType = record.delayType;
            std::vector<MacroEventRecord> events;
            store.ListMacroEvents(record.macroId, events);
            for (const MacroEventRecord& event : events)
                macro.events.push_back({event.type, event.value, event.text});
        }
        return protocol::EncodeMacroArea(macros);
    }

    std::vector<std::uint8_t> AreaOnTheMouse() {
        const sim::MacroArea area = standIn->State().macros;
        // Cut to the bytes that actually arrived, so the comparison ignores the rest of the
        // buffer.
        return {area.bytes.begin(), area.bytes.begin() + area.received};
    }

    test::StoreFolder data;
    ConfigStore store;
    std::shared_ptr<sim::StandIn> standIn;
    HidDeviceManager device;
    int profile = 0;
};

TEST_F(ButtonMapAndMacros, TheButtonMapReachesTheMouse) {
    Assign(0, 1, 2);              // right
    Assign(2, 2, 0xE2, 0x01);     // Ctrl + left Alt
    Assign(7, 3, 6);              // volume up, past the five declared slots
    Assign(14, 8, 1025, 5, 100);  // the last slot the report has
    Assign(15, 1, 1);             // no such button
    EXPECT_TRUE(SetButtonMap(device, store, profile));

    // Start from the factory slots: every key not assigned above must keep its default.
    std::array<sim::ButtonSlot, sim::kButtonSlots> expected = sim::MouseState::FactoryDefaults().buttons;
    expected[0] = {0x10, 0x02, 0x00, 0x00};
    expected[2] = {0x20, 0x05, 0x00, 0x00};
    expected[7] = {0x30, 0xE9, 0x00, 0x00};
    expected[14] = {0x70, 0x01, 0x64, 0x05};
    // Key 15 has no slot, so its row changes nothing here.
    EXPECT_EQ(standIn->State().buttons, expected);
    ASSERT_EQ(standIn->Received().size(), 1u);
    EXPECT_TRUE(standIn->Received()[0].taken);

    // Another profile without rows puts the defaults back.
    EXPECT_TRUE(SetButtonMap(device, store, 2));
    EXPECT_EQ(standIn->State().buttons, sim::MouseState::FactoryDefaults().buttons);
}

TEST_F(ButtonMapAndMacros, AButtonMapWithoutAProfileOrAMouseSendsNothing) {
    // Profile 0, a negative id and 6, past the five default profiles, are each refused before
    // anything is written.
    for (const int missing : {0, -1, 6}) EXPECT_FALSE(SetButtonMap(device, store, missing)) << missing;
    EXPECT_TRUE(standIn->Received().empty());

    // Unplugging makes the open handle fail for good, so even a valid profile now fails.
    standIn->Unplug(kConnectionUsb);
    EXPECT_FALSE(SetButtonMap(device, store, profile));
}

TEST_F(ButtonMapAndMacros, AFailedReportIsSentOnceMore) {
    Assign(1, 1, 3);
    // Only the first write fails. The report is sent once more, and the resend lands, so slot 1
    // still changes.
    standIn->faults().FailNth(IoFaults::Call::Write, 1);
    EXPECT_TRUE(SetButtonMap(device, store, profile));
    EXPECT_EQ(standIn->State().buttons[1], (sim::ButtonSlot{0x10, 0x04, 0x00, 0x00}));

    // Twice is the end of it.
    standIn->faults().FailNth(IoFaults::Call::Write, 1, true);
    EXPECT_FALSE(SetButtonMap(device, store, profile));
    // Two write calls for this attempt: the report and its single resend, with no third try.
    EXPECT_EQ(standIn->faults().Calls(IoFaults::Call::Write), 2);
}

TEST_F(ButtonMapAndMacros, MacroUploadChangesTheMousesArea) {
    AddMacro(L"one", 1);
    AddMacro(L"two", 3, 5, 1);
    const protocol::MacroAreaImage expected = Expected();
    const MacroUploadResult result = UploadMacros(device, store, {});
    EXPECT_EQ(result.outcome, MacroUploadOutcome::Sent);
    EXPECT_EQ(result.chunksPlanned, 6);  // 128 + 8 + 24 = 160 bytes
    EXPECT_EQ(result.chunksSent, 6);
    EXPECT_TRUE(result.refused.empty());
    // The placements match those of the store's own encoding.
    EXPECT_EQ(result.placed, expected.placed);

    const sim::MacroArea area = standIn->State().macros;
    EXPECT_TRUE(area.complete);
    EXPECT_TRUE(area.contiguous);
    EXPECT_EQ(AreaOnTheMouse(), expected.bytes);
    // The second macro starts at 128 + 8 = 136, after the index and the first macro's two
    // four-byte events. It holds its six events.
    EXPECT_EQ(area.Entry(1), (sim::MacroIndexEntry{136, 6}));
    // Every chunk was accepted as a well-formed command.
    for (const auto& received : standIn->Received()) EXPECT_TRUE(received.taken);
}

TEST_F(ButtonMapAndMacros, NoMacrosIsTheEmptyIndexInFiveChunks) {
    // With no macros the upload still sends the 128-byte index, all zeros.
    const MacroUploadResult result = UploadMacros(device, store, {});
    EXPECT_EQ(result.outcome, MacroUploadOutcome::Sent);
    const auto received = standIn->Received();
    ASSERT_EQ(received.size(), 5u);
    // Byte 2 of the last chunk is 20. Five chunks for 128 bytes fits four full chunks of 27 bytes
    // and 20 left over.
    EXPECT_EQ(received.back().bytes[2], 20);
    EXPECT_EQ(AreaOnTheMouse(), std::vector<std::uint8_t>(128, 0));
    EXPECT_TRUE(standIn->State().macros.complete);
}

// Slots follow list positions: deleting a macro moves the ones after it, and the button map sent after
// the upload follows them.
TEST_F(ButtonMapAndMacros, ButtonsFollowTheirMacrosAfterAnUpload) {
    const int first = AddMacro(L"first", 1);
    const int second = AddMacro(L"second", 1);
    const int third = AddMacro(L"third", 1, 3, 2);
    // Type 4 takes the macro's store id: key 3 plays the third macro, key 4 the first.
    Assign(3, 4, third);
    Assign(4, 4, first);
    ASSERT_EQ(UploadMacros(device, store, {}).outcome, MacroUploadOutcome::Sent);
    ASSERT_TRUE(SetButtonMap(device, store, profile));
    // The third macro sits in mouse slot 2 with 3 plays and play type 2. The first macro is slot 0
    // with one play.
    EXPECT_EQ(standIn->State().buttons[3], (sim::ButtonSlot{0x60, 0x02, 0x03, 0x02}));
    EXPECT_EQ(standIn->State().buttons[4], (sim::ButtonSlot{0x60, 0x00, 0x01, 0x00}));

    ASSERT_TRUE(store.DeleteMacro(first));
    const MacroUploadResult result = UploadMacros(device, store, {});
    ASSERT_EQ(result.outcome, MacroUploadOutcome::Sent);
    // Deleting the first macro moves each later one down a slot; each entry reads id, slot, play
    // times, play type.
    EXPECT_EQ(result.placed, (std::vector<protocol::MacroOnMouse>{{second, 0, 1, 0}, {third, 1, 3, 2}}));
    // Passing result.placed points key 3 at slot 1. Key 4's macro is gone, so key 4 gets no macro
    // slot.
    ASSERT_TRUE(SetButtonMap(device, store, profile, result.placed));
    EXPECT_EQ(standIn->State().buttons[3], (sim::ButtonSlot{0x60, 0x01, 0x03, 0x02}));
    // The deleted macro's button is back at its own function (the back button), never playing whatever
    // took the macro's slot.
    EXPECT_EQ(standIn->State().buttons[4], (sim::ButtonSlot{0x10, 0x08, 0x00, 0x00}));
    // The mouse's slot 1 holds the third macro now.
    EXPECT_EQ(standIn->State().macros.Entry(1), (sim::MacroIndexEntry{136, 2}));
}

TEST_F(ButtonMapAndMacros, MacrosThatDoNotFitAreNamedAndTheRestIsSent) {
    const int big = AddMacro(L"big", 400);    // 800 slots
    const int huge = AddMacro(L"huge", 100);  // 200 more do not fit the 968
    const int small = AddMacro(L"small", 2);
    Assign(0, 4, huge);
    Assign(1, 4, small);
    const MacroUploadResult result = UploadMacros(device, store, {});
    EXPECT_EQ(result.outcome, MacroUploadOutcome::Sent);
    // huge is refused for lack of room: 800 slots already taken plus its 200 exceed 968.
    EXPECT_EQ(result.refused,
              (std::vector<protocol::RefusedMacro>{{huge, L"huge", protocol::MacroRefusal::AreaFull, 800}}));
    // small keeps list position 2, so slot 1 stays empty instead of the later macros moving down.
    EXPECT_EQ(result.placed, (std::vector<protocol::MacroOnMouse>{{big, 0, 1, 0}, {small, 2, 1, 0}}));
    ASSERT_TRUE(SetButtonMap(device, store, profile, result.placed));
    EXPECT_EQ(standIn->State().buttons[0], (sim::ButtonSlot{0x60, 0x00, 0x00, 0x00}));
    EXPECT_EQ(standIn->State().buttons[1], (sim::ButtonSlot{0x60, 0x02, 0x01, 0x00}));
    EXPECT_EQ(standIn->State().macros.Entry(1), sim::MacroIndexEntry{});
    // small follows big's 800 four-byte slots, at 128 + 3200, with its four events.
    EXPECT_EQ(standIn->State().macros.Entry(2), (sim::MacroIndexEntry{128 + 3200, 4}));
}

TEST_F(ButtonMapAndMacros, AStopRequestEndsAnUploadPromptly) {
    AddMacro(L"full", 484);  // 968 slots: a full area, 149 chunks, about 1.5 s
    std::stop_source stop;
    Clock::time_point stopped;
    // Runs beside the upload: once 20 chunks have arrived it notes the time and requests the stop.
    std::thread stopper([&] {
        ASSERT_TRUE(standIn->WaitForReceived(20, 5s));
        stopped = Clock::now();
        stop.request_stop();
    });
    const MacroUploadResult result = UploadMacros(device, store, stop.get_token());
    const Clock::time_point ended = Clock::now();
    stopper.join();
    EXPECT_EQ(result.outcome, MacroUploadOutcome::Stopped);
    // 149 chunks in about 1.5 s is roughly 10 ms a chunk. 100 ms is thus about ten chunks' time to
    // notice the stop.
    EXPECT_LT(ended - stopped, 100ms);
    EXPECT_GE(result.chunksSent, 20);
    // Under 40 allows for chunks sent after the 20th arrived but before the stop was seen.
    EXPECT_LT(result.chunksSent, 40);
    EXPECT_EQ(standIn->Received().size(), static_cast<std::size_t>(result.chunksSent));
    EXPECT_FALSE(standIn->State().macros.complete);

    // A stop requested before it begins sends nothing.
    standIn->ClearReceived();
    // A std::stop_source cannot be reset, so this call starts with the stop already requested.
    EXPECT_EQ(UploadMacros(device, store, stop.get_token()).outcome, MacroUploadOutcome::Stopped);
    EXPECT_TRUE(standIn->Received().empty());
}

TEST_F(ButtonMapAndMacros, ADisconnectDuringAnUploadIsAFailure) {
    AddMacro(L"full", 484);
    // The 50th chunk's link drops before the mouse takes it, so 49 of the 149 planned chunks count
    // as sent.
    standIn->DisconnectOnCommand(50);
    const auto start = Clock::now();
    const MacroUploadResult result = UploadMacros(device, store, {});
    EXPECT_EQ(result.outcome, MacroUploadOutcome::Failed);
    EXPECT_EQ(result.chunksSent, 49);
    EXPECT_EQ(result.chunksPlanned, 149);
    // No chunk waits for an answer from a link that is gone.
    EXPECT_LT(Clock::now() - start, 49 * 10ms + 500ms);
    EXPECT_FALSE(standIn->State().macros.complete);
}

TEST_F(ButtonMapAndMacros, AChunkIsRetriedOnceThenTheUploadFails) {
    AddMacro(L"one", 10);
    // The third write fails. That chunk is resent once, and the upload still ends Sent, with every
    // byte in place and no gap.
    standIn->faults().FailNth(IoFaults::Call::Write, 3);
    MacroUploadResult result = UploadMacros(device, store, {});
    EXPECT_EQ(result.outcome, MacroUploadOutcome::Sent);
    EXPECT_EQ(AreaOnTheMouse(), Expected().bytes);
    EXPECT_TRUE(standIn->State().macros.contiguous);

    // A mouse that takes chunks but never answers: the first one twice, then the upload gives up.
    standIn->faults().Clear();
    standIn->ClearReceived();
    // From here on each chunk reaches the mouse and is taken, but never answered.
    standIn->SetAnswerMode(sim::AnswerMode::None);
    result = UploadMacros(device, store, {});
    EXPECT_EQ(result.outcome, MacroUploadOutcome::Failed);
    EXPECT_EQ(result.chunksSent, 0);
    // Two reports: the first chunk and its one retry, after which nothing more is sent.
    EXPECT_EQ(standIn->Received().size(), 2u);
}

TEST_F(ButtonMapAndMacros, AnUploadWithoutAStoreOrAMouseSendsNothing) {
    AddMacro(L"one", 1);
    standIn->Unplug(kConnectionUsb);
    EXPECT_EQ(UploadMacros(device, store, {}).outcome, MacroUploadOutcome::Failed);

    // Without a store the area would go out empty and wipe the mouse's macros.
    standIn->Plug(kConnectionUsb);
    // Plugging again gives new interfaces, so the transport must drop its dead handles and
    // enumerate afresh.
    device.CloseAll();
    device.EnumerateDevice();
    ASSERT_TRUE(store.CloseDatabase());
    EXPECT_EQ(UploadMacros(device, store, {}).outcome, MacroUploadOutcome::Failed);
    // Neither failure wrote anything: the cable was gone for the first, and the closed store stops
    // the second before any chunk.
    EXPECT_TRUE(standIn->Received().empty());
}

}  // namespace
}  // namespace vantrel
