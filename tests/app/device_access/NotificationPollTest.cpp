#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "WorkerRig.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::FakeWorkerHost;
using test::WorkerRig;
using Kind = FakeWorkerHost::Kind;
using Call = FakeWorkerHost::Call;
using Bytes = std::vector<std::uint8_t>;

constexpr int kModel = 101;

// The mouse on its cable, the first scan done, the worker idle and listening.
class Notifications : public ::testing::Test {
protected:
    void SetUp() override {
        rig.parts.standIn->Plug(kConnectionUsb);
        rig.worker.Start();
        ASSERT_TRUE(rig.RunTask(kTaskInitialise));
        rig.host.Clear();
    }

    void Send(const Bytes& bytes, ConnectionKind kind = kConnectionUsb) {
        ASSERT_TRUE(rig.parts.standIn->SendInput(kind, bytes));
    }
    // A battery report of `level` at the given stage and rate, waited for until shown: whatever was
    // sent before it has been handled by then.
    void Settle(int level, int stage = 2, int rate = 3) {
        Send({0x0C, 0xFE, 0x05, static_cast<std::uint8_t>(level), 0, 0, static_cast<std::uint8_t>(stage),
              static_cast<std::uint8_t>(rate)});
        ASSERT_FALSE(
            rig.host.WaitFor([level](const Call& c) { return c.kind == Kind::Battery && c.b == level; })
                .empty())
            << "battery " << level << " never shown";
    }
    std::size_t Count(Kind kind) const { return rig.host.Calls(kind).size(); }

    WorkerRig rig;
};

TEST_F(Notifications, EachEventIsStoredForTheActiveProfileAndShown) {
    // Battery 100 % and charging, DPI stage 2, 500 Hz.
    Send({0x0C, 0xFE, 0x05, 0xE4, 0x00, 0x00, 0x02, 0x03});
    const auto battery = rig.host.WaitFor([](const Call& c) { return c.kind == Kind::Battery; });
    ASSERT_EQ(battery.size(), 1u);
    EXPECT_EQ(battery[0].a, kModel);
    EXPECT_EQ(battery[0].b, 100);
    EXPECT_TRUE(battery[0].charging);
    const auto stages = rig.host.Calls(Kind::DpiStage);
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(stages[0].a, rig.profile);
    EXPECT_EQ(stages[0].b, 2);
    const auto rates = rig.host.Calls(Kind::ReportRate);
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_EQ(rates[0].b, 3);
    EXPECT_EQ(rig.Stored(L"dpi_index"), L"2");
    EXPECT_EQ(rig.Stored(L"report_rate"), L"3");
    EXPECT_EQ(rig.Stored(L"report_rate_wireless"), L"3");

    // The link state right after: nothing the pages show changes.
    Send({0x0C, 0xFE, 0x02, 0x01, 0x00, 0x00, 0x02, 0x03});
    Settle(33);
    EXPECT_EQ(Count(Kind::DpiStage), 1u);
    EXPECT_EQ(Count(Kind::ReportRate), 1u);
    // A battery level above 100 is passed on as the mouse says it.
    Settle(0x7F);
}

