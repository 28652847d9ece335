#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "WorkerRig.h"
#include "device_access/CThreadBasic.h"
#include "device_access/TaskQueue.h"
#include "device_access/WaitDialogTickets.h"
#include "shell/AppSettings.h"
#include "store/ConfigDefaults.h"
#include "support/MacroAreaFill.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::AddKeyMacro;
using test::FakeWorkerHost;
using test::FillMacroArea;
using test::WorkerRig;
using Kind = FakeWorkerHost::Kind;
using Call = FakeWorkerHost::Call;

// Matches the device_type of the first mouse entry in the config written by
// OnlyTheWorkerSwitchesTheModel, and is what ReadDeviceType reports before any model choice.
constexpr int kModel = 101;

// Stopping waits for the pass under way: at most one transaction (150 ms) or the rest of a pause. The
// bound is loose for a loaded machine with sanitizers.
constexpr auto kStopBound = 1500ms;

std::vector<std::uint8_t> Commands(const sim::StandIn& standIn) {
    std::vector<std::uint8_t> commands;
    for (const sim::ReceivedReport& report : standIn.Received()) commands.push_back(report.bytes[1]);
    return commands;
}

// Gives the page argument of each logged Refresh call, in call order; an empty result means no
// page was reloaded.
std::vector<int> Pages(const FakeWorkerHost& host) {
    std::vector<int> pages;
    for (const Call& call : host.Calls(Kind::Refresh)) pages.push_back(static_cast<int>(call.a));
    return pages;
}

// Polls the condition every 5 ms. It returns false only once the deadline has passed with the
// condition still false, so a condition that is already true returns at once without sleeping.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 20s) {
    const auto deadline = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Takes the outcome of the last write-finished call logged for this task code, as gathered by
// host.WaitFor.
DeviceWriteOutcome OutcomeOf(const FakeWorkerHost& host, int task) {
    const auto writes =
        host.WaitFor([task](const Call& c) { return c.kind == Kind::WriteFinished && c.a == task; });
    // With no write-finished call for the task, the result is Stopped, so a task that never
    // reports a write reads the same as one cut off by a stop.
    return writes.empty() ? DeviceWriteOutcome::Stopped : writes.back().write.outcome;
}

