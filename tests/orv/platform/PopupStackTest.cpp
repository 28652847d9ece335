#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "orv/MessageLoop.h"
#include "orv/Popup.h"
#include "orv/Window.h"

namespace Orv {
namespace {

using OrvTest::Drain;
using OrvTest::RecordingWindow;

class PopupStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        Drain();
        owner.handle.Show(ShowCommand::Show);
    }
    void TearDown() override {
        WindowHandle::ReleaseCapture();
        Drain();
    }

    void Input(WindowHandle w, MessageId id, WParam wParam = 0, int x = 0, int y = 0) {
        Message m;
        m.window = w;
        m.id = id;
        m.wParam = wParam;
        m.lParam = MakePointParam(x, y);
        MessageLoop::Current().InjectInput(m);
        Drain();
    }

    // The owner window is made with the fixture, so video must be up before it: a test run on its own is
    // the first of its process.
    struct Video {
        Video() { OrvTest::StartHeadlessVideo(); }
    } video_;
    RecordingWindow owner;
};

TEST_F(PopupStackTest, AShownMenuJoinsTheStackWithoutTakingTheActivation) {
    RecordingWindow menu({10, 10, 60, 60}, owner.handle, WindowKind::PopupMenu);
    EXPECT_EQ(OpenPopupCount(), 0u);
    menu.handle.Show(ShowCommand::Show);
    EXPECT_EQ(TopPopup(), menu.handle);
    EXPECT_EQ(WindowHandle::GetActive(), owner.handle);
    Input(menu.handle, Msg::LButtonDown, MouseKey::Left, 5, 5);  // a press inside is the menu's own
    Input(menu.handle, Msg::LButtonUp, 0, 5, 5);
    EXPECT_EQ(menu.Count(Msg::LButtonDown), 1);
    EXPECT_EQ(menu.Count(Msg::LButtonUp), 1);
    EXPECT_EQ(WindowHandle::GetActive(), owner.handle);
    menu.handle.Show(ShowCommand::Hide);
    EXPECT_EQ(OpenPopupCount(), 0u);
}

// Each way of closing: the top popup is hidden at once and receives Close after the closing message was
// handled; what closed it reaches no other window.
TEST_F(PopupStackTest, APressOutsideEscOrTheOwnerLosingFocusClosesTheTopPopup) {
    struct Case {
        const char* name;
        MessageId id;
        WParam wParam;
        bool swallowed;  // the owner never sees the closing message
    };
    const Case cases[] = {
        {"left press outside", Msg::LButtonDown, MouseKey::Left, true},
        {"right press outside", Msg::RButtonDown, MouseKey::Right, true},
        {"double-click outside", Msg::LButtonDblClk, MouseKey::Left, true},
        {"Esc", Msg::KeyDown, Vk::Escape, true},
        {"owner loses the focus", Msg::Activate, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWindow menu({10, 10, 60, 60}, owner.handle, WindowKind::PopupMenu);
        RecordingWindow submenu({60, 10, 110, 60}, menu.handle, WindowKind::PopupMenu);
        menu.handle.Show(ShowCommand::Show);
        submenu.handle.Show(ShowCommand::Show);
        owner.received.clear();
        Input(owner.handle, c.id, c.wParam, 150, 100);
        EXPECT_FALSE(submenu.handle.IsWindow());  // Close reached it and the default procedure destroyed it
        EXPECT_TRUE(menu.handle.IsVisible()) << "only the top popup closes";
        EXPECT_EQ(TopPopup(), menu.handle);
        EXPECT_EQ(owner.Count(c.id), c.swallowed ? 0 : 1);
        // The release of the press that closed the popup is swallowed too.
        if (c.id == Msg::LButtonDown || c.id == Msg::LButtonDblClk) {
            Input(owner.handle, Msg::LButtonUp, 0, 150, 100);
            EXPECT_EQ(owner.Count(Msg::LButtonUp), 0);
            Input(owner.handle, Msg::LButtonUp, 0, 150, 100);
            EXPECT_EQ(owner.Count(Msg::LButtonUp), 1) << "only that one release";
        }
        if (c.id == Msg::RButtonDown) Input(owner.handle, Msg::RButtonUp, 0, 150, 100);
    }
    EXPECT_EQ(OpenPopupCount(), 0u);
}

TEST_F(PopupStackTest, WithNoPopupOpenInputPassesUntouched) {
    Input(owner.handle, Msg::LButtonDown, MouseKey::Left, 150, 100);
    Input(owner.handle, Msg::LButtonUp, 0, 150, 100);
    Input(owner.handle, Msg::KeyDown, Vk::Escape);
    EXPECT_EQ(owner.Count(Msg::LButtonDown), 1);
    EXPECT_EQ(owner.Count(Msg::LButtonUp), 1);
    EXPECT_EQ(owner.Count(Msg::KeyDown), 1);
}

TEST_F(PopupStackTest, AClosedPopupGetsCloseOnlyAfterTheClosingHandlerReturned) {
    RecordingWindow menu({10, 10, 60, 60}, owner.handle, WindowKind::PopupMenu);
    menu.handle.Show(ShowCommand::Show);
    bool closedInside = false;
    menu.handler = [&](const Message& m, LResult& r) {
        if (m.id != Msg::LButtonUp) return false;
        ClosePopup(menu.handle);
        closedInside = !menu.handle.IsVisible() && menu.Count(Msg::Close) == 0;
        r = 0;
        return true;
    };
    Input(menu.handle, Msg::LButtonUp, 0, 5, 5);
    EXPECT_TRUE(closedInside) << "hidden at once, Close not yet delivered";
    EXPECT_EQ(menu.Count(Msg::Close), 1);
    EXPECT_FALSE(ClosePopup(WindowHandle(0u)));
}

// Screen edges: a 100 x 80 popup in a 1000 x 700 area that starts at (0, 20) (a panel above).
TEST(PopupPlacementTest, FlipsAboveOrLeftAtTheEdgesAndStaysInside) {
    const CRect usable(0, 20, 1000, 700);
    const CPoint size(100, 80);
    struct Case {
        const char* name;
        CRect anchor;
        CRect expected;
    };
    const Case cases[] = {
        {"room below and right", {200, 100, 260, 124}, {200, 124, 300, 204}},
        {"a point anchor", {200, 100, 200, 100}, {200, 100, 300, 180}},
        {"bottom edge: above", {200, 640, 260, 664}, {200, 560, 300, 640}},
        {"right edge: left", {950, 100, 990, 124}, {890, 124, 990, 204}},
        {"bottom-right corner: both", {950, 640, 990, 664}, {890, 560, 990, 640}},
        {"point at the bottom-right", {990, 690, 990, 690}, {890, 610, 990, 690}},
        {"no room above either: pushed up", {200, 60, 260, 650}, {200, 620, 300, 700}},
        {"left of the area", {-50, 100, -40, 110}, {0, 110, 100, 190}},
        {"above the area", {200, 0, 210, 5}, {200, 20, 300, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CRect r = PlacePopup(c.anchor, size, usable);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
    // Larger than the area: its top-left corner stays visible.
    const CRect big = PlacePopup({500, 300, 500, 300}, {2000, 900}, usable);
    EXPECT_EQ(big.TopLeft(), CPoint(0, 20));
}

}  // namespace
}  // namespace Orv