TEST_F(Notifications, GarbageAndShortReportsChangeNothing) {
    Settle(50);
    const std::size_t stages = Count(Kind::DpiStage);
    const std::size_t rates = Count(Kind::ReportRate);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Each would otherwise say: stage 1, 1000 Hz, battery 100 % charging.
    const Case cases[] = {
        {"not a notification", {0x0C, 0x00, 0x05, 0xE4, 0x00, 0x00, 0x01, 0x04}},
        {"another report ID", {0x0D, 0xFE, 0x05, 0xE4, 0x00, 0x00, 0x01, 0x04}},
        {"cut after the event", {0x0C, 0xFE, 0x05, 0xE4}},
        {"cut before the rate", {0x0C, 0xFE, 0x05, 0xE4, 0x00, 0x00, 0x01}},
        {"a stage past the profile's four", {0x0C, 0xFE, 0x05, 0xE4, 0x00, 0x00, 0x04, 0x04}},
        {"stage 255", {0x0C, 0xFE, 0x05, 0xE4, 0x00, 0x00, 0xFF, 0x04}},
        {"rate 0", {0x0C, 0xFE, 0x05, 0xE4, 0x00, 0x00, 0x01, 0x00}},
        {"rate 5", {0x0C, 0xFE, 0x05, 0xE4, 0x00, 0x00, 0x01, 0x05}},
        {"one byte", {0x0C}},
    };
    int level = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Send(c.bytes);
        Settle(++level);
        EXPECT_EQ(Count(Kind::DpiStage), stages);
        EXPECT_EQ(Count(Kind::ReportRate), rates);
        EXPECT_TRUE(
            rig.host.WaitFor([](const Call& x) { return x.kind == Kind::Battery && x.b == 100; }, 1, 1ms)
                .empty());
        EXPECT_EQ(rig.Stored(L"dpi_index"), L"2");
        EXPECT_EQ(rig.Stored(L"report_rate"), L"3");
    }
}

TEST_F(Notifications, TheFirstReportIsNewsAndSoIsTheFirstAfterAProfileLoad) {
    // The profile stores stage 1 and rate 0; the mouse says stage 0 and 125 Hz.
    ASSERT_EQ(rig.Stored(L"dpi_index"), L"1");
    Settle(40, 0, 1);
    EXPECT_EQ(rig.Stored(L"dpi_index"), L"0");
    EXPECT_EQ(rig.Stored(L"report_rate"), L"1");
    EXPECT_EQ(Count(Kind::DpiStage), 1u);
    EXPECT_EQ(Count(Kind::ReportRate), 1u);
    Settle(41, 0, 1);
    EXPECT_EQ(Count(Kind::DpiStage), 1u);

    // Loading a profile shows its stored values, so the mouse's next word is shown again.
    ASSERT_TRUE(rig.RunTask(kTaskProfile));
    Settle(42, 0, 1);
    EXPECT_EQ(Count(Kind::DpiStage), 2u);
    EXPECT_EQ(Count(Kind::ReportRate), 2u);
}

TEST_F(Notifications, TheMouseIsHeardOnlyWhileNothingIsQueued) {
    for (int i = 0; i < 3; ++i) rig.worker.QueueTask(kTaskLightingPause);
    const WaitTicket last = rig.worker.QueueWaitedTask({.code = kTaskLightingPause});
    // The first task is under way, so every pass from now on takes a task until the queue is empty.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (rig.worker.QueuedTasks() == 4 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    ASSERT_TRUE(rig.parts.standIn->SetBattery(70, false));
    ASSERT_FALSE(rig.host.WaitFor([](const Call& c) { return c.kind == Kind::Battery; }).empty());
    const auto calls = rig.host.Calls();
    const auto close = std::find_if(calls.begin(), calls.end(), [&](const Call& c) {
        return c.kind == Kind::CloseWait && c.a == static_cast<long long>(last);
    });
    const auto battery =
        std::find_if(calls.begin(), calls.end(), [](const Call& c) { return c.kind == Kind::Battery; });
    EXPECT_LT(close, battery);
}

TEST_F(Notifications, AReportThatCameInPlaceOfAnAnswerIsHandledByTheNextPoll) {
    ASSERT_TRUE(rig.parts.standIn->SetBattery(64, true));
    ASSERT_FALSE(
        rig.host.WaitFor([](const Call& c) { return c.kind == Kind::Battery && c.b == 64 && c.charging; })
            .empty());
    rig.host.Clear();
    rig.parts.standIn->SetAnswerMode(sim::AnswerMode::NotificationFirst);
    ASSERT_TRUE(rig.RunTask(kTaskDpiTable));
    const auto battery = rig.host.WaitFor([](const Call& c) { return c.kind == Kind::Battery; });
    ASSERT_EQ(battery.size(), 1u);
    EXPECT_EQ(battery[0].b, 64);
    EXPECT_TRUE(battery[0].charging);
}