// Each case gets a fresh rig, so state left by one case cannot satisfy another case's check.
TEST(DeviceWorker, EveryTaskThatWritesTheMouseChangesWhatItHolds) {
    struct Case {
        const char* name;
        int code;
        std::function<void(WorkerRig&)> prepare;
        std::function<void(const sim::MouseState&)> check;
    };
    const Case cases[] = {
        {"DPI table", kTaskDpiTable,
         [](WorkerRig& r) {
             r.Store({{L"dpi_index", L"2"}, {L"dpi_group0_value", L"400"}, {L"dpi_group2_value", L"26000"}});
         },
         [](const sim::MouseState& s) {
             EXPECT_EQ(s.dpi, (sim::DpiTable{6, 2, {400, 1600, 26000, 3200, 6400, 12800, 0}}));
         }},
        {"performance 13", kTaskPerformance13,
         [](WorkerRig& r) {
             r.Store({{L"report_rate", L"3"}});
         },
         [](const sim::MouseState& s) {
             // One stored report_rate is copied into all three reportRate entries.
             EXPECT_EQ(s.performance.reportRate, (std::array<std::uint8_t, 3>{3, 3, 3}));
         }},
        {"performance 14", kTaskPerformance14,
         [](WorkerRig& r) {
             r.Store({{L"button_respondtime", L"12"}});
         },
         [](const sim::MouseState& s) { EXPECT_EQ(s.performance.responseTime, 12); }},
        {"performance 15", kTaskPerformance15,
         [](WorkerRig& r) {
             r.Store({{L"liftoff_height", L"2"}});
         },
         [](const sim::MouseState& s) { EXPECT_EQ(s.performance.liftoff, 2); }},
        {"light mode", kTaskLightMode,
         [](WorkerRig& r) {
             for (int mode = 0; mode < 7; ++mode)
                 r.parts.store.AddLight({.profile = r.profile, .name = L"m", .mode = mode});
             // Seven light rows are added first, so that mode 5 exists to be made active.
             r.parts.store.SetActiveLightMode(r.profile, 5);
         },
         [](const sim::MouseState& s) { EXPECT_EQ(s.light.mode, 5); }},
        {"button map", kTaskButtons,
         [](WorkerRig& r) {
             r.parts.store.SaveKeyAssignment({.profile = r.profile,
                                              .keyCode = 1,
                                              .macroType = 2,
                                              .macroValue = 0x04,
                                              .macroValue2 = 0x03});
         },
         [](const sim::MouseState& s) {
             // Key code 1 changes only button slot 1; slot 0 must still hold its earlier contents.
             EXPECT_EQ(s.buttons[0], (sim::ButtonSlot{0x10, 0x01, 0, 0}));
             EXPECT_EQ(s.buttons[1], (sim::ButtonSlot{0x20, 0x03, 0x04, 0}));
         }},
        {"macros", kTaskMacros,
         [](WorkerRig& r) {
             // AddKeyMacro returns the macro's id, which the assignment then names as its
             // macroValue.
             const int id = AddKeyMacro(r.parts.store, L"A", 1);
             r.parts.store.SaveKeyAssignment(
                 {.profile = r.profile, .keyCode = 2, .macroType = 4, .macroValue = id});
         },
         [](const sim::MouseState& s) {
             EXPECT_TRUE(s.macros.complete);
             EXPECT_EQ(s.macros.Entry(0), (sim::MacroIndexEntry{128, 2}));
             // The map follows the area, naming the macro by its slot.
             EXPECT_EQ(s.buttons[2], (sim::ButtonSlot{0x60, 0, 1, 0}));
         }},
        {"factory reset", kTaskFactoryReset, [](WorkerRig& r) { ASSERT_TRUE(r.RunTask(kTaskDpiTable)); },
         [](const sim::MouseState& s) {
             // The prepare step has already sent a changed DPI table, so a matching default table
             // shows the reset really replaced it.
             EXPECT_EQ(s.resets, 1);
             EXPECT_EQ(s.dpi, sim::MouseState::FactoryDefaults().dpi);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkerRig rig;
        rig.parts.standIn->Plug(kConnectionUsb);
        rig.worker.Start();
        ASSERT_TRUE(rig.RunTask(kTaskInitialise));
        c.prepare(rig);
        // Cleared after prepare, so OutcomeOf finds only the write made by the task under test.
        rig.host.Clear();
        ASSERT_TRUE(rig.RunTask(c.code));
        EXPECT_EQ(OutcomeOf(rig.host, c.code), DeviceWriteOutcome::Sent);
        c.check(rig.parts.standIn->State());
    }
}

// Duplicate codes stay separate, and codes that map to no work, including 0 and -1, send nothing
// and refresh no page.
TEST(DeviceWorker, EachQueuedCodeRunsOnceInOrderAndCodesWithoutWorkDoNothing) {
    WorkerRig rig;
    rig.parts.standIn->Plug(kConnectionUsb);
    rig.worker.Start();
    ASSERT_TRUE(rig.RunTask(kTaskInitialise));
    rig.parts.standIn->ClearReceived();
    rig.host.Clear();
    // A slider dragged over five values: five reports, one per pass, never merged.
    for (const int code : {12, 10, 12, 16, 12, 17, 0, 23, -1, 12, 13, 12}) rig.worker.QueueTask(code);
    // Waits for five DPI-table writes, one per queued copy, before looking at what was sent.
    ASSERT_TRUE(rig.host.WaitForWrite(kTaskDpiTable, 5));
    ASSERT_TRUE(rig.host.WaitForWrite(kTaskPerformance13));
    // Five reports with one command byte and one with another: each queued DPI task sent exactly
    // one report, in queue order.
    EXPECT_EQ(Commands(*rig.parts.standIn), (std::vector<std::uint8_t>{0x63, 0x63, 0x63, 0x63, 0x61, 0x63}));
    // No task in the list reloads a page.
    EXPECT_TRUE(Pages(rig.host).empty());
}

// The worker is started with nothing plugged in.
TEST(DeviceWorker, TheFirstScanWithoutAMouseIsDoneInFullWhenOneArrives) {
    WorkerRig rig;
    rig.worker.Start();
    ASSERT_TRUE(rig.RunTask(kTaskInitialise));
    using P = DevicePage;
    // Converts a DevicePage to the int that Pages returns.
    const auto page = [](P p) { return static_cast<int>(p); };
    // The shipped model has lighting: that page shows even without a mouse.
    EXPECT_EQ(Pages(rig.host), std::vector<int>{page(P::Lighting)});
    ASSERT_TRUE(rig.parts.host.State().connection);
    // A connection state is published even though no mouse is present.
    EXPECT_FALSE(rig.parts.host.State().connection->devicePresent);

    rig.parts.standIn->Plug(kConnectionUsb);
    rig.host.Clear();
    ASSERT_TRUE(rig.RunTask(kTaskArrived));
    EXPECT_TRUE(rig.parts.host.State().connection->deviceConnected);
    // The arrival logs twelve refreshes in the order listed, ending with the first scan that had
    // been postponed for want of a mouse.
    EXPECT_EQ(Pages(rig.host),
              (std::vector<int>{page(P::Profiles), page(P::DpiPerformance), page(P::Buttons), page(P::Macros),
                                page(P::DpiPerformance), page(P::Lighting),
                                // the first scan, now with the mouse
                                page(P::Lighting), page(P::Profiles), page(P::Buttons), page(P::Macros),
                                page(P::DpiPerformance), page(P::Lighting)}));

    // Done once: a later first-scan task does nothing.
    rig.host.Clear();
    // A second first-scan task refreshes nothing.
    ASSERT_TRUE(rig.RunTask(kTaskInitialise));
    EXPECT_TRUE(Pages(rig.host).empty());
}

// Shows that a command nobody answers is sent twice, and that changes the mouse did not receive
// are owed until it arrives.
TEST(DeviceWorker, AFailedCommandIsRetriedOnceThenReportedAndSentWhenTheMouseArrives) {
    WorkerRig rig;
    rig.parts.standIn->Plug(kConnectionUsb);
    rig.worker.Start();
    ASSERT_TRUE(rig.RunTask(kTaskInitialise));

    // A mouse that takes commands and never answers.
    rig.parts.standIn->SetAnswerMode(sim::AnswerMode::None);
    rig.parts.standIn->ClearReceived();
    rig.Store({{L"dpi_group0_value", L"500"}});
    // The task still ends with a logged outcome, Failed, once the retry also goes unanswered.
    ASSERT_TRUE(rig.RunTask(kTaskDpiTable));
    EXPECT_EQ(OutcomeOf(rig.host, kTaskDpiTable), DeviceWriteOutcome::Failed);
    // Two identical commands: the first try and its single retry.
    EXPECT_EQ(Commands(*rig.parts.standIn), (std::vector<std::uint8_t>{0x63, 0x63}));

    // Changes made while the mouse is away.
    rig.parts.standIn->SetAnswerMode(sim::AnswerMode::Normal);
    rig.parts.standIn->Unplug(kConnectionUsb);
    rig.Store({{L"report_rate", L"2"}});
    // The removal is handled before the next task, so Performance14 finds no mouse and reports
    // Failed.
    ASSERT_TRUE(rig.RunTask(kTaskRemoved));
    ASSERT_TRUE(rig.RunTask(kTaskPerformance14));
    EXPECT_EQ(OutcomeOf(rig.host, kTaskPerformance14), DeviceWriteOutcome::Failed);

    // The arrival sends what the mouse missed, and only that.
    rig.parts.standIn->Plug(kConnectionUsb);
    rig.parts.standIn->ClearReceived();
    rig.host.Clear();
    ASSERT_TRUE(rig.RunTask(kTaskArrived));
    EXPECT_EQ(OutcomeOf(rig.host, kTaskArrived), DeviceWriteOutcome::Sent);
    // Two commands: the owed DPI table and the owed performance settings, carrying 500 and report
    // rate 2.
    EXPECT_EQ(Commands(*rig.parts.standIn), (std::vector<std::uint8_t>{0x63, 0x61}));
    EXPECT_EQ(rig.parts.standIn->State().dpi.values[0], 500);
    EXPECT_EQ(rig.parts.standIn->State().performance.reportRate[0], 2);

    // Nothing is owed any more.
    rig.parts.standIn->ClearReceived();
    rig.host.Clear();
    // With nothing owed, a second arrival sends no report and logs no write.
    ASSERT_TRUE(rig.RunTask(kTaskArrived));
    EXPECT_TRUE(rig.parts.standIn->Received().empty());
    EXPECT_TRUE(rig.host.Calls(Kind::WriteFinished).empty());
}

// Profile 2 gets its own DPI, report rate, light mode and a macro on key 3 before it is made
// active.
TEST(DeviceWorker, AProfileChangeSendsEveryOneOfItsSettings) {
    WorkerRig rig;
    rig.parts.standIn->Plug(kConnectionUsb);
    rig.worker.Start();
    ASSERT_TRUE(rig.RunTask(kTaskInitialise));
    const int other = 2;
    // The trailing argument picks the profile the values are stored for, here 2 rather than the
    // rig's profile.
    rig.Store({{L"dpi_index", L"3"}, {L"dpi_group3_value", L"4800"}, {L"report_rate", L"1"}}, other);
    for (int mode = 0; mode < 7; ++mode)
        rig.parts.store.AddLight({.profile = other, .name = L"m", .mode = mode});
    rig.parts.store.SetActiveLightMode(other, 4);
    const int first = AddKeyMacro(rig.parts.store, L"one", 1);
    const int second = AddKeyMacro(rig.parts.store, L"two", 2);
    rig.parts.store.SaveKeyAssignment({.profile = other, .keyCode = 3, .macroType = 4, .macroValue = second});
    // Only the store's active profile is switched here; the mouse is untouched until kTaskProfile
    // runs.
    ASSERT_TRUE(rig.parts.store.SetActiveProfile(other));

    rig.parts.standIn->ClearReceived();
    ASSERT_TRUE(rig.RunTask(kTaskProfile));
    EXPECT_EQ(OutcomeOf(rig.host, kTaskProfile), DeviceWriteOutcome::Sent);
    const sim::MouseState state = rig.parts.standIn->State();
    EXPECT_EQ(state.dpi.activeStage, 3);
    EXPECT_EQ(state.dpi.values[3], 4800);
    EXPECT_EQ(state.performance.reportRate[0], 1);
    EXPECT_EQ(state.light.mode, 4);
    // The second macro is listed in slot 1 because the first macro, added earlier, holds slot 0.
    EXPECT_EQ(state.macros.Entry(1), (sim::MacroIndexEntry{136, 4}));
    // Key 3 names the second macro through its slot.
    EXPECT_EQ(state.buttons[3], (sim::ButtonSlot{0x60, 1, 1, 0}));
    // The button map goes last, after the area whose slots it names.
    const auto commands = Commands(*rig.parts.standIn);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front(), 0x63);
    EXPECT_EQ(commands.back(), 0x08);

    // Deleting the first macro moves the second to slot 0: the upload sends the map again.
    ASSERT_TRUE(rig.parts.store.DeleteMacro(first));
    ASSERT_TRUE(rig.RunTask(kTaskMacros));
    EXPECT_EQ(rig.parts.standIn->State().buttons[3], (sim::ButtonSlot{0x60, 0, 1, 0}));
}

TEST(DeviceWorker, ADisconnectInTheMiddleOfAnUploadFailsItAndTheArrivalSendsItWhole) {
    WorkerRig rig;
    rig.parts.standIn->Plug(kConnectionUsb);
    rig.worker.Start();
    ASSERT_TRUE(rig.RunTask(kTaskInitialise));
    FillMacroArea(rig.parts.store);
    rig.parts.standIn->DisconnectOnCommand(40);
    ASSERT_TRUE(rig.RunTask(kTaskMacros));
    EXPECT_EQ(OutcomeOf(rig.host, kTaskMacros), DeviceWriteOutcome::Failed);
    // The mouse is left with an incomplete area after the cut.
    EXPECT_FALSE(rig.parts.standIn->State().macros.complete);

    rig.parts.standIn->Plug(kConnectionUsb);
    rig.host.Clear();
    ASSERT_TRUE(rig.RunTask(kTaskArrived));
    EXPECT_EQ(OutcomeOf(rig.host, kTaskArrived), DeviceWriteOutcome::Sent);
    const sim::MacroArea area = rig.parts.standIn->State().macros;
    EXPECT_TRUE(area.complete);
    EXPECT_TRUE(area.contiguous);
    // Entry 31 starts at 128 + 31 × 120 = 3848, and 3848 + 120 = 3968, the number of bytes the
    // area received.
    EXPECT_EQ(area.received, 3968u);
    // Each entry's second field is checked only for slot 31, where it is 30.
    EXPECT_EQ(area.Entry(31), (sim::MacroIndexEntry{static_cast<std::uint16_t>(128 + 31 * 120), 30}));
}

// Each answer arrives 20 ms late, so a whole macro upload runs for seconds and a stop reliably
// lands in its middle.
TEST(DeviceWorker, StoppingDuringAnUploadEndsItSoonAndJoinsTheThread) {
    WorkerRig rig;
    rig.parts.standIn->Plug(kConnectionUsb);
    rig.worker.Start();
    ASSERT_TRUE(rig.RunTask(kTaskInitialise));
    FillMacroArea(rig.parts.store);
    // A slow mouse: the whole upload would take seconds.
    rig.parts.standIn->SetAnswerMode(sim::AnswerMode::Late, 20ms);
    rig.parts.standIn->ClearReceived();
    // Queued with a wait ticket, so the test can check that stopping closes its dialog.
    const WaitTicket ticket = rig.worker.QueueWaitedTask({.code = kTaskMacros});
    // Twenty received reports show the upload is under way before the stop is issued.
    ASSERT_TRUE(rig.parts.standIn->WaitForReceived(20, 20s));

    const auto began = Clock::now();
    rig.worker.Stop();
    // Stop returns within kStopBound even though the upload had much left to send.
    EXPECT_LT(Clock::now() - began, kStopBound);
    EXPECT_FALSE(rig.worker.IsRunning());
    EXPECT_EQ(OutcomeOf(rig.host, kTaskMacros), DeviceWriteOutcome::Stopped);
    // The 1 ms limit means the dialog was already closed by the time Stop returned.
    EXPECT_TRUE(rig.host.WaitForClose(ticket, 1ms));
    const std::size_t sent = rig.parts.standIn->Received().size();
    EXPECT_LT(sent, 147u);
    std::this_thread::sleep_for(100ms);
    // After a 100 ms pause the count has not grown: nothing is sent once Stop returns.
    EXPECT_EQ(rig.parts.standIn->Received().size(), sent);
}

// The program's end: the upload under way reaches its end, so the mouse holds a whole area; what is
// queued behind it is dropped, its dialog closed; a pause or a download is not waited for.
TEST(DeviceWorker, FinishingLetsAnUploadEndWholeButCutsPausesShortAndDropsTheQueue) {
    // Unlike Stop, Finish lets the running upload complete, and it drops the tasks behind it.
    WorkerRig rig;
    rig.parts.standIn->Plug(kConnectionUsb);
    rig.worker.Start();
    ASSERT_TRUE(rig.RunTask(kTaskInitialise));
    FillMacroArea(rig.parts.store);
    rig.parts.standIn->SetAnswerMode(sim::AnswerMode::Late, 5ms);
    rig.parts.standIn->ClearReceived();
    // The upload is queued without a ticket; the DPI task behind it has one, so its dropped dialog
    // can be checked.
    rig.worker.QueueTask(kTaskMacros);
    const WaitTicket dropped = rig.worker.QueueWaitedTask({.code = kTaskDpiTable});
    ASSERT_TRUE(rig.parts.standIn->WaitForReceived(20, 20s));

    // Returns only when the worker is no longer running, as the next check requires.
    rig.worker.Finish();
    EXPECT_FALSE(rig.worker.IsRunning());
    EXPECT_EQ(OutcomeOf(rig.host, kTaskMacros), DeviceWriteOutcome::Sent);
    const sim::MacroArea area = rig.parts.standIn->State().macros;
    EXPECT_TRUE(area.complete);
    EXPECT_EQ(area.received, 3968u);
    // The dropped task's dialog is closed though its task never ran.
    EXPECT_TRUE(rig.host.WaitForClose(dropped, 1ms));
    EXPECT_EQ(rig.host.Calls(Kind::WriteFinished).size(), 1u) << "the queued DPI table was sent";

    // Task 2 waits 1.5 s before it looks at the devices: the end does not wait with it.
    rig.host.Clear();
    rig.worker.Start();
    rig.worker.QueueTask(kTaskArrived);
    // An empty queue means the arrival task has been taken; the 50 ms sleep then lets it reach its
    // wait before Finish is called.
    ASSERT_TRUE(WaitUntil([&] { return rig.worker.QueuedTasks() == 0; }));
    std::this_thread::sleep_for(50ms);
    const auto began = Clock::now();
    rig.worker.Finish();
    EXPECT_LT(Clock::now() - began, kStopBound);
}

// Per code, one task is left running and a profile task is queued behind it; Stop must end the
// running one and close both dialogs.
TEST(DeviceWorker, StoppingEndsSleepsAndDownloadsAndClosesTheDialogsOfDroppedTasks) {
    WorkerRig rig;
    // Makes the fake host's downloads slow, so the firmware task is still busy when Stop comes.
    rig.host.slowDownloads = true;
    rig.worker.Start();
    // Task 2 sleeps 1.5 s before it looks at the devices; a download may take any time.
    for (const int code : {kTaskArrived, kTaskFirmwareUpdate}) {
        SCOPED_TRACE(code);
        rig.host.Clear();
        rig.worker.Start();
        // Queued first, it is taken at once and is still running when Stop comes.
        const WaitTicket running = rig.worker.QueueWaitedTask({.code = code});
        const WaitTicket dropped = rig.worker.QueueWaitedTask({.code = kTaskProfile});
        // One task left queued means the first has been taken and the profile task is still
        // waiting.
        ASSERT_TRUE(WaitUntil([&] { return rig.worker.QueuedTasks() == 1; }));
        std::this_thread::sleep_for(50ms);
        const auto began = Clock::now();
        rig.worker.Stop();
        EXPECT_LT(Clock::now() - began, kStopBound);
        const auto closes = rig.host.Calls(Kind::CloseWait);
        // Exactly two closes, the running task's first and then the dropped one's.
        ASSERT_EQ(closes.size(), 2u);
        EXPECT_EQ(closes[0].a, static_cast<long long>(running));
        EXPECT_EQ(closes[1].a, static_cast<long long>(dropped));
        EXPECT_TRUE(rig.host.Calls(Kind::WriteFinished).empty());
    }
    // The host log is cleared at the start of each pass, so this count covers only the firmware
    // pass: one update call.
    EXPECT_EQ(rig.host.Calls(Kind::Update).size(), 1u);
}

// One rig serves every case, with the mouse plugged or unplugged before each, and the first scan
// is rerun so each case starts from a scanned state.
TEST(DeviceWorker, TheWaitDialogOfATaskIsClosedOnEveryPathOut) {
    struct Case {
        const char* name;
        bool mouse;
        DeviceTask task;
    };
    const Case cases[] = {
        {"model choice without a mouse stops early", false, {.code = kTaskModel, .deviceType = kModel}},
        {"model choice", true, {.code = kTaskModel}},
        {"profile without a mouse", false, {.code = kTaskProfile}},
        {"profile", true, {.code = kTaskProfile}},
        {"macros without a mouse", false, {.code = kTaskMacros}},
        {"buttons", true, {.code = kTaskButtons}},
        {"factory reset without a mouse", false, {.code = kTaskFactoryReset}},
        {"a code without work", true, {.code = 16}},
        {"an unknown code", true, {.code = 99}},
    };
    WorkerRig rig;
    rig.worker.Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mouse)
            rig.parts.standIn->Plug(kConnectionUsb);
        else
            rig.parts.standIn->Unplug(kConnectionUsb);
        // The first scan is repeated for each case after the plug state changes.
        ASSERT_TRUE(rig.RunTask(kTaskInitialise));
        rig.host.Clear();
        ASSERT_TRUE(rig.RunTask(c.task));
        // Once, and after everything else the task hands over.
        const auto calls = rig.host.Calls();
        ASSERT_FALSE(calls.empty());
        // The dialog close is the task's last logged call, and it comes exactly once.
        EXPECT_EQ(calls.back().kind, Kind::CloseWait);
        EXPECT_EQ(rig.host.Calls(Kind::CloseWait).size(), 1u);
    }
}

