#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "PlatformTestSupport.h"
#include "orv/MessageLoop.h"

namespace Orv {
namespace {

using namespace std::chrono_literals;
using OrvTest::Drain;
using OrvTest::RecordingWindow;

class MessageLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrvTest::StartHeadlessVideo();
        Drain();
    }
    void TearDown() override { Drain(); }

    MessageLoop& loop = MessageLoop::Current();
};

// Runs the loop until Quit, returning the exit code.
int RunToQuit(MessageLoop& loop) {
    Message m;
    while (loop.Get(m)) loop.Dispatch(m);
    return int(m.wParam);
}

TEST_F(MessageLoopTest, PostedMessagesTasksAndQuitKeepTheirOrder) {
    RecordingWindow w;
    w.received.clear();
    std::vector<int> order;
    w.handler = [&](const Message& m, LResult&) {
        if (m.id >= Msg::User) order.push_back(int(m.id - Msg::User));
        return false;
    };
    w.handle.Post(Msg::User + 1);
    loop.PostTask([&] { order.push_back(100); });
    w.handle.Post(Msg::User + 2, 7, -3);
    loop.PostQuit(42);
    w.handle.Post(Msg::User + 3);  // after the quit: not reached by this loop

    EXPECT_EQ(RunToQuit(loop), 42);
    EXPECT_EQ(order, (std::vector<int>{1, 100, 2}));
    ASSERT_FALSE(w.received.empty());
    EXPECT_EQ(w.received.back().wParam, 7u);
    EXPECT_EQ(w.received.back().lParam, -3);
}

TEST_F(MessageLoopTest, SendRunsTheProcedureAtOnceOnlyOnItsOwnThread) {
    RecordingWindow w;
    w.handler = [](const Message& m, LResult& r) {
        r = LResult(m.wParam * 2);
        return m.id == Msg::User;
    };
    EXPECT_EQ(w.handle.Send(Msg::User, 21), 42);
    LResult fromOther = -1;
    std::thread([&] { fromOther = w.handle.Send(Msg::User, 21); }).join();
    EXPECT_EQ(fromOther, 0);
    EXPECT_EQ(WindowHandle().Send(Msg::User, 21), 0);
}

// A Get blocked with nothing to do wakes for a post from another thread: the condition-variable wait of a
// loop without windows and the SDL wait of the loop that owns windows.
TEST_F(MessageLoopTest, PostFromAnotherThreadWakesBlockedGet) {
    // A thread without windows.
    std::promise<LoopRef> ready;
    std::thread worker([&] {
        MessageLoop& own = MessageLoop::Current();
        ready.set_value(own.Ref());
        Message m;
        int tasks = 0;
        while (own.Get(m)) {
            own.Dispatch(m);
            ++tasks;
        }
        EXPECT_EQ(tasks, 1);
        EXPECT_EQ(m.wParam, 5u);
    });
    LoopRef ref = ready.get_future().get();
    std::this_thread::sleep_for(30ms);
    ref.PostTask([] {});
    std::this_thread::sleep_for(30ms);
    ref.PostQuit(5);
    worker.join();

    // This thread owns windows, so it waits inside SDL.
    RecordingWindow w;
    std::thread poster([h = w.handle] {
        std::this_thread::sleep_for(30ms);
        h.Post(Msg::User + 9);
    });
    Message m;
    const auto start = std::chrono::steady_clock::now();
    while (loop.Get(m) && m.id != Msg::User + 9) loop.Dispatch(m);
    EXPECT_EQ(m.id, Msg::User + 9);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    poster.join();
}

