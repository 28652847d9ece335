/*
 * Tests AnimationList, which calls each registered client's callback on ticks posted to the UI
 * thread as RunTask messages, and which runs only while it has at least one client. Each test runs
 * inside OnFreshUiThread and waits with PumpUntil, WaitFor or TakeQueued from the timer test
 * helpers. The cases cover registration rules, the order and thread of calls, changes made to the
 * list from inside a callback, destruction while a tick is queued, and destroying a removed
 * callback's captures outside the list's lock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "orv/AnimationList.h"
#include "orv/core/TimerTestSupport.h"

namespace {

using namespace OrvTimerTest;
using Orv::AnimationList;

TEST(AnimationListTest, TimerRunsExactlyWhileAClientAnimates) {
    OnFreshUiThread([] {
        AnimationList list(2);
        int a = 0, b = 0;
        EXPECT_FALSE(list.IsRunning());
        // A null client is refused.
        EXPECT_FALSE(list.AddMTimer(nullptr, [] {}));
        EXPECT_TRUE(list.AddMTimer(&a, [&] { ++a; }));
        // The second registration of `a` is refused along with its callback. The later check that
        // `a` stays below 100 shows the +100 callback never ran.
        EXPECT_FALSE(list.AddMTimer(&a, [&] { a += 100; })) << "a client is registered once";
        EXPECT_TRUE(list.AddMTimer(&b, [&] { ++b; }));
        EXPECT_TRUE(list.IsRunning());
        EXPECT_EQ(list.Count(), 2u);

        ASSERT_TRUE(PumpUntil([&] { return a >= 3 && b >= 3; }));
        EXPECT_LT(a, 100);
        // Deleting an unknown client returns false. The list stops running only when its last
        // client goes.
        EXPECT_TRUE(list.DeleteTimer(&a));
        EXPECT_FALSE(list.DeleteTimer(&a));
        EXPECT_TRUE(list.IsRunning());
        EXPECT_TRUE(list.DeleteTimer(&b));
        EXPECT_FALSE(list.IsRunning());

        // With nothing animating the loop is left alone.
        TakeQueued(Orv::Msg::RunTask);
        const int before = a + b;
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(TakeQueued(Orv::Msg::RunTask), 0);
        EXPECT_EQ(a + b, before);

        // And it starts again with the next client.
        EXPECT_TRUE(list.AddMTimer(&b, [&] { ++b; }));
        const int bBefore = b;
        ASSERT_TRUE(PumpUntil([&] { return b > bBefore; }));
        list.DeleteTimer(&b);
    });
}

TEST(AnimationListTest, TicksReachClientsOnTheUiThreadInOrder) {
    OnFreshUiThread([] {
        AnimationList list(1);
        std::vector<std::string> calls;
        std::vector<std::thread::id> threads;
        int x = 0, y = 0;
        // The comma operator runs both pushes, recording the name and the calling thread together.
        list.AddMTimer(&x, [&] { calls.push_back("x"), threads.push_back(std::this_thread::get_id()); });
        list.AddMTimer(&y, [&] { calls.push_back("y"), threads.push_back(std::this_thread::get_id()); });
        ASSERT_TRUE(PumpUntil([&] { return calls.size() >= 6; }));
        list.DeleteTimer(&x);
        list.DeleteTimer(&y);
        // Calls come in registration order, x then y, in each tick. The loop bound skips an
        // unpaired last entry.
        for (std::size_t i = 0; i + 1 < calls.size(); i += 2) {
            EXPECT_EQ(calls[i], "x");
            EXPECT_EQ(calls[i + 1], "y");
        }
        for (std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    });
}

TEST(AnimationListTest, ChangesDuringATick) {
    struct Case {
        const char* name;
        // What the first of three clients does during its first tick.
        std::function<void(AnimationList&, int*, int*, int*)> change;
        int expectSecond, expectThird;  // calls in the first tick
    };
    const Case cases[] = {
        {"removes a later client", [](AnimationList& l, int*, int* b, int*) { l.DeleteTimer(b); }, 0, 1},
        {"removes itself", [](AnimationList& l, int* a, int*, int*) { l.DeleteTimer(a); }, 1, 1},
        {"removes everyone",
         [](AnimationList& l, int* a, int* b, int* c) {
             l.DeleteTimer(a), l.DeleteTimer(b), l.DeleteTimer(c);
         },
         0, 0},
        {"removes and re-adds a later client",
         [](AnimationList& l, int*, int* b, int*) { l.DeleteTimer(b), l.AddMTimer(b, [] {}); }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnFreshUiThread([&] {
            AnimationList list(1);
            int a = 0, b = 0, c3 = 0;
            bool changed = false;
            int secondInFirstTick = -1, thirdInFirstTick = -1;
            // Only the first call of `a` changes the list; `changed` keeps later ticks untouched.
            list.AddMTimer(&a, [&] {
                ++a;
                if (!changed) {
                    changed = true;
                    c.change(list, &a, &b, &c3);
                }
            });
            list.AddMTimer(&b, [&] { ++b; });
            list.AddMTimer(&c3, [&] {
                ++c3;
                // On its first call the third client records its own count and the count of `b` at
                // that moment, which is the state within the first tick.
                if (thirdInFirstTick < 0) thirdInFirstTick = c3, secondInFirstTick = b;
            });
            ASSERT_TRUE(PumpUntil([&] { return a >= 1; }));
            // A tick runs whole in one dispatch, so the first one has ended here.
            if (thirdInFirstTick < 0) thirdInFirstTick = 0, secondInFirstTick = b;
            EXPECT_EQ(secondInFirstTick, c.expectSecond);
            EXPECT_EQ(thirdInFirstTick, c.expectThird);
        });
    }
}

TEST(AnimationListTest, ClientAddedDuringATickWaitsForTheNext) {
    OnFreshUiThread([] {
        AnimationList list(1);
        int a = 0, late = 0, lateAtFirstTick = -1;
        list.AddMTimer(&a, [&] {
            if (++a == 1) {
                // `late` is added from inside a tick. It must not be called in that same tick, so
                // its count is still 0 right after the add.
                list.AddMTimer(&late, [&] { ++late; });
                lateAtFirstTick = late;
            }
        });
        ASSERT_TRUE(PumpUntil([&] { return late >= 1; }));
        EXPECT_EQ(lateAtFirstTick, 0);
        // `a` has run at least twice by the time `late` first runs, so `late` joined at a later
        // tick.
        EXPECT_GE(a, 2);
        list.DeleteTimer(&a);
        list.DeleteTimer(&late);
    });
}

TEST(AnimationListTest, DestroyedWithATickQueued) {
    OnFreshUiThread([] {
        int a = 0;
        auto list = std::make_unique<AnimationList>(1);
        list->AddMTimer(&a, [&] { ++a; });
        // Waits until a tick is actually queued before destroying the list.
        ASSERT_TRUE(WaitFor([&] { return list->IsTickQueued(); }));
        list.reset();
        // One RunTask is still in the queue after the list is gone, yet the callback never ran.
        EXPECT_EQ(TakeQueued(Orv::Msg::RunTask), 1);
        EXPECT_EQ(a, 0);
    });
}

// A callback's captured state may use the list as it is destroyed: removing its client destroys it outside
// the list's lock, or that use would wait for ever on a lock its own thread holds.
TEST(AnimationListTest, ARemovedClientsCallbackIsDestroyedOutsideTheLock) {
    struct UsesListWhenDestroyed {
        explicit UsesListWhenDestroyed(AnimationList& l) : list(l) {}
        UsesListWhenDestroyed(const UsesListWhenDestroyed&) = delete;
        UsesListWhenDestroyed& operator=(const UsesListWhenDestroyed&) = delete;
        ~UsesListWhenDestroyed() { list.Contains(this); }
        AnimationList& list;
    };
    EXPECT_TRUE(EndsInTime([] {
        AnimationList list(100000);
        int a = 0;
        // The lambda holds a copy of the shared pointer. Once `state` is reset below, the list's
        // callback owns the last reference.
        auto state = std::make_shared<UsesListWhenDestroyed>(list);
        list.AddMTimer(&a, [state] {});
        // After this the object dies only when DeleteTimer releases the callback, so its
        // destructor's call to Contains happens inside DeleteTimer.
        state.reset();
        list.DeleteTimer(&a);
    }));
}

}  // namespace