// A close with a ticket that is not the one on display reports false and changes nothing.
TEST(WaitDialogTickets, ACloseReachesOnlyTheDialogOfItsTaskWhenEverItComes) {
    WaitDialogTickets tickets;
    // Shown, then closed.
    EXPECT_TRUE(tickets.Show(1));
    EXPECT_TRUE(tickets.Close(1));
    EXPECT_EQ(tickets.Shown(), 0u);
    // The task was quicker than the window: the dialog is not shown at all.
    EXPECT_FALSE(tickets.Close(2));
    // A Show arriving after its own Close returns false, so the dialog never appears.
    EXPECT_FALSE(tickets.Show(2));
    // A dialog replaced by a later one: the earlier task's close leaves the later dialog up.
    EXPECT_TRUE(tickets.Show(3));
    EXPECT_TRUE(tickets.Show(4));
    EXPECT_FALSE(tickets.Close(3));
    // Shown reports the ticket of the dialog on display, still 4 after the stale close for 3.
    EXPECT_EQ(tickets.Shown(), 4u);
    EXPECT_TRUE(tickets.Close(4));
    // A close for no dialog at all.
    EXPECT_FALSE(tickets.Close(0));
}

// Two models are configured and both connections are plugged; a model choice must be applied by
// the worker thread, in queue order, and not by the caller.
TEST(DeviceWorker, OnlyTheWorkerSwitchesTheModel) {
    // The V8 on its cable and a V9 over Bluetooth, both there.
    test::TempDir folder;
    test::WriteFile(folder / "config.xml", R"(<config><device>
<mouse name="V8" device_type="101" device_attr="vell_strix_v8" image="v8.png">
<mode value="0" vid="3A7C" pid="5101"/><mode value="1" vid="3A7C" pid="5102"/></mouse>
<mouse name="V9" device_type="202" device_attr="vell_strix_v9" image="v9.png">
<mode value="2" vid="3A7C" pid="5103"/></mouse>
</device></config>)");
    // The rig reads the config from the temporary folder.
    WorkerRig rig(folder.path());
    rig.parts.standIn->Plug(kConnectionUsb);
    rig.parts.standIn->Plug(kConnectionBluetooth);
    rig.worker.Start();
    ASSERT_TRUE(rig.RunTask(kTaskInitialise));
    const std::string v9 = ConfigStore::DatabaseFileFor(GetUserDataFolder(), L"vell_strix_v9");
    // Before any choice, the stored model is kModel.
    EXPECT_EQ(ReadDeviceType(), kModel);

    // The worker is busy; the choice waits its turn and nothing is switched meanwhile.
    rig.worker.QueueTask(kTaskLightingPause);
    // The lighting pause is taken off the queue and is running, so the model choice queued next
    // must wait behind it.
    ASSERT_TRUE(WaitUntil([&] { return rig.worker.QueuedTasks() == 0; }));
    rig.host.Clear();
    // Right after queueing, the stored type, the transport's selection and the store's database
    // file are all unchanged.
    const WaitTicket ticket = rig.worker.QueueModelChoice(202);
    EXPECT_EQ(ReadDeviceType(), kModel);
    EXPECT_EQ(rig.parts.transport.SelectedDeviceType(), kModel);
    EXPECT_NE(rig.parts.store.DatabaseFile(), v9);

    ASSERT_TRUE(rig.host.WaitForClose(ticket));
    EXPECT_EQ(ReadDeviceType(), 202);
    EXPECT_EQ(rig.parts.transport.SelectedDeviceType(), 202);
    EXPECT_EQ(rig.parts.store.DatabaseFile(), v9);
    ASSERT_TRUE(rig.parts.host.State().connection);
    // After the switch, the published connection is the Bluetooth one, not the USB link the first
    // model was using.
    EXPECT_EQ(rig.parts.host.State().connection->connectionKind, kConnectionBluetooth);
    // The new model's profiles are shown before anything else.
    ASSERT_FALSE(Pages(rig.host).empty());
    EXPECT_EQ(Pages(rig.host).front(), static_cast<int>(DevicePage::Profiles));
}

