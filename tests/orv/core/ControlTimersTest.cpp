/*
 * Tests ControlTimers, which maps a (control, local id) pair to a system timer id on one window
 * and runs that pair's callback when OnTimer gets the id. The first test checks the id search
 * alone. The fixture then drives a headless window whose Timer messages are forwarded to OnTimer.
 * Later tests cover kept records of killed timers, exhausting the ids, stale messages, callbacks
 * that kill timers, KillTimer waiting on another thread's callback, where dropped callbacks are
 * destroyed, and a window that dies with a timer due.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <thread>

#include "orv/ControlTimers.h"
#include "orv/core/TimerTestSupport.h"
#include "orv/platform/PlatformTestSupport.h"

namespace {

using namespace OrvTimerTest;
using Orv::ControlTimers;

TEST(ControlTimersTest, NextFreeIdSkipsFixedAndUsedIdsAndWraps) {
    struct Case {
        const char* name;
        unsigned last;
        std::set<unsigned> inUse;
        unsigned expected;
    };
    // Every id from 1 below kIdRange except 5, so exactly one id is free. Adding 5 leaves none,
    // and NextFreeId reports that with 0.
    std::set<unsigned> allButFive;
    for (unsigned id = 1; id < ControlTimers::kIdRange; ++id)
        if (id != 5) allButFive.insert(id);
    std::set<unsigned> all = allButFive;
    all.insert(5);
    // A last value outside the range, such as 4096, makes the first id given 17. From 239 the
    // search wraps to 1, so 0 is never handed out. Fixed ids such as 66 are skipped even with an
    // empty set.
    const Case cases[] = {
        {"first id after the start value", 4096, {}, 17},
        {"plain successor", 20, {}, 21},
        {"skips 66", 65, {}, 67},
        {"skips 88", 87, {}, 89},
        {"skips 99", 98, {}, 100},
        {"skips ids in use", 16, {17, 18}, 19},
        {"skips a fixed id and then one in use", 65, {67}, 68},
        {"wraps past 0", 239, {}, 1},
        {"wraps past 0 and ids in use", 238, {239, 1, 2}, 3},
        {"only one left", 100, allButFive, 5},
        {"none left", 100, all, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ControlTimers::NextFreeId(c.last, [&](unsigned id) { return c.inUse.count(id) != 0; }),
                  c.expected);
    }
}

class ControlTimersWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrvTest::StartHeadlessVideo();
        OrvTest::Drain();
        window = std::make_unique<OrvTest::RecordingWindow>();
        ASSERT_TRUE(window->handle.IsWindow());
        timers = std::make_unique<ControlTimers>(window->handle);
        // Timer messages are forwarded only while timers exists. TearDown resets timers first, so
        // a message dispatched during window teardown reaches no ControlTimers.
        window->handler = [this](const Orv::Message& m, Orv::LResult&) {
            if (m.id == Orv::Msg::Timer && timers) timers->OnTimer(m.wParam);
            return false;
        };
    }
    void TearDown() override {
        timers.reset();
        window.reset();
    }

    std::unique_ptr<OrvTest::RecordingWindow> window;
    std::unique_ptr<ControlTimers> timers;
    int a = 0, b = 0;  // the controls: only their addresses matter
};

TEST_F(ControlTimersWindowTest, SetKillAndRestartKeepTheRecord) {
    // Ids go out in request order: a/1 gets 17, a/2 gets 18 and b/1 gets 19.
    EXPECT_EQ(timers->SetTimer(&a, 1, 1000, [] {}), 1);
    const unsigned id = timers->GetSystemId(&a, 1);
    EXPECT_EQ(id, 17u);
    EXPECT_EQ(timers->SetTimer(&a, 1, 1000, [] {}), 0) << "already running";
    EXPECT_EQ(timers->SetTimer(&a, 2, 1000, [] {}), 1);
    EXPECT_EQ(timers->SetTimer(&b, 1, 1000, [] {}), 1);
    EXPECT_EQ(timers->GetSystemId(&a, 2), 18u);
    EXPECT_EQ(timers->GetSystemId(&b, 1), 19u);
    EXPECT_EQ(timers->SetTimer(nullptr, 1, 1000, [] {}), 0);

    // Killing one timer keeps its record, so the restart reuses id 17 with the new interval.
    // Killing an unknown local id 7 fails.
    EXPECT_TRUE(timers->KillTimer(&a, 1));
    EXPECT_EQ(timers->GetSystemId(&a, 1), id) << "a killed timer keeps its id for the restart";
    EXPECT_EQ(timers->SetTimer(&a, 1, 500, [] {}), 1);
    EXPECT_EQ(timers->GetSystemId(&a, 1), id);
    EXPECT_FALSE(timers->KillTimer(&a, 7));

    // With no local id, every record of a is dropped and its ids read 0. b keeps 19 until
    // ClearTimers drops everything.
    timers->KillTimer(&a);
    EXPECT_EQ(timers->GetSystemId(&a, 1), 0u);
    EXPECT_EQ(timers->GetSystemId(&a, 2), 0u);
    EXPECT_EQ(timers->GetSystemId(&b, 1), 19u);
    timers->ClearTimers();
    EXPECT_EQ(timers->GetSystemId(&b, 1), 0u);
}

TEST_F(ControlTimersWindowTest, HandsOutEveryFreeIdOnceAndNeverAFixedOne) {
    std::set<unsigned> given;
    int controls[240] = {};
    for (int& c : controls) {
        // The long interval keeps these timers from firing. The loop stops at the first refusal,
        // when no id is left.
        if (timers->SetTimer(&c, 0, 100000, [] {}) == 0) break;
        const unsigned id = timers->GetSystemId(&c, 0);
        EXPECT_FALSE(ControlTimers::IsFixedId(id)) << id;
        EXPECT_NE(id, 0u);
        EXPECT_LT(id, ControlTimers::kIdRange);
        EXPECT_TRUE(given.insert(id).second) << "id " << id << " given twice";
    }
    // Every id below kIdRange except 0 and the fixed ids.
    EXPECT_EQ(given.size(), ControlTimers::kIdRange - 1 - std::size(ControlTimers::kFixedIds));
    // A freed id is found again after wrapping around.
    timers->KillTimer(&controls[3]);
    EXPECT_EQ(timers->SetTimer(&a, 0, 100000, [] {}), 1);
    EXPECT_EQ(timers->GetSystemId(&a, 0), 20u);
}

TEST_F(ControlTimersWindowTest, TimerMessagesRunLiveRecordsOnly) {
    int aRuns = 0, bRuns = 0;
    timers->SetTimer(&a, 1, 2, [&] { ++aRuns; });
    timers->SetTimer(&b, 1, 2, [&] { ++bRuns; });
    ASSERT_TRUE(PumpUntil([&] { return aRuns >= 2 && bRuns >= 2; }));
    timers->KillTimer(&a, 1);
    const int aBefore = aRuns, bBefore = bRuns;
    ASSERT_TRUE(PumpUntil([&] { return bRuns >= bBefore + 3; }));
    EXPECT_EQ(aRuns, aBefore);
    // OnTimer returns false both for the kept record of a killed timer and for an id never given
    // out.
    EXPECT_FALSE(timers->OnTimer(timers->GetSystemId(&a, 1))) << "a stray message for a killed timer";
    EXPECT_FALSE(timers->OnTimer(200));
}

TEST_F(ControlTimersWindowTest, CallbackKillingOtherTimersAndItself) {
    int aRuns = 0, bRuns = 0;
    timers->SetTimer(&a, 1, 100000, [&] {
        ++aRuns;
        // Killing b and then a from inside a's own callback leaves no record of either, and
        // OnTimer still reports the message handled.
        timers->KillTimer(&b);
        timers->KillTimer(&a);
    });
    timers->SetTimer(&b, 1, 100000, [&] { ++bRuns; });
    EXPECT_TRUE(timers->OnTimer(timers->GetSystemId(&a, 1)));
    EXPECT_EQ(aRuns, 1);
    EXPECT_EQ(timers->GetSystemId(&a, 1), 0u);
    EXPECT_EQ(timers->GetSystemId(&b, 1), 0u);
}

TEST_F(ControlTimersWindowTest, KillWaitsForARunningCallback) {
    std::atomic<bool> entered{false}, release{false}, finished{false}, killed{false};
    timers->SetTimer(&a, 1, 100000, [&] {
        entered = true;
        WaitFor([&] { return release.load(); });
        finished = true;
    });
    const unsigned id = timers->GetSystemId(&a, 1);
    // The callback runs where the Timer message would be dispatched; the kill comes from elsewhere.
    std::thread dispatcher([&] { timers->OnTimer(id); });
    ASSERT_TRUE(WaitFor([&] { return entered.load(); }));
    bool finishedWhenKillReturned = false;
    std::thread killer([&] {
        // This call has to block until the dispatcher thread's callback finishes. The flag
        // records, from the killer's side, whether it had finished.
        timers->KillTimer(&a);
        finishedWhenKillReturned = finished.load();
        killed = true;
    });
    // Gives the killer time to return early if it did not wait.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(killed) << "KillTimer returned while the callback was still running";
    release = true;
    killer.join();
    dispatcher.join();
    EXPECT_TRUE(finishedWhenKillReturned);
}

// A callback's captured state may use the timers as it is destroyed. However a callback is dropped, it is
// destroyed outside the timers' lock, or that use would wait for ever on a lock its own thread holds.
TEST_F(ControlTimersWindowTest, DroppedCallbacksAreDestroyedOutsideTheLock) {
    struct UsesTimersWhenDestroyed {
        explicit UsesTimersWhenDestroyed(ControlTimers& t) : timers(t) {}
        UsesTimersWhenDestroyed(const UsesTimersWhenDestroyed&) = delete;
        UsesTimersWhenDestroyed& operator=(const UsesTimersWhenDestroyed&) = delete;
        // Calls back into the same timers during destruction.
        ~UsesTimersWhenDestroyed() { timers.GetSystemId(this, 1); }
        ControlTimers& timers;
    };
    // a's timer, with a callback holding the only reference to such state.
    auto setWithState = [this](ControlTimers& t, std::function<void()> also = {}) {
        auto state = std::make_shared<UsesTimersWhenDestroyed>(t);
        t.SetTimer(&a, 1, 100000, [state, also] {
            if (also) also();
        });
    };
    const struct {
        const char* how;
        std::function<void(ControlTimers&)> drop;
    } cases[] = {
        {"forgetting the control's timers",
         [&](ControlTimers& t) {
             setWithState(t);
             t.KillTimer(&a);
         }},
        {"clearing every timer",
         [&](ControlTimers& t) {
             setWithState(t);
             t.ClearTimers();
         }},
        {"restarting a killed timer with another callback",
         [&](ControlTimers& t) {
             setWithState(t);
             t.KillTimer(&a, 1);
             t.SetTimer(&a, 1, 100000, [] {});
         }},
        {"a callback forgetting its own timer",
         [&](ControlTimers& t) {
             setWithState(t, [&] { t.KillTimer(&a); });
             t.OnTimer(t.GetSystemId(&a, 1));
         }},
    };
    // Each case builds and destroys its own ControlTimers on the fixture window, so the
    // destruction is inside the timed body.
    const Orv::WindowHandle handle = window->handle;
    for (const auto& c : cases)
        EXPECT_TRUE(EndsInTime([&c, handle] {
            ControlTimers t(handle);
            c.drop(t);
        })) << c.how;
}

TEST_F(ControlTimersWindowTest, WindowDestroyedWithATimerDue) {
    int runs = 0;
    timers->SetTimer(&a, 1, 1, [&] { ++runs; });
    // The 1 ms timer comes due during the sleep, yet the Drain after the destroy must not run the
    // callback.
    std::this_thread::sleep_for(20ms);
    window->handle.Destroy();
    OrvTest::Drain();
    EXPECT_EQ(runs, 0);
    // Once the window is gone no timer can start, though killing an existing record still
    // succeeds.
    EXPECT_EQ(timers->SetTimer(&b, 1, 1, [] {}), 0) << "no timer for a dead window";
    EXPECT_TRUE(timers->KillTimer(&a, 1));
    EXPECT_EQ(timers->SetTimer(&a, 1, 1, [] {}), 0) << "nor a restart";
    timers.reset();
}

}  // namespace
