#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "device_access/HidDeviceManager.h"
#include "sim/StandIn.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using sim::AnswerMode;

constexpr int kModel = 101;
// A mouse that never answers costs five reads of 30 ms; the bound is loose for a loaded machine.
constexpr auto kSilentCommandBound = 400ms;

HidReport Report(std::initializer_list<std::uint8_t> bytes) {
    HidReport report{};
    std::copy(bytes.begin(), bytes.end(), report.begin());
    return report;
}

// Active DPI stage 3 of stages 800 and 1600.
const HidReport kDpiCommand = Report({0x0C, 0x63, 0x10, 0x00, 0x00, 0x06, 0x03, 0x20, 0x03, 0x40, 0x06});

template <class F>
std::chrono::milliseconds Timed(F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

std::vector<std::uint8_t> Head(const HidReport& report, std::size_t count) {
    return {report.begin(), report.begin() + count};
}

// The stand-in with the identifiers of config.xml, and the transport over it, as the catalogue sets it up.
class Transport : public ::testing::Test {
protected:
    explicit Transport(sim::StandInOptions options = {})
        : standIn(sim::StandIn::Create(options)), manager(standIn->MakeBackend()) {
        manager.AddDeviceId(0x3A7C, 0x5101, L"VELL-V8-USB", kModel, kConnectionUsb);
        manager.AddDeviceId(0x3A7C, 0x5102, L"VELL-V8-RX", kModel, kConnectionReceiver);
        manager.AddDeviceId(0x3A7C, 0x5103, L"VELL-V8-BT", kModel, kConnectionBluetooth);
    }

    // What a rebuild does: close, enumerate, select.
    void Rebuild(int type = kModel) {
        manager.CloseAll();
        manager.EnumerateDevice();
        manager.SelectDeviceType(0);
        manager.SelectDeviceType(type);
    }

    std::vector<HidInterfaceEntry> Entries() const {
        std::vector<HidInterfaceEntry> entries;
        manager.CollectInterfaces(entries);
        return entries;
    }

    int CurrentKind() {
        const int index = manager.GetCurrentInterface();
        return index < 0 ? kConnectionNone : Entries()[index].connectionKind;
    }

    std::shared_ptr<sim::StandIn> standIn;
    HidDeviceManager manager;
};

TEST_F(Transport, EnumerationOpensOnlyTheVendorCollectionOfSupportedIdentifiers) {
    // Another maker's device with a collection like ours, and ours with collections that only look alike.
    standIn->AddForeignInterface({"other/vendor", 0x046D, 0xC31C, 0x0100, 0xFF91, 0x0000, 2});
    standIn->AddForeignInterface({"ours/usage-1", 0x3A7C, 0x5101, 0x0100, 0xFF91, 0x0001, 2});
    standIn->AddForeignInterface({"ours/page-FF00", 0x3A7C, 0x5101, 0x0100, 0xFF00, 0x0000, 2});
    // A second row with the cable's identifiers: the first one counts.
    manager.AddDeviceId(0x3A7C, 0x5101, L"OTHER", 202, kConnectionBluetooth);
    standIn->Plug(kConnectionReceiver);
    standIn->Plug(kConnectionUsb);
    standIn->Plug(kConnectionBluetooth);
    EXPECT_FALSE(manager.IsOpened());
    Rebuild(0);
    EXPECT_TRUE(manager.IsOpened());

    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 3u);
    struct Expected {
        std::uint16_t productId;
        int kind;
        int online;
    };
    const Expected expected[] = {
        {0x5102, kConnectionReceiver, 0},  // not heard yet
        {0x5101, kConnectionUsb, 1},
        {0x5103, kConnectionBluetooth, 1},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[i].index, i);
        EXPECT_EQ(entries[i].vendorId, 0x3A7C);
        EXPECT_EQ(entries[i].productId, expected[i].productId);
        EXPECT_EQ(entries[i].releaseNumber, 0x0105);
        EXPECT_EQ(entries[i].deviceType, kModel);
        EXPECT_EQ(entries[i].connectionKind, expected[i].kind);
        EXPECT_EQ(entries[i].online, expected[i].online);
        EXPECT_TRUE(entries[i].name.empty());
    }
    EXPECT_EQ(standIn->Opened(), (std::vector<std::string>{standIn->InterfacePath(kConnectionReceiver),
                                                           standIn->InterfacePath(kConnectionUsb),
                                                           standIn->InterfacePath(kConnectionBluetooth)}));
}