TEST(DeviceWorker, PointerTasksSetTheDesktopAndTheResetStoresTheDefaults) {
    // Fields set to values the tests below expect: speed 5, a wheel mode of 7 lines and a 300 ms
    // double-click time.
    WorkerRig rig;
    rig.pointer.current = {5, false, {WheelMode::Lines, 7}, 300};
    rig.worker.Start();
    // Only speed is given in the task; the other pointer values stay as they were.
    ASSERT_TRUE(rig.RunTask({.code = kTaskPointer, .pointer = {.speed = 12}}));
    EXPECT_EQ(rig.pointer.current.speed, 12);
    EXPECT_EQ(rig.pointer.current.doubleClickMs, 300);

    ASSERT_TRUE(rig.RunTask(kTaskFactoryReset));
    // The reset puts the desktop pointer back to a default-constructed PointerSettingValues and
    // stores the values listed below.
    EXPECT_EQ(rig.pointer.current, PointerSettingValues{});
    EXPECT_EQ(rig.Stored(L"mouse_speed"), L"10");
    EXPECT_EQ(rig.Stored(L"mouse_sensitivity"), L"1");
    EXPECT_EQ(rig.Stored(L"wheel_scrollflag"), L"1");
    EXPECT_EQ(rig.Stored(L"wheel_scrolllines"), L"3");
    EXPECT_EQ(rig.Stored(L"doubleclick_time"), L"550");
    // Without a mouse the reset itself is reported as not done.
    EXPECT_EQ(OutcomeOf(rig.host, kTaskFactoryReset), DeviceWriteOutcome::Failed);

    // Everything at its default already: nothing is applied.
    const std::size_t applied = rig.pointer.applied.size();
    ASSERT_TRUE(rig.RunTask(kTaskFactoryReset));
    EXPECT_EQ(rig.pointer.applied.size(), applied);

    // The host log was not cleared before this task, so a count of one also shows the factory
    // resets logged no update call.
    ASSERT_TRUE(rig.RunTask(kTaskDriverUpdate));
    ASSERT_EQ(rig.host.Calls(Kind::Update).size(), 1u);
    EXPECT_EQ(rig.host.Calls(Kind::Update)[0].a, static_cast<int>(UpdatePackage::Driver));
}

