/*
 * Exercises StandIn, a simulated mouse reachable over up to three links, through the HidBackend
 * and HidHandle it hands out, the way device code would use them. Each test creates its own
 * StandIn, plugs links, opens a link's vendor interface through a backend, and writes and reads
 * 65-byte reports. It then checks both the host's view (return counts, answer bytes) and the
 * device's view through State and Received. Control calls such as SetAnswerMode, SetMouseOn,
 * faults and DisconnectOnCommand change how later calls behave, so each is made before the writes
 * it should affect.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "sim/StandIn.h"

namespace vantrel::sim {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Copies the given bytes to the front of a zeroed report; the remaining bytes stay zero.
HidReport Report(std::initializer_list<std::uint8_t> bytes) {
    HidReport report{};
    std::copy(bytes.begin(), bytes.end(), report.begin());
    return report;
}

// A command sent wherever any accepted command will do; once it reaches the mouse, the tests
// expect State().light.mode to read 7.
const HidReport kLightMode7 = Report({0x0C, 0x21, 0x0B, 0x00, 0x00, 0x07});

// The host side of one plugged link: the backend and the link's vendor interface, opened.
struct Host {
    // Members are built in declaration order, so backend exists before vendor is opened from it.
    // The one-argument InterfacePath is the path announced third, the collection that takes
    // reports.
    explicit Host(const std::shared_ptr<StandIn>& standIn, ConnectionKind kind = kConnectionUsb)
        : backend(standIn->MakeBackend()), vendor(backend->Open(standIn->InterfacePath(kind))) {}
    std::unique_ptr<HidBackend> backend;
    std::unique_ptr<HidHandle> vendor;
};

// Milliseconds passed since start on the steady clock, used to bound how long a blocked read
// waited.
std::chrono::milliseconds Since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

TEST(StandIn, ListsThreeCollectionsPerPluggedLinkInPlugOrder) {
    auto standIn = StandIn::Create();
    const HidInterfaceInfo foreign{"elsewhere/keyboard", 0x046D, 0xC31C, 0x0110, 0x0001, 0x0006, 0};
    standIn->AddForeignInterface(foreign);
    // Bluetooth is plugged before USB, and the expected listing follows plug order rather than
    // kind order.
    standIn->Plug(kConnectionBluetooth);
    standIn->Plug(kConnectionUsb);
    const auto found = standIn->MakeBackend()->Enumerate();
    const std::vector<HidInterfaceInfo> expected = {
        foreign,
        {"stand-in/bluetooth/VID_3A7C&PID_5103&MI_00", 0x3A7C, 0x5103, 0x0105, 0x0001, 0x0002, 0},
        {"stand-in/bluetooth/VID_3A7C&PID_5103&MI_01", 0x3A7C, 0x5103, 0x0105, 0x0001, 0x0006, 1},
        {"stand-in/bluetooth/VID_3A7C&PID_5103&MI_02", 0x3A7C, 0x5103, 0x0105, 0xFF91, 0x0000, 2},
        {"stand-in/usb/VID_3A7C&PID_5101&MI_00", 0x3A7C, 0x5101, 0x0105, 0x0001, 0x0002, 0},
        {"stand-in/usb/VID_3A7C&PID_5101&MI_01", 0x3A7C, 0x5101, 0x0105, 0x0001, 0x0006, 1},
        {"stand-in/usb/VID_3A7C&PID_5101&MI_02", 0x3A7C, 0x5101, 0x0105, 0xFF91, 0x0000, 2},
    };
    EXPECT_EQ(found, expected);
}

// The stand-in plays the identifiers of the shipped device list; this catches the two drifting apart.
TEST(StandIn, PlaysTheIdentifiersOfTheShippedDeviceList) {
    // Falls back to the working folder when the variable is unset.
    const char* source = std::getenv("VANTREL_TEST_SOURCE_DIR");
    std::ifstream file(std::string(source ? source : ".") + "/data/config.xml");
    ASSERT_TRUE(file) << "data/config.xml of the source tree";
    std::stringstream text;
    text << file.rdbuf();
    const std::string xml = text.str();
    // Captures the mode digit, vendor id and product id of each mode element; vid must precede pid
    // on the same element to match.
    const std::regex mode(R"re(<mode value="(\d)"[^>]*vid="([0-9A-Fa-f]+)" pid="([0-9A-Fa-f]+)")re");
    const StandInOptions defaults;
    int modes = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), mode); it != std::sregex_iterator(); ++it) {
        // The mode digit indexes productIds, so it is asserted to lie in 0..2 before use.
        const int kind = std::stoi((*it)[1]);
        ASSERT_TRUE(kind >= 0 && kind <= 2);
        EXPECT_EQ(std::stoi((*it)[2], nullptr, 16), defaults.vendorId);
        EXPECT_EQ(std::stoi((*it)[3], nullptr, 16), defaults.productIds[kind]) << "kind " << kind;
        ++modes;
    }
    // Exactly three modes, one per kind, so a mode dropped from the file also fails.
    EXPECT_EQ(modes, 3);
}

TEST(StandIn, EveryLinkCarriesCommandsToTheOneMouse) {
    auto standIn = StandIn::Create();
    // Earlier links stay plugged as the loop goes on, so each new kind sits beside the previous
    // ones while its writes still reach the same mouse state.
    for (const ConnectionKind kind : {kConnectionUsb, kConnectionReceiver, kConnectionBluetooth}) {
        standIn->Plug(kind);
        Host host(standIn, kind);
        // The last byte carries the kind's value, so State().activeDpiStage shows which link's
        // command arrived last.
        const HidReport dpi = Report({0x0C, 0x63, 0x10, 0x00, 0x00, 0x06, static_cast<std::uint8_t>(kind)});
        EXPECT_EQ(host.vendor->Write(dpi), 65) << kind;
        HidReport answer{};
        EXPECT_EQ(host.vendor->Read(answer, 100), 65) << kind;
        // The answer repeats the command's second byte, 0x63.
        EXPECT_EQ(answer[1], 0x63) << kind;
        EXPECT_EQ(standIn->State().activeDpiStage, kind);
        EXPECT_EQ(standIn->Received().back().kind, kind);
        EXPECT_EQ(standIn->Received().back().bytes, dpi);
    }
    // One received record per write, across all three links.
    EXPECT_EQ(standIn->Received().size(), 3u);
}

TEST(StandIn, OnlyTheVendorCollectionTakesReports) {
    auto standIn = StandIn::Create();
    standIn->Plug(kConnectionUsb);
    auto backend = standIn->MakeBackend();
    // Collections 0 and 1 open but refuse writes with -1 and never have anything to read.
    for (const int number : {0, 1}) {
        auto handle = backend->Open(standIn->InterfacePath(kConnectionUsb, number));
        ASSERT_TRUE(handle);
        EXPECT_EQ(handle->Write(kLightMode7), -1) << number;
        HidReport buffer{};
        EXPECT_EQ(handle->Read(buffer, 1), 0) << number;
    }
    EXPECT_FALSE(backend->Open("stand-in/usb/nothing"));
    EXPECT_TRUE(standIn->Received().empty());
}

TEST(StandIn, AReceiverWhoseMouseIsOffTakesReportsAndAnswersNothing) {
    auto standIn = StandIn::Create();
    // Set before plugging, so the receiver appears with its mouse already off.
    standIn->SetMouseOn(false);
    standIn->Plug(kConnectionReceiver);
    Host host(standIn, kConnectionReceiver);
    // The receiver itself takes the write, so the host sees 65, yet the light mode stays 1 and the
    // record says the command never reached the mouse.
    EXPECT_EQ(host.vendor->Write(kLightMode7), 65);
    HidReport buffer{};
    EXPECT_EQ(host.vendor->Read(buffer, 20), 0);
    EXPECT_EQ(standIn->State().light.mode, 1);
    EXPECT_FALSE(standIn->Received().back().reachedMouse);
    // With the mouse off, a button press reports false.
    EXPECT_FALSE(standIn->PressDpiButton());

    // Switching the mouse on is news from the receiver.
    standIn->SetMouseOn(true);
    // Switching on produces an unsolicited report waiting on the receiver's handle.
    EXPECT_EQ(host.vendor->Read(buffer, 20), 65);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + 4),
              (std::vector<std::uint8_t>{0x0C, 0xFE, 0x02, 0x01}));
    EXPECT_EQ(host.vendor->Write(kLightMode7), 65);
    // Once the mouse is on, the same command takes effect.
    EXPECT_EQ(standIn->State().light.mode, 7);
}

TEST(StandIn, NotificationsGoOutOnTheActiveLink) {
    struct Case {
        const char* what;
        std::vector<ConnectionKind> plugged;
        bool mouseOn;
        ConnectionKind expected;
    };
    // The expected link is the active one: a cable wins over the receiver, and a receiver wins
    // over Bluetooth while its mouse is on. A receiver whose mouse is off is passed over, and with
    // no active link SetBattery returns false.
    const Case cases[] = {
        {"cable beside receiver", {kConnectionReceiver, kConnectionUsb}, true, kConnectionUsb},
        {"receiver beside Bluetooth", {kConnectionBluetooth, kConnectionReceiver}, true, kConnectionReceiver},
        {"receiver with its mouse off beside Bluetooth",
         {kConnectionReceiver, kConnectionBluetooth},
         false,
         kConnectionBluetooth},
        {"receiver with its mouse off", {kConnectionReceiver}, false, kConnectionNone},
        {"nothing", {}, true, kConnectionNone},
    };
    for (const Case& c : cases) {
        auto standIn = StandIn::Create();
        // Set before plugging so the receiver joins with its mouse already in the case's state.
        standIn->SetMouseOn(c.mouseOn);
        auto backend = standIn->MakeBackend();
        std::vector<std::unique_ptr<HidHandle>> vendors;
        for (const ConnectionKind kind : c.plugged) {
            standIn->Plug(kind);
            vendors.push_back(backend->Open(standIn->InterfacePath(kind)));
        }
        // SetBattery's result tells whether any link carried the notification.
        EXPECT_EQ(standIn->SetBattery(55, false), c.expected != kConnectionNone) << c.what;
        for (std::size_t i = 0; i < c.plugged.size(); ++i) {
            HidReport buffer{};
            // Only the handle of the expected link may have a report waiting.
            EXPECT_EQ(vendors[i]->Read(buffer, 5) > 0, c.plugged[i] == c.expected) << c.what << " " << i;
        }
    }
}

TEST(StandIn, AnswersAsToldToMisbehave) {
    struct Case {
        const char* what;
        AnswerMode mode;
        // What reads get, the first waiting 40 ms and the others 250 ms: their lengths and second bytes.
        std::vector<int> lengths;
        std::vector<std::uint8_t> secondBytes;
    };
    // With a 150 ms delay, a late answer misses the first 40 ms read and arrives in the next 250
    // ms one. With notification first, a 0xFE report precedes the answer. A short answer is 4
    // bytes. Normal gives one answer, then nothing.
    const Case cases[] = {
        {"normal", AnswerMode::Normal, {65, 0}, {0x21}},
        {"no answer", AnswerMode::None, {0, 0}, {}},
        {"late answer", AnswerMode::Late, {0, 65}, {0x21}},
        {"notification first", AnswerMode::NotificationFirst, {65, 65, 0}, {0xFE, 0x21}},
        {"short answer", AnswerMode::Short, {4, 0}, {0x21}},
    };
    for (const Case& c : cases) {
        auto standIn = StandIn::Create();
        standIn->Plug(kConnectionUsb);
        // The 150 ms lies between the first read's 40 ms and the later reads' 250 ms, which splits
        // the late answer across the first two reads.
        standIn->SetAnswerMode(c.mode, 150ms);
        Host host(standIn);
        ASSERT_EQ(host.vendor->Write(kLightMode7), 65) << c.what;
        std::vector<int> lengths;
        std::vector<std::uint8_t> secondBytes;
        for (std::size_t i = 0; i < c.lengths.size(); ++i) {
            HidReport buffer{};
            lengths.push_back(host.vendor->Read(buffer, i == 0 ? 40 : 250));
            if (lengths.back() > 0) secondBytes.push_back(buffer[1]);
        }
        EXPECT_EQ(lengths, c.lengths) << c.what;
        EXPECT_EQ(secondBytes, c.secondBytes) << c.what;
        // In every case only what the host hears changes; the command still reaches the mouse.
        EXPECT_EQ(standIn->State().light.mode, 7) << c.what << ": the mouse took the command all the same";
    }
}

TEST(StandIn, GarbageIsAFullReportThatIsNotOurs) {
    auto standIn = StandIn::Create();
    standIn->Plug(kConnectionUsb);
    standIn->SetAnswerMode(AnswerMode::Garbage);
    Host host(standIn);
    // Repeated twenty times; each answer is a full 65 bytes whose first byte differs from the
    // command's.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(host.vendor->Write(kLightMode7), 65);
        HidReport buffer{};
        ASSERT_EQ(host.vendor->Read(buffer, 40), 65);
        EXPECT_NE(buffer[0], 0x0C);
    }
}

TEST(StandIn, AShortReadGetsTheBeginningOfTheReport) {
    auto standIn = StandIn::Create();
    standIn->Plug(kConnectionUsb);
    Host host(standIn);
    // Leaves a battery notification waiting; its fourth byte is expected to hold 90 with the high
    // bit set.
    standIn->SetBattery(90, true);
    HidReport buffer{};
    // Filled with 0xAA so any byte the read leaves untouched shows through.
    buffer.fill(0xAA);
    // Reading into the first 33 bytes returns 33 and leaves byte 33 as 0xAA.
    EXPECT_EQ(host.vendor->Read(std::span(buffer).first(33), 40), 33);
    EXPECT_EQ(buffer[3], 0x80 | 90);
    EXPECT_EQ(buffer[33], 0xAA);
    EXPECT_EQ(host.vendor->Read(buffer, 5), 0);  // the rest of that report is gone
}

TEST(StandIn, UnpluggingFailsEveryHandleOfTheLinkAtOnceAndForGood) {
    auto standIn = StandIn::Create();
    standIn->Plug(kConnectionUsb);
    standIn->Plug(kConnectionReceiver);
    Host usb(standIn, kConnectionUsb);
    Host receiver(standIn, kConnectionReceiver);
    // With no answers, the reader's read can only end through the unplug or its timeout.
    standIn->SetAnswerMode(AnswerMode::None);

    std::atomic<int> blockedRead = 1;
    std::atomic<long long> blockedFor = 0;
    std::thread reader([&] {
        HidReport buffer{};
        const auto start = Clock::now();
        blockedRead = usb.vendor->Read(buffer, 5000);
        blockedFor = Since(start).count();
    });
    // Gives the reader time to block in Read before the link goes.
    std::this_thread::sleep_for(30ms);
    EXPECT_TRUE(standIn->Unplug(kConnectionUsb));
    reader.join();
    EXPECT_EQ(blockedRead, -1);
    // Well under the 5000 ms timeout: unplugging wakes the blocked read instead of letting it wait
    // out.
    EXPECT_LT(blockedFor, 2000);

    HidReport buffer{};
    EXPECT_EQ(usb.vendor->Write(kLightMode7), -1);
    // Replugging makes a new device. Handles opened before stay failed, while a new Host opens the
    // new device.
    EXPECT_TRUE(standIn->Plug(kConnectionUsb));
    EXPECT_EQ(usb.vendor->Read(buffer, 1000), -1) << "a handle of the old device stays dead";
    EXPECT_EQ(receiver.vendor->Write(kLightMode7), 65) << "the other link is untouched";
    Host again(standIn, kConnectionUsb);
    EXPECT_EQ(again.vendor->Write(kLightMode7), 65);
    // Unplugging a link that is not plugged reports false.
    EXPECT_FALSE(standIn->Unplug(kConnectionBluetooth));
}

TEST(StandIn, DropsTheLinkInTheMiddleOfACommand) {
    auto standIn = StandIn::Create();
    std::vector<std::pair<std::string, bool>> told;
    // The listener hears each collection's path as it arrives or leaves, three per link, with the
    // vendor path third on arrival.
    standIn->SetPlugListener(
        [&](const std::string& path, bool arrived) { told.emplace_back(path, arrived); });
    standIn->Plug(kConnectionUsb);
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[2], std::make_pair(standIn->InterfacePath(kConnectionUsb), true));
    told.clear();

    Host host(standIn);
    // Counts commands from here. The first chunk is answered normally, and during the second the
    // link drops: its write still returns 65, then the read fails and the listener hears three
    // departures.
    standIn->DisconnectOnCommand(2);
    const HidReport chunk = Report({0x0C, 0x51, 0x1B, 0x00, 0x00, 0x80});
    HidReport buffer{};
    EXPECT_EQ(host.vendor->Write(chunk), 65);
    EXPECT_EQ(host.vendor->Read(buffer, 100), 65);
    EXPECT_EQ(host.vendor->Write(Report({0x0C, 0x51, 0x1B, 0x1B, 0x00, 0x99})), 65);
    EXPECT_EQ(host.vendor->Read(buffer, 100), -1);
    EXPECT_FALSE(standIn->IsPlugged(kConnectionUsb));
    ASSERT_EQ(told.size(), 3u);
    EXPECT_FALSE(told[0].second);

    const auto received = standIn->Received();
    ASSERT_EQ(received.size(), 2u);
    // The first chunk was taken and the second never reached the mouse, so one chunk is counted.
    EXPECT_TRUE(received[0].taken);
    EXPECT_FALSE(received[1].reachedMouse);
    EXPECT_EQ(standIn->State().macros.chunks, 1);
}

TEST(StandIn, FailsTheNthHostCallOnDemand) {
    auto standIn = StandIn::Create();
    standIn->Plug(kConnectionUsb);
    auto backend = standIn->MakeBackend();
    // Counting starts at this call: the first Open fails, the next succeeds.
    standIn->faults().FailNth(IoFaults::Call::Open, 1);
    EXPECT_FALSE(backend->Open(standIn->InterfacePath(kConnectionUsb)));
    auto vendor = backend->Open(standIn->InterfacePath(kConnectionUsb));
    ASSERT_TRUE(vendor);

    standIn->faults().FailNth(IoFaults::Call::Write, 2);
    // Only the second write fails, and it leaves no received record.
    EXPECT_EQ(vendor->Write(kLightMode7), 65);
    EXPECT_EQ(vendor->Write(kLightMode7), -1);
    EXPECT_EQ(vendor->Write(kLightMode7), 65);
    EXPECT_EQ(standIn->Received().size(), 2u) << "a failed write never reached the device";

    // With the third argument set, every read from the first on fails until Clear. Afterwards an
    // answer to an earlier write is still waiting.
    standIn->faults().FailNth(IoFaults::Call::Read, 1, true);
    HidReport buffer{};
    EXPECT_EQ(vendor->Read(buffer, 100), -1);
    EXPECT_EQ(vendor->Read(buffer, 100), -1);
    standIn->faults().Clear();
    EXPECT_EQ(vendor->Read(buffer, 100), 65);
}

TEST(StandIn, AHeartbeatAnnouncesTheMouseAsSoonAsTheHostListens) {
    StandInOptions options;
    // A heartbeat repeats battery news on the link every 300 ms.
    options.heartbeat = 300ms;
    auto standIn = StandIn::Create(options);
    standIn->Plug(kConnectionReceiver);
    Host host(standIn, kConnectionReceiver);
    HidReport buffer{};
    // The first heartbeat is waiting as soon as the host opens and reads, without waiting out the
    // period.
    EXPECT_EQ(host.vendor->Read(buffer, 10), 65);
    EXPECT_EQ(buffer[2], kEventBattery);
    EXPECT_EQ(host.vendor->Read(buffer, 10), 0) << "the next one is not due yet";
    // The 2000 ms wait spans the 300 ms period, so the next heartbeat arrives.
    EXPECT_EQ(host.vendor->Read(buffer, 2000), 65);
}

// The device worker reads and writes while another thread plugs, unplugs and presses buttons.
TEST(StandIn, StaysConsistentWhileTheHostAndTheUserAct) {
    auto standIn = StandIn::Create();
    standIn->Plug(kConnectionUsb);
    auto backend = standIn->MakeBackend();
    std::atomic<bool> stop = false;
    std::atomic<int> answered = 0;
    // The worker reopens after each failure, because a handle from before an unplug stays failed.
    std::thread worker([&] {
        while (!stop) {
            auto vendor = backend->Open(standIn->InterfacePath(kConnectionUsb));
            // Open fails while the link is momentarily unplugged; retry.
            if (!vendor) continue;
            for (int i = 0; i < 20 && !stop; ++i) {
                // A negative write means the link went away; leave the inner loop to reopen.
                if (vendor->Write(kLightMode7) < 0) break;
                HidReport buffer{};
                if (vendor->Read(buffer, 5) > 0) ++answered;
            }
        }
    });
    // Sixty rounds of user actions, each unplugging and replugging the link under the worker.
    for (int i = 0; i < 60; ++i) {
        standIn->Unplug(kConnectionUsb);
        standIn->Plug(kConnectionUsb);
        standIn->PressDpiButton();
        standIn->SetBattery(i, i % 2 == 0);
        standIn->SetMouseOn(i % 3 != 0);
        std::this_thread::sleep_for(1ms);
    }
    stop = true;
    worker.join();
    EXPECT_GT(answered, 0);
    // The worker only sends light mode 7, so the state must show 7 however the threads
    // interleaved.
    EXPECT_EQ(standIn->State().light.mode, 7);
}

TEST(StandIn, HandlesAndBackendsMayOutliveEachOtherAndTheTest) {
    auto standIn = StandIn::Create();
    standIn->Plug(kConnectionUsb);
    auto backend = standIn->MakeBackend();
    auto vendor = backend->Open(standIn->InterfacePath(kConnectionUsb));
    // After the test's pointer and the backend are released, the open handle alone keeps the
    // StandIn alive.
    std::weak_ptr<StandIn> watch = standIn;
    standIn.reset();
    backend.reset();
    EXPECT_EQ(vendor->Write(kLightMode7), 65);
    EXPECT_FALSE(watch.expired());
    vendor.reset();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace vantrel::sim