TEST_F(Transport, TheSelectedTypeFiltersTheListAndTheChoice) {
    manager.AddDeviceId(0x3A7C, 0x5201, L"OTHER-USB", 202, kConnectionUsb);
    standIn->AddForeignInterface({"other-model/vendor", 0x3A7C, 0x5201, 0x0100, 0xFF91, 0x0000, 2});
    standIn->Plug(kConnectionUsb);
    Rebuild(0);
    // Type 0 lists everything, but no entry has type 0 to take commands.
    EXPECT_EQ(Entries().size(), 2u);
    EXPECT_EQ(manager.GetCurrentInterface(), -1);
    HidReport report = kDpiCommand;
    EXPECT_FALSE(manager.SendReport(report));
    EXPECT_EQ(manager.ReadNotification(report), 2);
    EXPECT_TRUE(standIn->Received().empty());

    manager.SelectDeviceType(202);
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0].path, "other-model/vendor");
    EXPECT_EQ(manager.GetCurrentInterface(), 0);
    manager.SelectDeviceType(kModel);
    EXPECT_EQ(manager.GetCurrentInterface(), 1);
    EXPECT_EQ(manager.SelectedDeviceType(), kModel);
}

// Which interface takes commands, and what is shown, for each way the mouse can be attached; the
// worker has polled once, as it does between tasks. The shown connection is always the chosen one.
TEST(TransportChoice, FollowsTheInterfaceThatTakesCommands) {
    struct Case {
        const char* what;
        std::vector<ConnectionKind> plugged;
        bool mouseOn;
        int expected;
    };
    const Case cases[] = {
        {"cable", {kConnectionUsb}, true, kConnectionUsb},
        {"receiver", {kConnectionReceiver}, true, kConnectionReceiver},
        {"receiver with its mouse off", {kConnectionReceiver}, false, kConnectionNone},
        {"Bluetooth", {kConnectionBluetooth}, true, kConnectionBluetooth},
        {"cable and receiver", {kConnectionReceiver, kConnectionUsb}, true, kConnectionUsb},
        {"cable and Bluetooth", {kConnectionBluetooth, kConnectionUsb}, true, kConnectionUsb},
        {"receiver with its mouse off and Bluetooth",
         {kConnectionReceiver, kConnectionBluetooth},
         false,
         kConnectionBluetooth},
        // Bluetooth was chosen before the receiver was ever heard.
        {"receiver and Bluetooth", {kConnectionReceiver, kConnectionBluetooth}, true, kConnectionBluetooth},
        {"all three", {kConnectionBluetooth, kConnectionReceiver, kConnectionUsb}, true, kConnectionUsb},
        {"nothing", {}, true, kConnectionNone},
    };
    for (const Case& c : cases) {
        auto standIn = sim::StandIn::Create();
        HidDeviceManager manager(standIn->MakeBackend());
        manager.AddDeviceId(0x3A7C, 0x5101, L"", kModel, kConnectionUsb);
        manager.AddDeviceId(0x3A7C, 0x5102, L"", kModel, kConnectionReceiver);
        manager.AddDeviceId(0x3A7C, 0x5103, L"", kModel, kConnectionBluetooth);
        standIn->SetMouseOn(c.mouseOn);
        for (const ConnectionKind kind : c.plugged) standIn->Plug(kind);
        manager.EnumerateDevice();
        manager.SelectDeviceType(kModel);
        standIn->SetBattery(77, false);  // a live mouse says something now and then
        HidReport poll{};
        manager.ReadNotification(poll);

        const int shown = manager.GetConnectionKind();
        EXPECT_EQ(shown, c.expected) << c.what;
        std::vector<HidInterfaceEntry> entries;
        manager.CollectInterfaces(entries);
        const int chosen = manager.GetCurrentInterface();
        EXPECT_EQ(chosen < 0 ? kConnectionNone : entries[chosen].connectionKind, shown) << c.what;

        HidReport report = kDpiCommand;
        standIn->ClearReceived();
        EXPECT_EQ(manager.SendReport(report), c.expected != kConnectionNone) << c.what;
        const auto received = standIn->Received();
        if (c.expected == kConnectionNone) {
            EXPECT_TRUE(received.empty()) << c.what;
        } else {
            ASSERT_EQ(received.size(), 1u) << c.what;
            EXPECT_EQ(received[0].kind, c.expected) << c.what;
            EXPECT_EQ(standIn->State().activeDpiStage, 3) << c.what;
        }
    }
}

