/*
 * Tests Manager::PreTranslateMessage as an Alt+F4 filter that tracks held keys across calls in
 * shared state and returns true, meaning drop, only for a Close that arrives while both Alt and F4
 * are held. Any release or a deactivation clears that state, and messages other than Close always
 * pass. A second test runs Manager::MessageLoop with a real headless dialog: the Close after
 * Alt+F4 is dropped, the later plain Close destroys the window, and the loop returns the code
 * given to PostQuit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "orv/MDialog.h"
#include "orv/Manager.h"
#include "orv/MessageLoop.h"
#include "orv/platform/PlatformTestSupport.h"

namespace Orv {
namespace {

// Derived from F1 on the assumption, as with Windows virtual-key codes, that F1 through F4 are
// consecutive.
constexpr unsigned kF4 = Vk::F1 + 3;

// Only id and wParam are set; the window and other fields keep their defaults, which is enough for
// the filter.
Message Make(MessageId id, WParam wParam = 0) {
    Message m;
    m.id = id;
    m.wParam = wParam;
    return m;
}

TEST(ManagerLoopTest, AltF4FilterDropsOnlyTheClose) {
    const Message altDown = Make(Msg::SysKeyDown, Vk::Menu), altUp = Make(Msg::KeyUp, Vk::Menu);
    const Message f4Down = Make(Msg::SysKeyDown, kF4), f4Up = Make(Msg::SysKeyUp, kF4);
    const Message close = Make(Msg::Close), move = Make(Msg::MouseMove), timer = Make(Msg::Timer, 1);
    // An Activate with wParam 0 is a deactivation, which the cases use to clear any held-key
    // state.
    const Message deactivate = Make(Msg::Activate, 0);
    struct Case {
        const char* name;
        std::vector<Message> before;
        Message last;
        bool dropped;
    };
    const Case cases[] = {
        {"Alt+F4 then Close", {altDown, f4Down}, close, true},
        {"left Alt key code", {Make(Msg::SysKeyDown, Vk::LMenu), f4Down}, close, true},
        {"mouse while held", {altDown, f4Down}, move, false},
        {"timer while held", {altDown, f4Down}, timer, false},
        {"the F4 key itself", {altDown}, f4Down, false},
        {"F4 released", {altDown, f4Down, f4Up}, close, false},
        {"Alt released", {altDown, f4Down, altUp}, close, false},
        {"F4 without Alt", {Make(Msg::KeyDown, kF4)}, close, false},
        {"Alt alone", {altDown}, close, false},
        {"deactivated in between", {altDown, f4Down, deactivate}, close, false},
    };
    // The filter keeps its state between calls, so each case is first reset. Every message leading
    // up to the last must pass, and only the last one's result is compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Manager::PreTranslateMessage(deactivate);  // start from no keys held
        for (const Message& m : c.before) EXPECT_FALSE(Manager::PreTranslateMessage(m));
        EXPECT_EQ(Manager::PreTranslateMessage(c.last), c.dropped);
    }
    // Leaves the shared key state cleared for whatever runs next.
    Manager::PreTranslateMessage(deactivate);
}

TEST(ManagerLoopTest, MessageLoopRunsUntilQuitAndIgnoresAltF4Close) {
    OrvTest::StartHeadlessVideo();
    OrvTest::Drain();
    MDialog dialog;
    const WindowHandle window = dialog.Create({}, L"loop", 0x96000000, 0, CRect(0, 0, 200, 100));
    ASSERT_TRUE(window.IsWindow());
    MessageLoop& loop = MessageLoop::Current();
    auto input = [&](MessageId id, WParam wParam) {
        Message m = Make(id, wParam);
        m.window = window;
        loop.InjectInput(m);
    };
    bool aliveAfterAltF4 = false;
    input(Msg::SysKeyDown, Vk::Menu);
    input(Msg::SysKeyDown, kF4);
    input(Msg::Close, 0);
    // Queued between the first Close and the key releases, so it samples whether the window
    // survived the filtered Close.
    loop.PostTask([&] { aliveAfterAltF4 = window.IsWindow(); });
    input(Msg::SysKeyUp, kF4);
    input(Msg::KeyUp, Vk::Menu);
    // Both keys are up by now, so this Close passes the filter and destroys the dialog.
    input(Msg::Close, 0);
    loop.PostQuit(7);
    EXPECT_EQ(Manager::MessageLoop(), 7);
    EXPECT_TRUE(aliveAfterAltF4);
    EXPECT_FALSE(window.IsWindow());
}

}  // namespace
}  // namespace Orv
