/*
 * Exercises the paint manager's two timer kinds through a headless dialog. Per-control timers are
 * started and stopped with SetTimer and KillTimer. The animation ticker is set up by SetMTimer and
 * joined by AddMTimer. Probes count ticks in OnControlTimer and run onTick, which these tests use
 * to check the thread, stop animating, delete the dialog mid-tick or end a modal loop. A PumpUntil
 * whose condition never holds just runs the loop for the given time.
 */
#include <atomic>
#include <thread>

#include "orv/core/TimerTestSupport.h"
#include "orv/paint/PaintTestSupport.h"

namespace OrvPaintTest {
namespace {

using OrvTimerTest::PumpUntil;
using namespace std::chrono_literals;

TEST_F(PaintTest, ControlTimersTickOnTheWindowThreadAndRestartAfterAKill) {
    PaintDialog dialog;
    dialog.Make();
    PaintManager& manager = dialog.GetPaintManager();
    EventProbe* probe = dialog.Add(1, CRect(0, 0, 10, 10));
    const std::thread::id ui = std::this_thread::get_id();
    bool onUi = true;
    // onTick clears onUi if any tick runs on a thread other than the one that started the test.
    probe->onTick = [&] { onUi = onUi && std::this_thread::get_id() == ui; };

    // SetTimer returns 1 when it starts the timer and 0 when that control and id already run.
    EXPECT_EQ(manager.SetTimer(probe, 7, 2), 1);
    EXPECT_EQ(manager.SetTimer(probe, 7, 2), 0);  // already running
    ASSERT_TRUE(PumpUntil([&] { return probe->ticks >= 3; }));
    EXPECT_EQ(manager.KillTimer(probe, 7), 1);
    const int stopped = probe->ticks;
    // Thirty milliseconds of pumping with no new tick show that the kill took effect.
    PumpUntil([] { return false; }, 30ms);
    EXPECT_EQ(probe->ticks, stopped);
    EXPECT_EQ(manager.SetTimer(probe, 7, 2), 1);  // the killed record restarts
    ASSERT_TRUE(PumpUntil([&] { return probe->ticks > stopped; }));
    EXPECT_TRUE(onUi);
}

TEST_F(PaintTest, TheAnimationTimerRunsOnlyWhileAListedControlAnimates) {
    PaintDialog dialog;
    dialog.Make();
    PaintManager& manager = dialog.GetPaintManager();
    EventProbe* probe = dialog.Add(1, CRect(0, 0, 10, 10));
    probe->SetRunTimer(1);
    manager.SetMTimer(2);
    // Ticks depend on IsTimerActive, which here returns the probe's animating field.
    probe->AddMTimer();  // listed but not animating: nothing ticks
    EXPECT_TRUE(manager.IsAnimationListed(probe));
    EXPECT_FALSE(manager.IsAnimationTimerRunning());

    probe->animating = 1;
    probe->AddMTimer();  // starting again joins the ticker
    EXPECT_TRUE(manager.IsAnimationTimerRunning());
    ASSERT_TRUE(PumpUntil([&] { return probe->ticks >= 2; }));

    // Hidden, it gets no ticks; once it stops animating the timer stops with it.
    probe->SetVisible(0);
    const int hidden = probe->ticks;
    PumpUntil([] { return false; }, 20ms);
    EXPECT_EQ(probe->ticks, hidden);
    probe->SetVisible(1);
    probe->onTick = [&] { probe->animating = 0; };
    // onTick clears animating, so the ticker stops while the control stays listed.
    ASSERT_TRUE(PumpUntil([&] { return !manager.IsAnimationTimerRunning(); }));
    EXPECT_TRUE(manager.IsAnimationListed(probe));
}

TEST_F(PaintTest, ADialogDestroyedFromATickOrTimerLeavesNothingBehind) {
    for (const bool animation : {true, false}) {
        SCOPED_TRACE(animation ? "animation tick" : "control timer");
        auto dialog = std::make_unique<PaintDialog>();
        dialog->Make();
        EventProbe* probe = dialog->Add(1, CRect(0, 0, 10, 10));
        EventProbe* other = dialog->Add(2, CRect(0, 0, 10, 10));
        bool gone = false;
        // The dialog is freed inside a tick while a second control is still due, so the tick loop
        // must not read the manager afterwards.
        probe->onTick = [&] {
            dialog.reset();
            gone = true;
        };
        if (animation) {
            dialog->GetPaintManager().SetMTimer(1);
            for (EventProbe* p : {probe, other}) {
                p->SetRunTimer(1);
                p->animating = 1;
                p->AddMTimer();
            }
        } else {
            dialog->GetPaintManager().SetTimer(probe, 1, 1);
            dialog->GetPaintManager().SetTimer(other, 1, 1);
        }
        ASSERT_TRUE(PumpUntil([&] { return gone; }));
        // The extra pumping lets any stale timer fire against the freed dialog.
        PumpUntil([] { return false; }, 20ms);
    }
}

TEST_F(PaintTest, AModalLoopEndedFromATimerReturnsItsResult) {
    PaintDialog dialog;
    dialog.Make();
    EventProbe* probe = dialog.Add(1, CRect(0, 0, 10, 10));
    // DoOK from inside a tick ends the modal loop; ShowModal then returns Ok and the window and
    // its controls are gone.
    probe->onTick = [&] { dialog.DoOK(); };
    dialog.GetPaintManager().SetTimer(probe, 1, 1);
    EXPECT_EQ(dialog.ShowModal(), DialogResult::Ok);
    EXPECT_FALSE(dialog.IsWindow());
    EXPECT_EQ(dialog.GetControlCount(), 0u);  // released with the window
}

}  // namespace
}  // namespace OrvPaintTest