TEST_F(Transport, AReceiverComesOnlineWhenItsMouseIsHeard) {
    standIn->SetMouseOn(false);
    standIn->Plug(kConnectionReceiver);
    Rebuild();
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0].online, 0);
    EXPECT_EQ(manager.GetConnectionKind(), kConnectionNone);
    HidReport report = kDpiCommand;
    EXPECT_FALSE(manager.SendReport(report));
    EXPECT_TRUE(standIn->Received().empty()) << "nothing is sent to a receiver whose mouse was not heard";
    EXPECT_EQ(manager.ReadNotification(report), 2);

    standIn->SetMouseOn(true);
    EXPECT_EQ(manager.ReadNotification(report), 1);
    EXPECT_EQ(Head(report, 4), (std::vector<std::uint8_t>{0x0C, 0xFE, 0x02, 0x01}));
    EXPECT_EQ(Entries()[0].online, 1);
    EXPECT_EQ(manager.GetConnectionKind(), kConnectionReceiver);
    report = kDpiCommand;
    EXPECT_TRUE(manager.SendReport(report));
    EXPECT_EQ(standIn->State().activeDpiStage, 3);
}

TEST_F(Transport, AMouseThatNeverAnswersCostsFiveShortReadsPerCommand) {
    standIn->Plug(kConnectionUsb);
    standIn->SetAnswerMode(AnswerMode::None);
    Rebuild();
    for (int i = 0; i < 3; ++i) {
        HidReport report = kDpiCommand;
        bool sent = true;
        const auto took = Timed([&] { sent = manager.SendReport(report); });
        EXPECT_FALSE(sent);
        EXPECT_EQ(report, kDpiCommand) << "the request stays in the buffer";
        EXPECT_GE(took, 5 * 30ms - 10ms);
        EXPECT_LT(took, kSilentCommandBound);
    }
    EXPECT_EQ(standIn->Received().size(), 3u);
    EXPECT_EQ(standIn->State().activeDpiStage, 3) << "the mouse took them all the same";
    HidReport buffer{};
    int polled = -1;
    EXPECT_LT(Timed([&] { polled = manager.ReadNotification(buffer); }), kSilentCommandBound);
    EXPECT_EQ(polled, 0);
}