// A thread ends with a task still queued whose captured state posts to the same loop when it is destroyed:
// that post is refused, and the thread ends instead of waiting for its own loop's lock.
TEST_F(MessageLoopTest, ATaskLeftQueuedMayPostAsItIsDestroyedWhenItsThreadEnds) {
    struct PostsWhenDestroyed {
        PostsWhenDestroyed(LoopRef l, std::shared_ptr<std::atomic<int>> r) : loop(l), refused(std::move(r)) {}
        PostsWhenDestroyed(const PostsWhenDestroyed&) = delete;
        PostsWhenDestroyed& operator=(const PostsWhenDestroyed&) = delete;
        LoopRef loop;
        std::shared_ptr<std::atomic<int>> refused;
        ~PostsWhenDestroyed() {
            if (!loop.PostTask([] {})) ++*refused;
        }
    };
    auto refused = std::make_shared<std::atomic<int>>(0);
    auto ended = std::make_shared<std::promise<void>>();
    std::future<void> threadEnded = ended->get_future();
    std::thread worker([ended, refused] {
        MessageLoop& own = MessageLoop::Current();
        auto state = std::make_shared<PostsWhenDestroyed>(own.Ref(), refused);
        own.PostTask([state] {});
        // Ready once the thread's loop, a thread_local, has been destroyed.
        ended->set_value_at_thread_exit();
    });
    if (threadEnded.wait_for(10s) != std::future_status::ready) {
        worker.detach();  // stuck for good; joining would hang the whole run
        FAIL() << "the thread's loop waited for its own lock";
    }
    worker.join();
    EXPECT_EQ(refused->load(), 1);
}

TEST_F(MessageLoopTest, ManyThreadsPostWithoutLossAndInOrderPerThread) {
    RecordingWindow w;
    constexpr int kThreads = 4, kEach = 500;
    std::vector<int> next(kThreads, 0);
    bool ordered = true;
    int total = 0;
    w.handler = [&](const Message& m, LResult&) {
        if (m.id != Msg::User) return false;
        const int thread = int(m.wParam), seq = int(m.lParam);
        ordered = ordered && seq == next[thread];
        next[thread] = seq + 1;
        if (++total == kThreads * kEach) loop.PostQuit(0);
        return true;
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, h = w.handle] {
            for (int i = 0; i < kEach; ++i) h.Post(Msg::User, WParam(t), i);
        });
    RunToQuit(loop);
    for (auto& t : threads) t.join();
    EXPECT_EQ(total, kThreads * kEach);
    EXPECT_TRUE(ordered);
}

// The animation tick: a timer thread posts far faster than the loop takes, and the loop still sees one tick
// at a time, each taken before the next is queued.
TEST_F(MessageLoopTest, CoalescedPostQueuesAtMostOneCopy) {
    RecordingWindow w;
    CoalescedPost tick;
    std::atomic<bool> stop{false};
    std::atomic<int> accepted{0};
    int handled = 0;
    w.handler = [&](const Message& m, LResult&) {
        if (m.id != Msg::User + 5) return false;
        tick.Taken();
        if (++handled == 50) loop.PostQuit(0);  // a tick posted just before the quit still arrives
        return true;
    };
    std::thread timer([&] {
        while (!stop) {
            if (tick.Post(w.handle, Msg::User + 5)) ++accepted;
            std::this_thread::yield();
        }
    });
    RunToQuit(loop);
    stop = true;
    timer.join();
    int queued = 0;
    Message m;
    while (loop.Peek(m)) queued += m.id == Msg::User + 5;
    EXPECT_GE(handled, 50);
    EXPECT_LE(queued, 1);
    EXPECT_EQ(accepted.load(), handled + queued);  // every accepted tick arrives exactly once
    EXPECT_FALSE(CoalescedPost().Post(WindowHandle(), Msg::User));  // a dead window leaves it unarmed
}

TEST_F(MessageLoopTest, NestedLoopsEndOnTheirOwnFlagsInOrder) {
    std::vector<std::string> events;
    LoopExit outer, inner;
    loop.PostTask([&] {
        events.push_back("inner starts");
        loop.PostTask([&] { outer.done = true; });  // must not end the inner loop
        loop.PostTask([&] { inner.done = true; });
        EXPECT_TRUE(loop.Run(inner));
        events.push_back("inner ended");
    });
    EXPECT_TRUE(loop.Run(outer));
    events.push_back("outer ended");
    EXPECT_EQ(events, (std::vector<std::string>{"inner starts", "inner ended", "outer ended"}));
}

