/*
 * Tests MDialog on a headless display through ProbeDialog. ProbeDialog is a subclass that records
 * its virtual handlers in the order they run, the notifications reaching OnMessage and its
 * destructions, and runs a test's action from its own timer. RunModalWith arms timer 1 and enters
 * ShowModal. On the first tick it kills that timer and runs the action, so each action runs once,
 * inside a live modal loop. The tests cover creation and styles, handler order, centring, modal
 * results, nested modals, closing owners, pending work after destruction, shadow ranges and
 * dragging.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "orv/Display.h"
#include "orv/MDialog.h"
#include "orv/Manager.h"
#include "orv/MessageLoop.h"
#include "orv/platform/PlatformTestSupport.h"

namespace Orv {
namespace {

using OrvTest::Drain;

constexpr std::uint32_t kDialogStyle = 0x96000000;  // popup, visible, clipping: how the program makes them
// Make uses this by default, so dialogs stay hidden unless a test shows them.
constexpr std::uint32_t kHiddenStyle = kDialogStyle & ~WindowStyle::Visible;

// Records the handlers whose order the program relies on, and lets a test act from inside a timer.
class ProbeDialog : public MDialog {
public:
    // Counts destructions across all instances; tests reset it to 0 first.
    ~ProbeDialog() override { ++destroyed; }

    int OnCreate() override {
        return Note("OnCreate", [&] { return MDialog::OnCreate(); });
    }
    int OnInitDialog() override {
        return Note("OnInitDialog", [&] { return MDialog::OnInitDialog(); });
    }
    void InitUI(CRect) override { calls.push_back("InitUI"); }
    int OnSize(unsigned type, int cx, int cy) override {
        return Note("OnSize", [&] { return MDialog::OnSize(type, cx, cy); });
    }
    void UISize(CRect) override { calls.push_back("UISize"); }
    LResult OnUserCloseWindow(WParam w, LParam l) override {
        return Note("OnUserCloseWindow", [&] { return MDialog::OnUserCloseWindow(w, l); });
    }
    int OnClose() override {
        return Note("OnClose", [&] { return MDialog::OnClose(); });
    }
    int OnDestroy() override {
        return Note("OnDestroy", [&] { return MDialog::OnDestroy(); });
    }
    int PostNcDestroy() override {
        return Note("PostNcDestroy", [&] { return MDialog::PostNcDestroy(); });
    }
    LResult OnMessage(unsigned id, unsigned code, WParam, LParam) override {
        notified.push_back({id, code});
        return 0;
    }
    void OnTimer(unsigned id) override {
        // The action may delete this object, so nothing is touched after it.
        if (!onTimer) return;
        // Copied first because deleting this object destroys onTimer while it would still be
        // running.
        const std::function<void(unsigned)> act = onTimer;
        act(id);
    }

    WindowHandle Make(WindowHandle parent = {}, CRect rect = {0, 0, 430, 230},
                      std::uint32_t style = kHiddenStyle) {
        return Create(parent, L"Probe", style, WindowExStyle::ToolWindow, rect);
    }

    std::vector<std::string> calls;
    std::vector<std::pair<unsigned, unsigned>> notified;
    std::function<void(unsigned)> onTimer;
    static inline int destroyed = 0;

private:
    // Recorded before the base runs, so handlers the base calls come after their caller.
    template <class Base>
    int Note(const char* name, Base base) {
        calls.push_back(name);
        return int(base());
    }
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrvTest::StartHeadlessVideo();
        Drain();
    }
    void TearDown() override { Drain(); }

    // Runs the dialog modally; `act` runs from its first timer tick, inside the modal loop.
    static unsigned RunModalWith(ProbeDialog& dialog, std::function<void(ProbeDialog&)> act) {
        dialog.onTimer = [&dialog, act](unsigned) {
            // Killed before acting, so the action runs once even though the modal loop keeps
            // dispatching.
            dialog.KillTimer(1);
            act(dialog);
        };
        dialog.SetTimer(1, 1);
        return dialog.ShowModal();
    }
};

TEST_F(DialogTest, CreateAppliesStyleRegistersAndIsIdempotent) {
    ProbeDialog dialog;
    // With no window yet, ShowModal returns at once, and the text length reads -1.
    EXPECT_EQ(dialog.ShowModal(), kModalNoWindow);  // no window yet
    EXPECT_EQ(dialog.GetWindowTextLengthW(), -1);

    const WindowHandle window = dialog.Make({}, {0, 0, 430, 230}, kDialogStyle);
    ASSERT_TRUE(window.IsWindow());
    EXPECT_EQ(dialog.GetSafeHwnd(), window);
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_TRUE(Manager::HasWnd(&dialog));
    EXPECT_EQ(dialog.GetClientRect(), CRect(0, 0, 430, 230));
    // No native caption or sizing border; the clipping bits and bit 3 added.
    EXPECT_EQ(dialog.GetStyle(), (kDialogStyle & 0xFF3BFFFF) | 0x06000008u);
    EXPECT_EQ(dialog.GetExStyle(), WindowExStyle::ToolWindow);
    EXPECT_EQ(dialog.IsClass(L"MDialog"), 1);
    EXPECT_EQ(dialog.IsClass(L"MDialo"), 0);
    EXPECT_EQ(dialog.IsClass(nullptr), 0);

    // A second Create, even with different arguments, returns the existing window and does not
    // initialise again.
    EXPECT_EQ(dialog.Create(WindowHandle(), L"again", 0, 0, CRect(0, 0, 10, 10)), window);
    EXPECT_EQ(std::count(dialog.calls.begin(), dialog.calls.end(), "OnInitDialog"), 1);

    EXPECT_TRUE(dialog.SetProp(L"Control", 42));
    EXPECT_EQ(dialog.GetProp(L"Control"), 42);
    EXPECT_EQ(dialog.RemoveProp(L"Control"), 42);
    EXPECT_EQ(dialog.GetProp(L"Control"), 0);

    // Destroying the window unregisters it from Manager and makes property calls fail, but the
    // object stays usable.
    dialog.DestroyWindow();
    EXPECT_TRUE(dialog.GetSafeHwnd().IsNull());
    EXPECT_FALSE(Manager::HasWnd(&dialog));
    EXPECT_FALSE(dialog.SetProp(L"Control", 1));
    // The object outlives its window and can make a new one.
    EXPECT_TRUE(dialog.Make().IsWindow());
}

TEST_F(DialogTest, VirtualOperationOrderOverALifeCycle) {
    ProbeDialog dialog;
    dialog.Make();
    // Resizes to 400 x 200 (410 - 10 by 210 - 10), which is the size the caption rect reports
    // after the run.
    dialog.MoveWindow(CRect(10, 10, 410, 210));
    // DoOK from the first tick closes the dialog, so the closing handlers follow the creation
    // ones.
    EXPECT_EQ(RunModalWith(dialog, [](ProbeDialog& d) { d.DoOK(); }), DialogResult::Ok);
    EXPECT_EQ(dialog.calls,
              (std::vector<std::string>{"OnCreate", "OnInitDialog", "InitUI", "OnSize", "UISize",
                                        "OnUserCloseWindow", "OnClose", "OnDestroy", "PostNcDestroy"}));
    EXPECT_EQ(dialog.GetCaptionRect(), CRect(0, 0, 400, 200));  // OnSize makes the whole client the caption
    // Notifications from controls reach OnMessage through the object side.
    MObject& object = dialog;
    // A control notification with id 12 and code 3 enters through MObject and comes out in
    // OnMessage.
    object.OnBaseMessage(12, 3, 0, 0);
    EXPECT_EQ(dialog.notified, (std::vector<std::pair<unsigned, unsigned>>{{12, 3}}));
}

TEST_F(DialogTest, CenterWindowOnReferenceOrScreenWithinTheScreen) {
    ScreenInfo screen;
    ASSERT_TRUE(QueryPrimaryScreen(screen));
    const int W = screen.width, H = screen.height;
    struct Case {
        const char* name;
        CRect reference;  // empty: no reference window
        bool referenceShown;
        CPoint expected;  // top-left of the 430 x 230 dialog
    };
    // The reference spans 100..500 by 100..400. Its centre (300, 250) minus half the dialog (215,
    // 115) gives (85, 135). A hidden reference falls back to the screen. Results past an edge are
    // pulled back so the dialog ends at W or H, or starts at 0.
    const Case cases[] = {
        {"screen", {}, false, {W / 2 - 215, H / 2 - 115}},
        {"reference", {100, 100, 500, 400}, true, {85, 135}},
        {"hidden reference: screen", {100, 100, 500, 400}, false, {W / 2 - 215, H / 2 - 115}},
        {"off the bottom right", {W - 50, H - 50, W + 150, H + 150}, true, {W - 430, H - 230}},
        {"off the top left", {-300, -300, -100, -100}, true, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeDialog reference, dialog;
        if (!c.reference.IsRectEmpty()) {
            reference.Make({}, c.reference);
            reference.MoveWindow(c.reference);
            if (c.referenceShown) reference.ShowWindow(ShowCommand::ShowNoActivate);
        }
        dialog.Make();
        dialog.CenterWindow(c.reference.IsRectEmpty() ? nullptr : &reference);
        EXPECT_EQ(dialog.GetWindowRect().TopLeft(), c.expected);
    }
}

TEST_F(DialogTest, ModalResultComesFromTheCloseThatEndedTheLoop) {
    struct Case {
        const char* name;
        std::function<void(ProbeDialog&)> act;
        unsigned expected;
    };
    // A close request carries the result in its wParam, as the posted CloseRequest with 6 shows.
    // DoClose gives the same 2 as DoCancel. A sent Close or a destroy ends the loop with 0. Every
    // case also leaves the window destroyed.
    const Case cases[] = {
        {"DoOK", [](ProbeDialog& d) { d.DoOK(); }, 1},
        {"DoCancel", [](ProbeDialog& d) { d.DoCancel(); }, 2},
        {"DoClose", [](ProbeDialog& d) { d.DoClose(); }, 2},
        {"DoYes", [](ProbeDialog& d) { d.DoYes(); }, 6},
        {"DoNo", [](ProbeDialog& d) { d.DoNo(); }, 7},
        {"close request posted directly", [](ProbeDialog& d) { d.PostMessageW(Msg::CloseRequest, 6); }, 6},
        {"Close sent, not posted", [](ProbeDialog& d) { d.SendMessageW(Msg::Close, 1); }, 0},
        {"window destroyed from the timer", [](ProbeDialog& d) { d.DestroyWindow(); }, 0},
        {"DoOK from another thread", [](ProbeDialog& d) { std::thread([&d] { d.DoOK(); }).join(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeDialog dialog;
        dialog.Make();
        // In the threaded case, the join holds the loop's thread. DoOK on the other thread
        // therefore returns without the loop running, and its result is picked up afterwards.
        EXPECT_EQ(RunModalWith(dialog, c.act), c.expected);
        EXPECT_FALSE(dialog.IsWindow());
    }
}

TEST_F(DialogTest, QuitEndsTheModalLoopAndReachesTheEnclosingLoop) {
    ProbeDialog dialog;
    dialog.Make();
    // PostQuit(3) from inside the modal loop makes ShowModal return 0.
    EXPECT_EQ(RunModalWith(dialog, [](ProbeDialog&) { MessageLoop::Current().PostQuit(3); }), 0u);
    EXPECT_TRUE(dialog.IsWindow());  // a Quit ends the loop, not the window
    Message m;
    // The quit is passed on to the enclosing loop: Get returns false and carries the exit code 3.
    ASSERT_FALSE(MessageLoop::Current().Get(m));
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(DialogTest, NestedModalDialogDisablesItsOwnerUntilItEnds) {
    ProbeDialog owner;
    owner.Make();
    bool ownerEnabledInside = true, ownerEnabledAfter = false;
    unsigned innerResult = 0;
    const unsigned outerResult = RunModalWith(owner, [&](ProbeDialog& o) {
        ProbeDialog inner;
        inner.Make(o.GetSafeHwnd());
        innerResult = RunModalWith(inner, [&](ProbeDialog& i) {
            // Read inside the inner loop, where the owner must be disabled. It is enabled again
            // once the inner ShowModal returns.
            ownerEnabledInside = o.IsWindowEnabled();
            i.DoYes();
        });
        ownerEnabledAfter = o.IsWindowEnabled();
        o.DoCancel();
    });
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(ownerEnabledAfter);
    EXPECT_EQ(innerResult, 6u);
    EXPECT_EQ(outerResult, 2u);
}

TEST_F(DialogTest, OwnerClosedWhileItsModalChildRunsEndsBothLoops) {
    ProbeDialog owner;
    owner.Make();
    // Starts at 99 so the test sees ShowModal really returned 0.
    unsigned innerResult = 99;
    const unsigned outerResult = RunModalWith(owner, [&](ProbeDialog& o) {
        ProbeDialog inner;
        inner.Make(o.GetSafeHwnd());
        // The owner's close arrives in the child's loop; destroying the owner destroys the child first.
        innerResult = RunModalWith(inner, [&](ProbeDialog&) { o.DoOK(); });
    });
    EXPECT_EQ(innerResult, 0u);
    // The outer result comes from the owner's DoOK (1), even though that close was handled inside
    // the child's loop.
    EXPECT_EQ(outerResult, 1u);
    EXPECT_FALSE(owner.IsWindow());
}

TEST_F(DialogTest, DestroyedDialogNeverSeesItsPendingTimersAndMessages) {
    // Everything that can still be queued for a window when its object goes away.
    ProbeDialog::destroyed = 0;
    auto dialog = std::make_unique<ProbeDialog>();
    const WindowHandle window = dialog->Make();
    dialog->onTimer = [](unsigned) { ADD_FAILURE() << "timer reached a destroyed dialog"; };
    // A 1 ms timer, a posted user message, a close request and an invalidation are all still
    // pending when the object is destroyed.
    dialog->SetTimer(7, 1);
    dialog->PostMessageW(Msg::User + 5);
    dialog->DoOK();
    dialog->InvalidateRect(CRect(0, 0, 10, 10));
    dialog.reset();
    EXPECT_EQ(ProbeDialog::destroyed, 1);
    EXPECT_FALSE(window.IsWindow());
    // Lets the timer come due before Drain dispatches whatever is left. A delivery to the dead
    // dialog would trip ADD_FAILURE.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Drain();
}

TEST_F(DialogTest, DialogDeletedByItsOwnTimerDuringItsModalLoop) {
    ProbeDialog::destroyed = 0;
    auto dialog = std::make_unique<ProbeDialog>();
    dialog->Make();
    dialog->PostMessageW(Msg::User + 5);  // still queued when the object goes
    ProbeDialog* raw = dialog.get();
    // The action deletes the dialog from its own timer, and OnTimer's local copy keeps the action
    // alive through the deletion. ShowModal returns 0 because no close request ended the loop.
    const unsigned result = RunModalWith(*raw, [&dialog](ProbeDialog&) { dialog.reset(); });
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(ProbeDialog::destroyed, 1);
}

TEST_F(DialogTest, ShadowParametersOutsideTheirRangesAreRejected) {
    ProbeDialog dialog;
    struct Case {
        const char* name;
        std::function<int(MDialog&)> set;
        int expected;
    };
    // Size and sharpness accept 35 but not 36, size also rejects -36, darkness goes up to 255, and
    // each position offset must lie within -35..35.
    const Case cases[] = {
        {"size 36", [](MDialog& d) { return d.SetSize(36); }, 0},
        {"size -36", [](MDialog& d) { return d.SetSize(-36); }, 0},
        {"size 35", [](MDialog& d) { return d.SetSize(35); }, 1},
        {"sharpness 36", [](MDialog& d) { return d.SetSharpness(36); }, 0},
        {"darkness 256", [](MDialog& d) { return d.SetDarkness(256); }, 0},
        {"darkness 255", [](MDialog& d) { return d.SetDarkness(255); }, 1},
        {"position (0, -36)", [](MDialog& d) { return d.SetPosition(0, -36); }, 0},
        {"position (-35, 35)", [](MDialog& d) { return d.SetPosition(-35, 35); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.set(dialog), c.expected);
    }
    // The getters hold the last accepted values, so the rejected calls left the stored shadow
    // unchanged.
    EXPECT_EQ(dialog.GetShadow().size, 35);
    EXPECT_EQ(dialog.GetShadow().darkness, 255u);
    EXPECT_EQ(dialog.GetShadow().offsetX, -35);
    EXPECT_EQ(dialog.GetShadow().offsetY, 35);
    // No compositor is used yet: shadows and per-pixel alpha report that they are not available.
    EXPECT_EQ(dialog.CreateShadow(1, false), 0);
    dialog.SetLayeredWindow(1);
    EXPECT_FALSE(dialog.IsLayeredWindow());
}

TEST_F(DialogTest, PressOnAFreeSpotDragsTheWindowUnlessDraggingIsOff) {
    for (const bool dragEnabled : {true, false}) {
        SCOPED_TRACE(dragEnabled ? "drag on" : "drag off");
        ProbeDialog dialog;
        dialog.Make();
        dialog.MoveWindow(CRect(100, 100, 500, 300));
        dialog.ShowWindow(ShowCommand::Show);
        dialog.EnableWndDrag(dragEnabled);
        // Each injected message is drained before the next, so the press, move and release are
        // handled in order.
        auto input = [&](MessageId id, int x, int y, WParam keys) {
            Message m;
            m.window = dialog.GetSafeHwnd();
            m.id = id;
            m.wParam = keys;
            m.lParam = MakePointParam(x, y);
            MessageLoop::Current().InjectInput(m);
            Drain();
        };
        input(Msg::LButtonDown, 10, 10, MouseKey::Left);
        input(Msg::MouseMove, 30, 25, MouseKey::Left);
        input(Msg::LButtonUp, 30, 25, 0);
        // The press at client (10, 10) and the move to (30, 25) shift the window by (20, 15), from
        // (100, 100) to (120, 115).
        EXPECT_EQ(dialog.GetWindowRect().TopLeft(), dragEnabled ? CPoint(120, 115) : CPoint(100, 100));
    }
}

}  // namespace
}  // namespace Orv