TEST_F(Transport, AnyInputReportAnswersACommand) {
    const HidReport answer = Report({0x0C, 0x63, 0x00, 0x00, 0x00});  // taken, offset 0
    struct Case {
        const char* what;
        AnswerMode mode;
        bool sent;
        HidReport buffer;  // what the caller's buffer then holds
    };
    const Case cases[] = {
        {"answer", AnswerMode::Normal, true, answer},
        {"late but in time", AnswerMode::Late, true, answer},
        // Four bytes of answer, and zeros after them rather than what the request had there.
        {"short answer", AnswerMode::Short, true, answer},
        {"no answer", AnswerMode::None, false, kDpiCommand},
    };
    standIn->Plug(kConnectionUsb);
    Rebuild();
    for (const Case& c : cases) {
        standIn->SetAnswerMode(c.mode, 60ms);
        HidReport report = kDpiCommand;
        EXPECT_EQ(manager.SendReport(report), c.sent) << c.what;
        EXPECT_EQ(report, c.buffer) << c.what;
    }

    standIn->SetAnswerMode(AnswerMode::Garbage);
    HidReport report = kDpiCommand;
    EXPECT_TRUE(manager.SendReport(report));
    EXPECT_NE(report[0], 0x0C);
    EXPECT_EQ(manager.ReadNotification(report), 0) << "noise is not kept as a notification";

    // An answer too late for its command is what the next poll reads; it is not a notification.
    standIn->SetAnswerMode(AnswerMode::Late, 600ms);
    report = kDpiCommand;
    EXPECT_FALSE(manager.SendReport(report));
    int polled = 0;
    // Polls take what is there without waiting, as the worker's do every 200 ms.
    for (int i = 0; i < 40 && polled != 1; ++i) {
        polled = manager.ReadNotification(report);
        if (polled != 1) std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(polled, 1);
    EXPECT_EQ(Head(report, 3), (std::vector<std::uint8_t>{0x0C, 0x63, 0x00}));
}

TEST_F(Transport, ANotificationIsNeverTheAnswerAndIsKeptForThePoll) {
    standIn->Plug(kConnectionUsb);
    Rebuild();
    standIn->SetBattery(64, true);  // what the notification will carry
    HidReport drained{};
    ASSERT_EQ(manager.ReadNotification(drained), 1);
    const std::vector<std::uint8_t> notification = {0x0C, 0xFE, 0x05, 0x80 | 64, 0x00, 0x00, 0x03, 0x04};

    // The notification comes first; the command waits on for its answer.
    standIn->SetAnswerMode(AnswerMode::NotificationFirst);
    HidReport report = kDpiCommand;
    EXPECT_TRUE(manager.SendReport(report));
    EXPECT_EQ(Head(report, 2), (std::vector<std::uint8_t>{0x0C, 0x63}));
    HidReport polled{};
    polled.fill(0xAA);
    EXPECT_EQ(manager.ReadNotification(polled), 1);
    EXPECT_EQ(Head(polled, 8), notification);
    EXPECT_EQ(std::count(polled.begin() + 8, polled.end(), 0), 65 - 8);
    EXPECT_EQ(manager.ReadNotification(polled), 0) << "the answer was the command's";

    // A notification alone proves nothing about the command: the mouse may have dropped it.
    standIn->SetAnswerMode(AnswerMode::None);
    standIn->SetBattery(64, true);
    std::thread mouse([&] {
        std::this_thread::sleep_for(40ms);
        standIn->SetBattery(64, true);
    });
    report = kDpiCommand;
    EXPECT_FALSE(manager.SendReport(report));
    mouse.join();
    EXPECT_EQ(report, kDpiCommand);
    for (int kept = 0; kept < 2; ++kept) {
        EXPECT_EQ(manager.ReadNotification(polled), 1) << "waiting before and arriving during the command";
        EXPECT_EQ(Head(polled, 8), notification);
    }

    // A rebuild or another selection drops what was kept: it belongs to what was there before.
    standIn->SetAnswerMode(AnswerMode::NotificationFirst);
    report = kDpiCommand;
    ASSERT_TRUE(manager.SendReport(report));
    manager.SelectDeviceType(kModel);
    EXPECT_EQ(manager.ReadNotification(polled), 0);
    report = kDpiCommand;
    ASSERT_TRUE(manager.SendReport(report));
    Rebuild();
    EXPECT_EQ(manager.ReadNotification(polled), 0);
}

TEST_F(Transport, TheLateAnswerOfAnEarlierCommandIsNeverTakenForTheNext) {
    standIn->Plug(kConnectionUsb);
    Rebuild();
    standIn->SetAnswerMode(AnswerMode::Late, 200ms);
    HidReport report = kDpiCommand;
    ASSERT_FALSE(manager.SendReport(report));
    std::this_thread::sleep_for(100ms);  // its answer now waits at the interface
    standIn->SetAnswerMode(AnswerMode::None);
    report = kDpiCommand;
    EXPECT_FALSE(manager.SendReport(report)) << "the mouse never answered this one";
    standIn->SetAnswerMode(AnswerMode::Normal);
    report = kDpiCommand;
    EXPECT_TRUE(manager.SendReport(report));
}

TEST_F(Transport, TheReceiverSayingItsMouseIsGoneFailsTheCommand) {
    standIn->SetMouseOn(false);
    standIn->Plug(kConnectionReceiver);
    Rebuild();
    standIn->SetMouseOn(true);
    HidReport report{};
    ASSERT_EQ(manager.ReadNotification(report), 1);  // the mouse is heard
    ASSERT_EQ(manager.GetConnectionKind(), kConnectionReceiver);
    const std::vector<std::uint8_t> linkDown = {0x0C, 0xFE, 0x02, 0x00};

    // Switched off before the command: the news waits at the interface, the receiver is not asked.
    standIn->SetMouseOn(false);
    standIn->ClearReceived();
    report = kDpiCommand;
    EXPECT_FALSE(manager.SendReport(report));
    EXPECT_TRUE(standIn->Received().empty());
    ASSERT_EQ(manager.ReadNotification(report), 1);
    EXPECT_EQ(Head(report, 4), linkDown) << "kept for the poll, which shows the receiver without its mouse";

    // Switched off while the command waits for its answer.
    standIn->SetMouseOn(true);
    standIn->SetAnswerMode(AnswerMode::Late, 100ms);
    std::thread mouse([&] {
        std::this_thread::sleep_for(30ms);
        standIn->SetMouseOn(false);
    });
    report = kDpiCommand;
    EXPECT_FALSE(manager.SendReport(report));
    mouse.join();
    bool sawLinkDown = false;
    for (int i = 0; i < 4 && !sawLinkDown; ++i)
        sawLinkDown = manager.ReadNotification(report) == 1 && Head(report, 4) == linkDown;
    EXPECT_TRUE(sawLinkDown);
}

TEST_F(Transport, AMouseUnpluggedDuringACommandFailsEveryCallAtOnce) {
    standIn->Plug(kConnectionUsb);
    Rebuild();
    standIn->DisconnectOnCommand(1);
    HidReport report = kDpiCommand;
    bool sent = true;
    EXPECT_LT(Timed([&] { sent = manager.SendReport(report); }), kSilentCommandBound);
    EXPECT_FALSE(sent);
    EXPECT_EQ(report, kDpiCommand);

    // The entry stays until the rebuild, and every call on it fails without waiting.
    EXPECT_EQ(manager.GetConnectionKind(), kConnectionUsb);
    int polled = -1;
    const auto took = Timed([&] {
        for (int i = 0; i < 5; ++i) {
            sent = manager.SendReport(report);
            polled = manager.ReadNotification(report);
        }
    });
    EXPECT_FALSE(sent);
    EXPECT_EQ(polled, 0);
    // Waiting out the reads would take five times 200 ms.
    EXPECT_LT(took, kSilentCommandBound);

    Rebuild();
    EXPECT_EQ(manager.GetConnectionKind(), kConnectionNone);
    std::vector<HidInterfaceEntry> unused;
    EXPECT_FALSE(manager.CollectInterfaces(unused));
    EXPECT_EQ(manager.ReadNotification(report), 2);
}

TEST_F(Transport, AnUnplugWhileWaitingForTheAnswerEndsTheWait) {
    standIn->Plug(kConnectionUsb);
    Rebuild();
    standIn->SetAnswerMode(AnswerMode::None);
    std::thread user([&] {
        std::this_thread::sleep_for(40ms);
        standIn->Unplug(kConnectionUsb);
    });
    HidReport report = kDpiCommand;
    bool sent = true;
    const auto took = Timed([&] { sent = manager.SendReport(report); });
    user.join();
    EXPECT_FALSE(sent);
    EXPECT_LT(took, kSilentCommandBound);
}

TEST_F(Transport, CloseAllForgetsEveryCachedField) {
    standIn->Plug(kConnectionUsb);
    standIn->Plug(kConnectionBluetooth);
    Rebuild();
    ASSERT_EQ(manager.GetConnectionKind(), kConnectionUsb);  // the cable's handle is now cached
    standIn->SetAnswerMode(AnswerMode::NotificationFirst);
    HidReport report = kDpiCommand;
    ASSERT_TRUE(manager.SendReport(report));  // and a notification kept

    manager.CloseAll();
    EXPECT_FALSE(manager.IsOpened());
    std::vector<HidInterfaceEntry> unused;
    EXPECT_FALSE(manager.CollectInterfaces(unused));
    EXPECT_EQ(manager.GetCurrentInterface(), -1);
    EXPECT_EQ(manager.GetConnectionKind(), kConnectionNone);
    standIn->ClearReceived();
    EXPECT_FALSE(manager.SendReport(report));
    EXPECT_EQ(manager.ReadNotification(report), 2);
    EXPECT_TRUE(standIn->Received().empty());

    // The cable goes away before the next enumeration: commands go to Bluetooth, not to a stale handle.
    standIn->Unplug(kConnectionUsb);
    standIn->SetAnswerMode(AnswerMode::Normal);
    manager.EnumerateDevice();
    report = kDpiCommand;
    EXPECT_TRUE(manager.SendReport(report));
    ASSERT_EQ(standIn->Received().size(), 1u);
    EXPECT_EQ(standIn->Received()[0].kind, kConnectionBluetooth);
    EXPECT_EQ(manager.GetConnectionKind(), kConnectionBluetooth);
}

TEST(TransportWithoutBackend, FindsNothingAndFailsEveryCall) {
    HidDeviceManager manager(nullptr);
    manager.AddDeviceId(0x3A7C, 0x5101, L"", kModel, kConnectionUsb);
    manager.EnumerateDevice();
    manager.SelectDeviceType(kModel);
    std::vector<HidInterfaceEntry> entries;
    EXPECT_FALSE(manager.CollectInterfaces(entries));
    HidReport report = kDpiCommand;
    EXPECT_FALSE(manager.SendReport(report));
    EXPECT_EQ(manager.ReadNotification(report), 2);
    EXPECT_EQ(manager.GetConnectionKind(), kConnectionNone);
}

// The only test of this program that touches the process-wide manager, which lives as long as the
// process; it must never reach hidapi, however often the test is repeated.
TEST(TransportInstance, TakesTheBackendConfiguredBeforeItsFirstUse) {
    static const std::shared_ptr<sim::StandIn> standIn = [] {
        auto created = sim::StandIn::Create();
        created->Plug(kConnectionUsb);
        return created;
    }();
    HidDeviceManager::ConfigureInstance(standIn->MakeBackend());
    HidDeviceManager& manager = HidDeviceManager::Instance();
    EXPECT_EQ(&manager, &HidDeviceManager::Instance());
    EXPECT_FALSE(HidDeviceManager::ConfigureInstance(standIn->MakeBackend())) << "too late";
    manager.AddDeviceId(0x3A7C, 0x5101, L"", kModel, kConnectionUsb);
    manager.EnumerateDevice();
    manager.SelectDeviceType(kModel);
    HidReport report = kDpiCommand;
    EXPECT_TRUE(manager.SendReport(report)) << "only the stand-in has this mouse";
    manager.CloseAll();
    manager.ClearDeviceIds();
}

// The worker runs commands, polls and rebuilds; the user-interface thread changes the selection and
// asks for the state; the user plugs, unplugs and presses buttons. Nothing may hang or race.
TEST_F(Transport, TheWorkerTheWindowAndTheUserMayActAtOnce) {
    standIn->Plug(kConnectionUsb);
    standIn->Plug(kConnectionReceiver);
    Rebuild();
    std::atomic<bool> stop = false;
    std::thread worker([&] {
        for (int pass = 0; !stop; ++pass) {
            HidReport report = kDpiCommand;
            manager.SendReport(report);
            manager.ReadNotification(report);
            if (pass % 8 == 0) Rebuild();
        }
    });
    std::thread window([&] {
        std::vector<HidInterfaceEntry> entries;
        while (!stop) {
            manager.SelectDeviceType(kModel);
            manager.GetConnectionKind();
            manager.CollectInterfaces(entries);
            std::this_thread::sleep_for(1ms);
        }
    });
    for (int i = 0; i < 40; ++i) {
        standIn->Unplug(i % 2 ? kConnectionUsb : kConnectionReceiver);
        standIn->PressDpiButton();
        standIn->SetMouseOn(i % 3 != 0);
        std::this_thread::sleep_for(3ms);
        standIn->Plug(i % 2 ? kConnectionUsb : kConnectionReceiver);
        standIn->SetAnswerMode(i % 4 == 0 ? AnswerMode::Garbage : AnswerMode::Normal);
    }
    stop = true;
    worker.join();
    window.join();

    standIn->SetAnswerMode(AnswerMode::Normal);
    Rebuild();
    HidReport report = kDpiCommand;
    EXPECT_TRUE(manager.SendReport(report));
    EXPECT_EQ(manager.GetConnectionKind(), kConnectionUsb);
}

}  // namespace
}  // namespace vantrel