TEST_F(MessageLoopTest, QuitInsideANestedLoopEndsEveryEnclosingLoop) {
    LoopExit outer, inner;
    bool innerResult = true;
    loop.PostTask([&] {
        loop.PostQuit(3);
        innerResult = loop.Run(inner);
    });
    EXPECT_FALSE(loop.Run(outer));
    EXPECT_FALSE(innerResult);
    // Each loop passes the quit on, so exactly one is left for whatever loop encloses the outer one.
    Message m;
    ASSERT_TRUE(loop.Peek(m));
    EXPECT_EQ(m.id, Msg::Quit);
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_FALSE(loop.Peek(m));
}

TEST_F(MessageLoopTest, PreTranslateConsumesMessagesBeforeDispatch) {
    RecordingWindow w;
    w.received.clear();
    LoopExit exit;
    w.handle.Post(Msg::User + 1);
    w.handle.Post(Msg::User + 2);
    loop.PostTask([&] { exit.done = true; });
    loop.Run(exit, [](const Message& m) { return m.id == Msg::User + 1; });
    EXPECT_EQ(w.Ids(), std::vector<MessageId>{Msg::User + 2});
}

TEST_F(MessageLoopTest, TimersCoalesceAndStopWhenKilled) {
    RecordingWindow w;
    ASSERT_TRUE(w.handle.SetTimer(7, 20));
    ASSERT_TRUE(w.handle.SetTimer(8, 10000));
    std::this_thread::sleep_for(120ms);  // several intervals pass without the loop running
    int timers = 0;
    Message m;
    while (loop.Peek(m)) {
        timers += m.id == Msg::Timer;
        if (m.id == Msg::Timer) {
            EXPECT_EQ(m.wParam, 7u);
        }
    }
    EXPECT_EQ(timers, 1);

    // It keeps firing while the loop runs, and never after KillTimer.
    int fired = 0;
    w.handler = [&](const Message& msg, LResult&) {
        if (msg.id == Msg::Timer && ++fired == 3) {
            EXPECT_TRUE(w.handle.KillTimer(7));
            loop.PostTask([&] { loop.PostQuit(0); });
        }
        return false;
    };
    RunToQuit(loop);
    std::this_thread::sleep_for(30ms);
    Drain();
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(w.handle.KillTimer(7));
    EXPECT_TRUE(w.handle.KillTimer(8));
}

TEST_F(MessageLoopTest, TimersOfADestroyedWindowNeverFire) {
    auto w = std::make_unique<RecordingWindow>();
    const WindowHandle h = w->handle;
    h.SetTimer(1, 1);
    h.Post(Msg::User);
    std::this_thread::sleep_for(10ms);
    w.reset();  // destroys the window with a timer due and a message queued
    Message m;
    bool any = false;
    while (loop.Peek(m)) any = any || m.window == h;
    EXPECT_FALSE(any);
    EXPECT_FALSE(h.SetTimer(1, 1));
}

TEST_F(MessageLoopTest, PaintRequestsMergeIntoOnePaintAfterPostedMessages) {
    RecordingWindow w({0, 0, 200, 100});
    Drain();
    w.handle.Invalidate({10, 10, 20, 20});
    w.handle.Invalidate({30, 5, 40, 15});
    std::thread([h = w.handle] { h.Invalidate({150, 90, 400, 300}); }).join();  // clipped to the client area
    w.handle.Post(Msg::User);

    std::vector<Message> got;
    Message m;
    while (loop.Peek(m)) got.push_back(m);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].id, Msg::User);
    EXPECT_EQ(got[1].id, Msg::Paint);
    EXPECT_EQ(got[1].rect, CRect(10, 5, 200, 100));

    w.handle.InvalidateAll();
    ASSERT_TRUE(loop.Peek(m));
    EXPECT_EQ(m.rect, CRect(0, 0, 200, 100));
    EXPECT_FALSE(loop.Peek(m));
}

}  // namespace
}  // namespace Orv
