#include "orv/core/TimerTestSupport.h"
#include "orv/paint/PaintTestSupport.h"

namespace OrvPaintTest {
namespace {

// Two overlapping controls: `under` first, `over` later in the list, so `over` lies on top.
class RoutingTest : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        dialog.Make();
        under = dialog.Add(1, CRect(10, 10, 110, 110));
        over = dialog.Add(2, CRect(60, 60, 160, 160));
    }
    PaintManager& manager() { return dialog.GetPaintManager(); }

    PaintDialog dialog;
    EventProbe* under = nullptr;
    EventProbe* over = nullptr;
};

TEST_F(RoutingTest, TheTopMostControlUnderThePointerGetsThePressEvenFromInsideAnother) {
    Input(dialog, Msg::MouseMove, {20, 20});
    EXPECT_EQ(manager().GetHoverControl(), under);
    // Still inside `under`, but now also over the later sibling lying on it.
    Click(dialog, {70, 70});
    EXPECT_EQ(manager().GetHoverControl(), over);
    EXPECT_TRUE(over->Saw("down"));
    EXPECT_FALSE(under->Saw("down"));
    EXPECT_EQ(dialog.notified, (std::vector<std::pair<unsigned, unsigned>>{{2, NOTIFY_CLICK}}));

    // Hidden or deaf to the mouse, the upper control lets the press through to the one below.
    for (const bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "not responsive");
        dialog.notified.clear();
        hide ? over->SetVisible(0) : over->SetRresponse(0);
        Click(dialog, {75, 75});
        EXPECT_EQ(dialog.notified, (std::vector<std::pair<unsigned, unsigned>>{{1, NOTIFY_CLICK}}));
        over->SetVisible(1);
        over->SetRresponse(1);
    }
}

TEST_F(RoutingTest, APressedControlKeepsTheMouseUntilTheReleaseAndAReleaseOutsideIsNoClick) {
    Input(dialog, Msg::MouseMove, {20, 20});
    Input(dialog, Msg::LButtonDown, {20, 20}, MouseKey::Left);
    EXPECT_TRUE(manager().IsCaptured());
    EXPECT_TRUE(manager().IsMouseDown());
    EXPECT_EQ(manager().GetFocusControl(), under);
    over->events.clear();

    // Dragged across the other control and out of the window: the pressed control follows the pointer.
    Input(dialog, Msg::MouseMove, {120, 120}, MouseKey::Left);
    Input(dialog, Msg::MouseMove, {600, 30}, MouseKey::Left);
    EXPECT_EQ(manager().GetHoverControl(), under);
    EXPECT_EQ(under->last, CPoint(600, 30));
    EXPECT_TRUE(over->events.empty());

    Input(dialog, Msg::LButtonUp, {600, 30});
    EXPECT_FALSE(manager().IsCaptured());
    EXPECT_FALSE(manager().IsMouseDown());
    EXPECT_EQ(manager().GetHoverControl(), nullptr);
    EXPECT_TRUE(under->Saw("up"));
    EXPECT_TRUE(dialog.notified.empty());
}

TEST_F(RoutingTest, DisabledChildrenAreSkippedAndTheContainerTakesThePress) {
    // Children of a plain control live in window coordinates.
    auto owned = std::make_unique<EventProbe>(under, 11, CRect(15, 15, 40, 40));
    EventProbe* inner = owned.get();
    under->AddControl(MadeControl{std::move(owned), inner}, CONTROL_KIND_CONTROL);

    Click(dialog, {20, 20});
    EXPECT_TRUE(inner->Saw("down"));
    EXPECT_FALSE(under->Saw("down"));

    inner->events.clear();
    inner->SetEnabled(0);
    under->SetActiveChild(nullptr);
    Click(dialog, {20, 20});
    EXPECT_FALSE(inner->Saw("down"));
    EXPECT_TRUE(under->Saw("down"));
}