// Both profiles get the same changes first, so the reset can be seen to touch only the active one.
TEST(DeviceWorker, TheFactoryResetPutsTheActiveProfileBackAtItsDefaultsInTheStore) {
    WorkerRig rig;
    ConfigStore& store = rig.parts.store;
    std::vector<ProfileRecord> profiles;
    store.LoadProfiles(profiles);
    ASSERT_GE(profiles.size(), 2u);
    const int other = profiles[1].profile;
    ASSERT_NE(other, rig.profile);
    // Changes a config value, a key assignment and a light colour in each profile.
    for (const int profile : {rig.profile, other}) {
        rig.Store({{L"dpi_group1_value", L"3250"}, {L"report_rate", L"4"}, {L"sleep_light", L"20"}}, profile);
        KeyAssignmentRecord key;
        key.profile = profile;
        key.keyCode = 3;
        key.macroType = 2;
        key.macroValue = 4;
        ASSERT_NE(store.SaveKeyAssignment(key), 0);
        // Three light rows are added to each profile; the reset must replace them, since seven
        // rows are expected afterwards.
        ASSERT_TRUE(store.AddLights(DefaultLightRows(profile, {L"Off", L"Static", L"Breathing"}), 2));
        LightRecord light;
        ASSERT_TRUE(store.GetLight(profile, 1, light));
        light.colorValue = 0x123456;
        ASSERT_TRUE(store.UpdateLight(profile, 1, light));
    }
    rig.worker.Start();
    ASSERT_TRUE(rig.RunTask(kTaskFactoryReset));

    // Every stored config key except the pointer ones is back at its ConfigDefaults value for the
    // active profile.
    for (const ConfigDefault& row : ConfigDefaults()) {
        // Pointer keys are skipped here; the pointer test checks what the reset stores for them.
        if (row.key.starts_with(L"mouse_") || row.key.starts_with(L"wheel_") ||
            row.key == L"doubleclick_time")
            continue;
        EXPECT_EQ(rig.Stored(row.key), row.value) << ConfigStore::ToUtf8(row.key);
    }
    std::vector<KeyAssignmentRecord> keys;
    EXPECT_EQ(store.ListKeyAssignments(rig.profile, keys), 0);
    LightRecord light;
    ASSERT_TRUE(store.GetLight(rig.profile, 1, light));
    // The colour set to 0x123456 before the reset is replaced.
    EXPECT_EQ(light.colorValue, 0xFF);
    EXPECT_EQ(store.GetActiveLightMode(rig.profile), 0);
    std::vector<LightRecord> lights;
    // Seven rows after the reset, where the setup had added three.
    EXPECT_EQ(store.ListLights(rig.profile, lights), 7);
    // The pages are reloaded after the store is reset, so they show what the mouse now holds.
    ASSERT_FALSE(Pages(rig.host).empty());

    // Only the active profile is the mouse's.
    std::wstring value;
    // The other profile still holds its changed value, its key assignment and its light mode of 2.
    store.GetConfigValue(other, L"dpi_group1_value", value);
    EXPECT_EQ(value, L"3250");
    EXPECT_EQ(store.ListKeyAssignments(other, keys), 1);
    EXPECT_EQ(store.GetActiveLightMode(other), 2);
}

