/*
 * Exercises CMTimer through a subclass that records each tick. Timers set on a UI thread deliver
 * their callbacks on that thread as queued RunTask messages, and the tests expect only one such
 * message at a time per timer however long the thread is busy. The tests check the id registry
 * (GetMTimer, IsAppTimer, GetTimerName, GetTimerIsRun) and that nothing is posted while no timer
 * runs. They also check that KillTimer from another thread blocks until a running callback
 * returns, and that a timer killed or destroyed from its own callback, or with a tick still
 * queued, gets no further calls.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "orv/MTimer.h"
#include "orv/core/TimerTestSupport.h"

namespace {

using namespace OrvTimerTest;

// Both OnMTimer overloads are overridden: the id-only one records the thread, counts the tick and
// then runs onTick, while the named one keeps the last name and counts separately, so a test can
// tell which overload a timer reached.
class RecordingTimer final : public CMTimer {
public:
    // Optional hook run on the loop thread after the tick is counted; tests use it to block, kill
    // or delete the timer from inside its own callback.
    std::function<void(unsigned)> onTick;
    // Atomic because WaitFor predicates and the killer thread read the counters from threads other
    // than the loop's.
    std::atomic<int> ticks{0};
    std::atomic<int> namedTicks{0};
    std::vector<std::thread::id> threads;  // touched on the loop's thread only
    Orv::CString lastName;

private:
    void OnMTimer(unsigned id) override {
        threads.push_back(std::this_thread::get_id());
        ++ticks;
        if (onTick) onTick(id);
    }
    // The test below expects the named application timer "blink" to arrive here with its name.
    void OnMTimer(unsigned, const Orv::CString& name) override {
        lastName = name;
        ++namedTicks;
    }
};

// Sets a plain timer (last argument 0, empty name) and an application timer (last argument 1,
// named), both with period 5. The ids must be nonzero and distinct and map back to their owner. Id
// 0 and unknown ids map to nothing or to an empty name.
TEST(MTimerTest, TicksRunOnTheUiThreadWithTheirRecords) {
    OnFreshUiThread([] {
        RecordingTimer timer;
        EXPECT_FALSE(timer.IsTicking()) << "no thread before the first timer";
        const unsigned plain = timer.SetTimer(5, L"", 0);
        const unsigned app = timer.SetTimer(5, L"blink", 1);
        ASSERT_NE(plain, 0u);
        ASSERT_NE(app, plain);
        EXPECT_EQ(CMTimer::GetMTimer(plain), &timer);
        EXPECT_EQ(CMTimer::GetMTimer(app), &timer);
        EXPECT_EQ(CMTimer::GetMTimer(0), nullptr);
        EXPECT_TRUE(timer.IsAppTimer(app));
        EXPECT_FALSE(timer.IsAppTimer(plain));
        EXPECT_EQ(timer.GetTimerName(app), L"blink");
        EXPECT_EQ(timer.GetTimerName(12345678), L"");
        EXPECT_TRUE(timer.GetTimerIsRun(L"blink"));

        // Ticks are delivered only while this thread pumps, so every thread id recorded by the
        // callback must equal this thread's.
        ASSERT_TRUE(PumpUntil([&] { return timer.ticks >= 10 && timer.namedTicks >= 3; }));
        for (std::thread::id id : timer.threads) EXPECT_EQ(id, std::this_thread::get_id());
        EXPECT_EQ(timer.lastName, L"blink");

        // The expected return values are pinned as they stand: killing by name gives 1 even for an
        // unknown name, and killing a plain timer by id gives 0; either way its registry entry
        // goes.
        EXPECT_EQ(timer.KillTimer(L"blink"), 1);
        EXPECT_FALSE(timer.GetTimerIsRun(app));
        EXPECT_EQ(CMTimer::GetMTimer(app), nullptr);
        EXPECT_EQ(timer.KillTimer(L"nothing"), 1);
        EXPECT_EQ(timer.KillTimer(plain), 0);
        EXPECT_EQ(CMTimer::GetMTimer(plain), nullptr);
    });
}

// With a 1 ms period, 60 ms without pumping spans many periods, yet exactly one RunTask is
// waiting, and taking it runs the callback exactly once.
TEST(MTimerTest, BusyUiThreadFindsOneTickNotABacklog) {
    OnFreshUiThread([] {
        RecordingTimer timer;
        const unsigned id = timer.SetTimer(1, L"", 0);
        ASSERT_TRUE(WaitFor([&] { return timer.IsTickQueued(id); }));
        // Many more periods pass while the thread does not look at its queue.
        std::this_thread::sleep_for(60ms);
        EXPECT_EQ(TakeQueued(Orv::Msg::RunTask), 1);
        EXPECT_EQ(timer.ticks, 1);
        // Taking the tick lets the next one through.
        ASSERT_TRUE(PumpUntil([&] { return timer.ticks >= 3; }));
    });
}

// Before any SetTimer, 60 ms pass with nothing posted. After the only timer is killed, IsTicking
// must fall to false, and once one straggling tick is drained, 100 ms more bring no message and no
// tick.
TEST(MTimerTest, NothingIsPostedWhileNoTimerRuns) {
    OnFreshUiThread([] {
        RecordingTimer timer;
        std::this_thread::sleep_for(60ms);
        EXPECT_EQ(TakeQueued(Orv::Msg::RunTask), 0);

        const unsigned id = timer.SetTimer(2, L"", 0);
        ASSERT_TRUE(PumpUntil([&] { return timer.ticks >= 2; }));
        timer.KillTimer(id);
        EXPECT_TRUE(WaitFor([&] { return !timer.IsTicking(); })) << "the thread parks without a deadline";
        TakeQueued(Orv::Msg::RunTask);  // a tick posted just before the kill
        const int before = timer.ticks;
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(TakeQueued(Orv::Msg::RunTask), 0);
        EXPECT_EQ(timer.ticks, before);
    });
}

// Builds and drives the timer on its own ui thread, blocks the first callback, and calls KillTimer
// from a second thread. KillTimer must still be waiting after 50 ms and return only after the
// callback has set finished.
TEST(MTimerTest, KillWaitsForACallbackRunningOnTheUiThread) {
    std::atomic<bool> entered{false}, release{false}, finished{false};
    std::atomic<bool> killed{false}, finishedWhenKillReturned{false};
    std::unique_ptr<RecordingTimer> timer;
    std::atomic<unsigned> id{0};
    std::mutex made;
    std::thread ui([&] {
        {
            // The killer thread takes the same mutex, so it cannot read timer or id until
            // construction and SetTimer are complete.
            std::lock_guard lock(made);
            timer = std::make_unique<RecordingTimer>();
            timer->onTick = [&](unsigned) {
                // Only the first tick blocks; later ticks return at once so the loop is never
                // stuck on a second blocked callback.
                if (entered.exchange(true)) return;
                WaitFor([&] { return release.load(); });
                finished = true;
            };
            id = timer->SetTimer(2, L"", 0);
        }
        // The ui thread keeps pumping until the kill has returned, then drains any tick posted
        // before the kill and destroys the timer on the thread that owns it.
        PumpUntil([&] { return killed.load(); });
        TakeQueued(Orv::Msg::RunTask);
        timer.reset();
    });
    ASSERT_TRUE(WaitFor([&] { return entered.load(); }));
    std::thread killer([&] {
        std::lock_guard lock(made);
        timer->KillTimer(id);
        finishedWhenKillReturned = finished.load();
        killed = true;
    });
    // Grace period during which a KillTimer that did not wait would already have set killed.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(killed) << "KillTimer returned while the callback was still running";
    release = true;
    killer.join();
    ui.join();
    EXPECT_TRUE(finishedWhenKillReturned);
}

// The callback kills its own timer on the loop thread; after 30 ms and a drain of anything posted,
// the tick count must still be 1.
TEST(MTimerTest, CallbackKillingItsOwnTimerGetsNoMoreTicks) {
    OnFreshUiThread([] {
        RecordingTimer timer;
        timer.onTick = [&](unsigned id) { timer.KillTimer(id); };
        timer.SetTimer(1, L"", 0);
        ASSERT_TRUE(PumpUntil([&] { return timer.ticks >= 1; }));
        std::this_thread::sleep_for(30ms);
        TakeQueued(Orv::Msg::RunTask);
        EXPECT_EQ(timer.ticks, 1);
    });
}

TEST(MTimerTest, DeletedFromItsOwnCallback) {
    OnFreshUiThread([] {
        auto timer = std::make_unique<RecordingTimer>();
        bool deleted = false;
        // An application timer: its second callback must not reach the deleted object.
        // Nothing of the closure is touched after the reset: it dies with the timer.
        timer->onTick = [&](unsigned) {
            deleted = true;
            timer.reset();
        };
        timer->SetTimer(1, L"named", 1);
        ASSERT_TRUE(PumpUntil([&] { return deleted; }));
        // The pause lets a further tick be posted, and draining it then runs the loop against the
        // already deleted timer.
        std::this_thread::sleep_for(20ms);
        TakeQueued(Orv::Msg::RunTask);
    });
}

TEST(MTimerTest, DestroyedWithATickQueued) {
    OnFreshUiThread([] {
        std::atomic<int> ticks{0};
        auto timer = std::make_unique<RecordingTimer>();
        timer->onTick = [&](unsigned) { ++ticks; };
        const unsigned id = timer->SetTimer(1, L"", 0);
        // Waiting for the queued tick makes sure the reset happens while a message for this timer
        // is still outstanding.
        ASSERT_TRUE(WaitFor([&] { return timer->IsTickQueued(id); }));
        timer.reset();
        // The queued tick still runs on the loop and must find nothing to call.
        EXPECT_EQ(TakeQueued(Orv::Msg::RunTask), 1);
        EXPECT_EQ(ticks, 0);
    });
}

}  // namespace