TEST_F(RoutingTest, WheelStepsAreWholeNotchesOfferedToTheHoverFirst) {
    over->takesWheel = true;
    Input(dialog, Msg::MouseMove, {70, 70});
    const CPoint screen = dialog.ClientToScreen(CPoint(70, 70));
    struct Case {
        int delta;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {60, {}},
        {-240, {"wheel-toward", "wheel-toward"}},
        {120, {"wheel-away"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        over->events.clear();
        Message m;
        m.window = dialog.GetSafeHwnd();
        m.id = Msg::MouseWheel;
        m.wParam = WParam(std::uint16_t(c.delta)) << 16;
        m.lParam = MakePointParam(screen.x, screen.y);
        MessageLoop::Current().InjectInput(m);
        OrvTest::Drain();
        EXPECT_EQ(over->events, c.seen);
    }
    // Declined by the hover control, the wheel goes to the first top-level control that takes it.
    over->takesWheel = false;
    under->takesWheel = true;
    under->events.clear();
    Message m;
    m.window = dialog.GetSafeHwnd();
    m.id = Msg::MouseWheel;
    m.wParam = WParam(std::uint16_t(-120)) << 16;
    const CPoint inUnder = dialog.ClientToScreen(CPoint(70, 70));
    m.lParam = MakePointParam(inUnder.x, inUnder.y);
    MessageLoop::Current().InjectInput(m);
    OrvTest::Drain();
    EXPECT_EQ(under->events, (std::vector<std::string>{"wheel-toward"}));
}

TEST_F(RoutingTest, KeysCarryTheModifierCode) {
    Input(dialog, Msg::MouseMove, {20, 20});
    under->takesKeys = true;
    struct Case {
        std::vector<unsigned> held;
        unsigned code;
    };
    const Case cases[] = {
        {{}, 0x00},
        {{Vk::Shift}, 0x10},
        {{Vk::Control}, 0x11},
        {{Vk::Control, Vk::Shift}, 0x11},
        {{Vk::Menu}, 0x12},
        {{Vk::Menu, Vk::Shift}, 0x12},
        {{Vk::Control, Vk::Menu}, 0x13},
        {{Vk::Control, Vk::Menu, Vk::Shift}, 0x13},
    };
    for (const Case& c : cases) {
        under->keys.clear();
        for (unsigned vk : c.held) Key(dialog, Msg::KeyDown, vk);
        Key(dialog, Msg::KeyDown, 'A');
        for (unsigned vk : c.held) Key(dialog, Msg::KeyUp, vk);
        ASSERT_FALSE(under->keys.empty());
        EXPECT_EQ(under->keys.back(), std::make_pair(unsigned('A'), c.code)) << "case " << &c - cases;
    }
    // Declined by the hover control, the key is offered to the others in list order.
    under->takesKeys = false;
    over->keys.clear();
    Key(dialog, Msg::KeyDown, 'B');
    ASSERT_EQ(over->keys.size(), 1u);
}

TEST_F(RoutingTest, LeavingTheWindowOrLosingActivationDropsTheHoverLook) {
    Input(dialog, Msg::MouseMove, {20, 20});
    under->events.clear();
    Input(dialog, Msg::MouseLeave, {});
    EXPECT_EQ(manager().GetHoverControl(), nullptr);
    EXPECT_EQ(under->last, CPoint(-1, -1));
    EXPECT_FALSE(manager().IsMouseTracked());

    // Deactivated while the button is down: the pressed control gets its release far away.
    Input(dialog, Msg::MouseMove, {20, 20});
    Input(dialog, Msg::LButtonDown, {20, 20}, MouseKey::Left);
    under->events.clear();
    dialog.GetSafeHwnd().Send(Msg::NcActivate, 0);
    EXPECT_EQ(under->events, (std::vector<std::string>{"up"}));
    EXPECT_EQ(under->last, CPoint(-1, -1));
    EXPECT_FALSE(manager().IsMouseDown());
    EXPECT_EQ(manager().GetHoverControl(), nullptr);
    EXPECT_TRUE(dialog.notified.empty());
}

TEST_F(RoutingTest, RightButtonFocusesAndReachesTheControl) {
    Input(dialog, Msg::MouseMove, {70, 70});
    Input(dialog, Msg::RButtonDown, {70, 70}, MouseKey::Right);
    Input(dialog, Msg::RButtonUp, {70, 70});
    EXPECT_EQ(over->events, (std::vector<std::string>{"move", "rdown", "rup"}));
    EXPECT_EQ(manager().GetFocusControl(), over);
}

TEST_F(RoutingTest, AControlRemovedByItsOwnNotificationIsForgottenEverywhere) {
    manager().SetMTimer(5);
    over->animating = 1;
    over->AddMTimer();
    manager().SetTimer(over, 3, 5);
    dialog.onNotify = [&](unsigned id, unsigned, WParam) {
        if (id == 2) manager().RemoveControl(over);
    };
    Click(dialog, {70, 70});
    EXPECT_EQ(manager().GetControl(2), nullptr);
    EXPECT_EQ(manager().GetHoverControl(), nullptr);
    EXPECT_EQ(manager().GetFocusControl(), nullptr);
    EXPECT_FALSE(manager().IsCaptured());
    EXPECT_FALSE(manager().IsAnimationListed(over));
    EXPECT_FALSE(manager().IsAnimationTimerRunning());
    // The next press lands on what is left, and no timer reaches the dead control (ASan would see it).
    Click(dialog, {70, 70});
    EXPECT_TRUE(under->Saw("down"));
    OrvTimerTest::PumpUntil([] { return false; }, std::chrono::milliseconds(40));
}

// A control's notification may delete its whole dialog, and with it the paint manager that routed the
// input there; nothing may touch either afterwards (ASan and UBSan see any read of the freed manager).
TEST_F(PaintTest, ADialogDeletedByTheNotificationOfItsInputIsNotTouchedAgain) {
    const CPoint at(50, 50);
    struct Case {
        const char* input;
        const char* notifyOn;  // empty: the completed click's own notification
        std::function<void(PaintDialog&)> send;
    };
    auto wheel = [at](PaintDialog& d) {
        const CPoint screen = d.ClientToScreen(at);
        Message m;
        m.window = d.GetSafeHwnd();
        m.id = Msg::MouseWheel;
        m.wParam = WParam(std::uint16_t(-240)) << 16;  // two notches: the loop goes on after the first
        m.lParam = MakePointParam(screen.x, screen.y);
        MessageLoop::Current().InjectInput(m);
        OrvTest::Drain();
    };
    const Case cases[] = {
        {"move", "move", [at](PaintDialog& d) { Input(d, Msg::MouseMove, at); }},
        {"press", "down", [at](PaintDialog& d) { Input(d, Msg::LButtonDown, at, MouseKey::Left); }},
        {"click", "", [at](PaintDialog& d) { Click(d, at); }},
        {"double-click", "down", [at](PaintDialog& d) { Input(d, Msg::LButtonDblClk, at, MouseKey::Left); }},
        {"right press", "rdown", [at](PaintDialog& d) { Input(d, Msg::RButtonDown, at, MouseKey::Right); }},
        {"focus lost to a press elsewhere", "blur",
         [at](PaintDialog& d) {
             Click(d, at);
             Input(d, Msg::MouseMove, {300, 300});
             Input(d, Msg::LButtonDown, {300, 300}, MouseKey::Left);
         }},
        {"wheel", "wheel-toward", wheel},
        {"key", "key", [](PaintDialog& d) { Key(d, Msg::KeyDown, 'A'); }},
        {"window message", "timer", [](PaintDialog& d) { d.GetSafeHwnd().Send(Msg::Timer, 4321, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        auto dialog = std::make_unique<PaintDialog>();
        dialog->Make();
        // A sibling under the same point and one elsewhere, so every loop has more controls to offer.
        EventProbe* probe = dialog->Add(1, CRect(10, 10, 110, 110));
        dialog->Add(2, CRect(10, 10, 110, 110))->SetRresponse(0);
        dialog->Add(3, CRect(250, 250, 350, 350));
        probe->takesWheel = true;
        probe->notifyOn = c.notifyOn;
        const unsigned deleting = *c.notifyOn ? NOTIFY_SELECT : NOTIFY_CLICK;
        int deletions = 0;
        dialog->onNotify = [&](unsigned id, unsigned code, WParam) {
            if (id != 1 || code != deleting) return;
            ++deletions;
            dialog.reset();
        };
        if (std::string(c.notifyOn) != "move") Input(*dialog, Msg::MouseMove, at);
        c.send(*dialog);
        EXPECT_EQ(dialog, nullptr);
        EXPECT_EQ(deletions, 1);
        OrvTest::Drain();
    }
}

}  // namespace
}  // namespace OrvPaintTest