// Run sleeps 30 s, far past kStopBound, so only Stop waking the sleep can make the timing check
// pass.
TEST(CThreadBasic, StopWakesALongSleepAndJoins) {
    class Sleeper final : public CThreadBasic {
    public:
        // Stops the thread before the members Run uses are destroyed.
        ~Sleeper() { Stop(); }
        std::atomic<int> passes{0};
        std::atomic<bool> finished{false};

    private:
        void Run() override {
            ++passes;
            // Returns early when the stop token is triggered; finished is then set, showing Run
            // went on to its end.
            SleepUnlessStopped(30s, StopToken());
            finished = true;
        }
    };
    Sleeper sleeper;
    sleeper.Start();
    ASSERT_TRUE(WaitUntil([&] { return sleeper.passes == 1; }));
    const auto began = Clock::now();
    sleeper.Stop();
    // Stop wakes the sleep and joins the thread within the bound.
    EXPECT_LT(Clock::now() - began, kStopBound);
    EXPECT_TRUE(sleeper.finished);
    // Run was entered once only: passes stays at 1 after the stop.
    EXPECT_EQ(sleeper.passes, 1);
    EXPECT_FALSE(sleeper.IsRunning());
    // A second Stop on a thread that has already stopped must return without effect.
    sleeper.Stop();
}