// A receiver whose mouse is switched off, the first scan done, the worker listening.
class SleepingReceiver : public ::testing::Test {
protected:
    void SetUp() override {
        rig.parts.standIn->SetMouseOn(false);
        rig.parts.standIn->Plug(kConnectionReceiver);
        rig.worker.Start();
        ASSERT_TRUE(rig.RunTask(kTaskInitialise));
    }
    // Waits until the window shows the mouse connected or not.
    bool ShownConnected(bool connected) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (rig.parts.catalogue.DeviceConnected() != connected &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        return rig.parts.catalogue.DeviceConnected() == connected;
    }

    WorkerRig rig;
};

TEST_F(SleepingReceiver, WhenItsMouseWakesItIsShownConnectedAndGetsWhatItMissed) {
    auto connection = rig.parts.host.State().connection;
    ASSERT_TRUE(connection);
    EXPECT_TRUE(connection->devicePresent);
    EXPECT_FALSE(connection->deviceConnected);

    // Changed while the mouse sleeps.
    rig.Store({{L"dpi_group1_value", L"1200"}});
    ASSERT_TRUE(rig.RunTask(kTaskDpiTable));
    ASSERT_TRUE(rig.host.WaitForWrite(kTaskDpiTable));
    EXPECT_EQ(rig.host.Calls(Kind::WriteFinished)[0].write.outcome, DeviceWriteOutcome::Failed);

    // Its first report shows it connected through the receiver, as the model it is.
    rig.parts.standIn->SetMouseOn(true);
    ASSERT_TRUE(rig.host.WaitForWrite(kTaskArrived));
    EXPECT_EQ(rig.host.Calls(Kind::WriteFinished).back().write.outcome, DeviceWriteOutcome::Sent);
    EXPECT_EQ(rig.parts.standIn->State().dpi.values[1], 1200);
    const auto state = rig.parts.host.State();
    ASSERT_TRUE(state.connection);
    EXPECT_EQ(*state.connection, (ConnectionView{true, true, true, kConnectionReceiver, kCaptionReceiver}));
    ASSERT_EQ(state.rows.size(), 1u);
    EXPECT_EQ(state.rows[0].deviceType, kModel);
    EXPECT_EQ(state.rows[0].state, 1);
    EXPECT_EQ(state.rows[0].connectionKind, kConnectionReceiver);

    // The receiver says the mouse went: shown as the receiver alone again.
    rig.parts.standIn->SetMouseOn(false);
    EXPECT_TRUE(ShownConnected(false));
    EXPECT_TRUE(rig.parts.catalogue.DevicePresent());
    EXPECT_EQ(rig.parts.host.State().connection->captionText, kCaptionNotConnected);
}

TEST_F(SleepingReceiver, ACommandSentJustAfterItsMouseWentIsOwedNotCountedAsSent) {
    rig.parts.standIn->SetMouseOn(true);
    ASSERT_TRUE(ShownConnected(true));
    rig.host.Clear();

    // The receiver's news waits in the pipe when the write is taken, ahead of the next poll.
    rig.parts.standIn->SetMouseOn(false);
    rig.parts.standIn->ClearReceived();
    rig.Store({{L"dpi_group0_value", L"700"}});
    ASSERT_TRUE(rig.RunTask(kTaskDpiTable));
    ASSERT_TRUE(rig.host.WaitForWrite(kTaskDpiTable));
    EXPECT_EQ(rig.host.Calls(Kind::WriteFinished)[0].write.outcome, DeviceWriteOutcome::Failed);
    for (const sim::ReceivedReport& report : rig.parts.standIn->Received()) EXPECT_FALSE(report.reachedMouse);
    ASSERT_TRUE(ShownConnected(false)) << "the poll shows the receiver without its mouse";

    rig.parts.standIn->SetMouseOn(true);
    ASSERT_TRUE(rig.host.WaitForWrite(kTaskArrived));
    EXPECT_EQ(rig.parts.standIn->State().dpi.values[0], 700) << "sent when the mouse came back";
}

}  // namespace
}  // namespace vantrel
