#include <gtest/gtest.h>

#include "orv/MenuWnd.h"
#include "orv/Notify.h"
#include "orv/Popup.h"
#include "orv/paint/PaintTestSupport.h"

namespace OrvPaintTest {
namespace {

constexpr unsigned kMenuMessage = 1709;

// Records what the dialog's window receives besides the controls' notifications.
class MenuOwner : public PaintDialog {
public:
    LResult OnWindowMessage(MessageId msg, WParam wParam, LParam lParam) override {
        if (msg == kMenuMessage) {
            chosen.push_back({unsigned(wParam), unsigned(lParam)});
            if (deleteOnChoice) {
                delete this;
                return 0;
            }
        }
        return PaintDialog::OnWindowMessage(msg, wParam, lParam);
    }
    std::vector<std::pair<unsigned, unsigned>> chosen;
    bool deleteOnChoice = false;
};

// A menu built as the notification-area and macro menus are: three items and a separator.
MenuWnd* OpenMenu(MDialog& owner, CPoint at = {150, 150}) {
    auto* menu = new MenuWnd(&owner);
    EXPECT_FALSE(menu->Create(owner.GetSafeHwnd(), at, kMenuMessage, 200).IsNull());
    menu->AddMenu(L"Open", 101, L"", 0, 0);
    menu->AddMenu(L"Settings", 102, L"", 0, 0);
    menu->AddSeparator(unsigned(-1), L"");
    menu->AddMenu(L"Exit", 103, L"", 0, 0);
    OrvTest::Drain();
    return menu;
}

// Row centres in the menu's client: margin 6, rows of 25, the separator 4.
constexpr CPoint kOpen(100, 6 + 12);
constexpr CPoint kSettings(100, 6 + 25 + 12);

using MenuTest = PaintTest;

TEST_F(MenuTest, ThreeItemsAndASeparatorMakeAMenu91PixelsHighAtTheGivenWidth) {
    MenuOwner owner;
    owner.Make();
    MenuWnd* menu = OpenMenu(owner);
    const CRect r = menu->GetWindowRect();
    EXPECT_EQ(r.Width(), 200);
    EXPECT_EQ(r.Height(), 6 + 3 * 25 + 4 + 6);
    EXPECT_EQ(r.TopLeft(), CPoint(150, 150));
    EXPECT_EQ(TopPopup(), menu->GetSafeHwnd());
    menu->SetItemVisible(101, 0);
    EXPECT_EQ(menu->GetWindowRect().Height(), 6 + 2 * 25 + 4 + 6);
    ClosePopup(menu->GetSafeHwnd());
    OrvTest::Drain();
    EXPECT_EQ(OpenPopupCount(), 0u);
}

TEST_F(MenuTest, ChoosingAnItemPostsItToTheOwnerAndClosesTheMenuAfterTheRelease) {
    MenuOwner owner;
    owner.Make();
    MenuWnd* menu = OpenMenu(owner);
    const WindowHandle window = menu->GetSafeHwnd();
    menu->SetItemEnable(101, 0);
    ClickIn(window, kOpen);  // disabled: nothing
    EXPECT_TRUE(owner.chosen.empty());
    ClickIn(window, kSettings);
    EXPECT_FALSE(window.IsWindow());  // the menu deleted itself (ASan watches)
    ASSERT_EQ(owner.chosen.size(), 1u);
    EXPECT_EQ(owner.chosen[0], std::make_pair(0u, 102u));
    EXPECT_EQ(OpenPopupCount(), 0u);
}

// The control under an open menu gets nothing of the press that closes it; the next press is its own.
TEST_F(MenuTest, APressOutsideClosesTheMenuAndTheControlUnderItGetsNothing) {
    MenuOwner owner;
    owner.Make();
    EventProbe* probe = owner.Add(7, {10, 10, 110, 60});
    const WindowHandle window = OpenMenu(owner)->GetSafeHwnd();
    Click(owner, {50, 30});
    EXPECT_FALSE(window.IsWindow());
    EXPECT_FALSE(probe->Saw("down"));
    EXPECT_FALSE(probe->Saw("up"));
    EXPECT_TRUE(owner.notified.empty());
    Click(owner, {50, 30});
    EXPECT_TRUE(probe->Saw("down"));
    EXPECT_TRUE(probe->Saw("up"));
}

// A menu item's notification that deletes the dialog owning the menu: the dialog's window takes the
// menu's window with it while the item's release is still being handled inside the menu.
class SyncMenu : public MenuWnd {
public:
    using MenuWnd::MenuWnd;
    LResult OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override {
        SendMessageToParent(code, unsigned(id), 0);
        return MenuWnd::OnMessage(id, code, wParam, lParam);
    }
};

TEST_F(MenuTest, ANotificationFromAMenuItemThatDeletesItsOwnerDialogIsSafe) {
    auto* owner = new MenuOwner;
    owner->Make();
    owner->onNotify = [owner](unsigned, unsigned code, WParam) {
        if (code == NOTIFY_CLICK) delete owner;
    };
    auto* menu = new SyncMenu(owner);
    const WindowHandle window = menu->Create(owner->GetSafeHwnd(), {150, 150}, kMenuMessage, 200);
    menu->AddMenu(L"Delete", 101, L"", 0, 0);
    OrvTest::Drain();
    ClickIn(window, kOpen);
    EXPECT_FALSE(window.IsWindow());
    EXPECT_EQ(OpenPopupCount(), 0u);
}

TEST_F(MenuTest, TheOwnerDeletingItselfOnThePostedChoiceTakesTheMenuAlong) {
    auto* owner = new MenuOwner;
    owner->Make();
    owner->deleteOnChoice = true;
    const WindowHandle window = OpenMenu(*owner)->GetSafeHwnd();
    ClickIn(window, kSettings);
    EXPECT_FALSE(window.IsWindow());
}

// A popup whose handler closes it: hidden at once, its window gone only after the handler returned.
class SelfClosingPopup : public MPopupWnd {
public:
    LResult OnMessage(unsigned, unsigned code, WParam, LParam) override {
        if (code != NOTIFY_CLICK) return 0;
        RequestClose();
        stillThereAfterClose = IsWindow() && !IsWindowVisible();
        return 0;
    }
    bool stillThereAfterClose = false;
};

TEST_F(MenuTest, APopupClosedFromItsOwnHandlerIsDestroyedAfterTheHandlerReturned) {
    MenuOwner owner;
    owner.Make();
    SelfClosingPopup popup;
    popup.CreatePopup(owner.GetSafeHwnd(), L"Popup", {0, 0, 120, 80});
    auto probe = std::make_unique<EventProbe>(&popup, 5, CRect(0, 0, 120, 80));
    EventProbe* raw = probe.get();
    popup.GetPaintManager().AddControl(MadeControl{std::move(probe), raw}, CONTROL_KIND_CONTROL);
    popup.ShowNextTo({200, 200, 260, 224});
    EXPECT_EQ(popup.GetWindowRect().TopLeft(), CPoint(200, 224));
    ClickIn(popup.GetSafeHwnd(), {20, 20});
    EXPECT_TRUE(popup.stillThereAfterClose);
    EXPECT_FALSE(popup.IsWindow());
    EXPECT_EQ(OpenPopupCount(), 0u);
}

}  // namespace
}  // namespace OrvPaintTest