// Duplicate codes are kept as separate entries, and order is preserved.
TEST(TaskQueue, FirstInFirstOut) {
    TaskQueue queue;
    // TakeFront on an empty queue returns an empty result.
    EXPECT_FALSE(queue.TakeFront());
    for (const int code : {12, 12, 7}) queue.Append({.code = code});
    EXPECT_EQ(queue.Size(), 3u);
    EXPECT_EQ(queue.TakeFront()->code, 12);
    // TakeAll empties the queue and returns what remains, in order.
    const auto rest = queue.TakeAll();
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0].code, 12);
    EXPECT_EQ(rest[1].code, 7);
    EXPECT_TRUE(queue.Empty());
}

// The idle worker's sleep: a task from another thread or a stop ends it, whichever comes first.
TEST(TaskQueue, AWaitEndsWithATaskOrAStop) {
    // Another thread appends after 50 ms while this one waits.
    TaskQueue queue;
    std::jthread appender([&] {
        std::this_thread::sleep_for(50ms);
        queue.Append({.code = 7});
    });
    // A default stop token can never be stopped, so only the append ends this wait.
    queue.WaitWhileEmpty(std::stop_token());
    EXPECT_EQ(queue.Size(), 1u);
    queue.WaitWhileEmpty(std::stop_token());  // a waiting task: no wait at all

    queue.TakeAll();
    // With the queue empty again, only the stop requested after 50 ms can end the next wait.
    std::stop_source stop;
    std::jthread stopper([&] {
        std::this_thread::sleep_for(50ms);
        stop.request_stop();
    });
    // Returns on the stop request even though the queue is still empty.
    queue.WaitWhileEmpty(stop.get_token());
    EXPECT_TRUE(queue.Empty());
}

}  // namespace
}  // namespace vantrel
