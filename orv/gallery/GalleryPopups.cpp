// The popups' page of the gallery: a menu (hovered, checked, disabled and separated rows), the bubble tip
// in each of its modes and the loading window. Popups are windows of their own, so each is made, painted
// into a picture on the page and taken down again; live, a click on the menu's picture opens the real
// menu there, closed again by a choice, a press outside or Esc.
#include <memory>

#include "GalleryPage.h"
#include "orv/Canvas.h"
#include "orv/LoadingWnd.h"
#include "orv/MAirBladder.h"
#include "orv/MenuWnd.h"
#include "orv/Notify.h"

namespace OrvGallery {

using namespace Orv;

namespace {

// kMenuMessage is handed to every menu this page creates. OnWindowMessage recognises it and
// reports the choice.
constexpr unsigned kMenuPicture = 801;
constexpr unsigned kMenuMessage = 1709;

// A picture of a popup as it paints itself; a click on it notifies the page.
class PopupPicture : public MControl {
public:
    // The bitmap is moved in, so the control holds the only copy of the picture.
    PopupPicture(MObject* parent, unsigned id, CRect rect, Bitmap picture)
        : MControl(parent, id, rect, 1, 1), picture_(std::move(picture)) {}
    void DrawControl(Canvas& canvas, CRect) override {
        // Draws the picture unscaled at the control's top-left corner. An empty bitmap draws
        // nothing.
        if (!picture_.IsNull()) canvas.DrawBitmap(picture_, GetRect().left, GetRect().top);
    }
    int OnControlLButtonUp(unsigned, CPoint point) override {
        // The click is reported only when the button is released inside the picture. The method
        // returns 1 in either case.
        if (GetRect().PtInRect(point)) SendMessageW(NOTIFY_CLICK, 0, 0);
        return 1;
    }

private:
    Bitmap picture_;
};

// Used for both the painted picture and the live menu, so the two show the same rows: ids 101 to
// 104, a separator before Exit, 102 checked and 103 disabled.
void FillMenu(MenuWnd& menu) {
    menu.AddMenu(L"Open profile", 101, L"", 0, 0);
    menu.AddMenu(L"Game mode", 102, L"", 0, 0);
    menu.AddMenu(L"Import macros", 103, L"", 0, 0);
    menu.AddSeparator(unsigned(-1), L"");
    menu.AddMenu(L"Exit", 104, L"", 0, 0);
    menu.SetItemCheck(102, 1);
    menu.SetItemEnable(103, 0);
}

// Each card's popup is created, rendered into a bitmap and destroyed, and the bitmap is placed as
// a PopupPicture. Only the menu picture has a fixed id and a click action.
class GalleryPopups : public GalleryPage {
public:
    using GalleryPage::GalleryPage;

    bool UsesProgramSkins() const override { return true; }

    void InitUI(CRect) override {
        Header(L"POPUP GALLERY", L"Menus, bubble tips and the loading window, each a window of its own");
        MenuCard(CRect(16, 68, 332, 400));
        BubbleCard(CRect(348, 68, 984, 400));
        LoadingCard(CRect(16, 412, 984, 624));
    }

    void PrintClickables(std::FILE* out) override {
        if (MControl* c = GetPaintManager().GetControl(kMenuPicture)) {
            const CRect r = c->GetRect();
            // The test clicks a point 20 pixels in from the picture's top-left corner.
            std::fprintf(out, "clickable %u %d %d 0\n", kMenuPicture, r.left + 20, r.top + 20);
        }
    }

    LResult OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override {
        GalleryPage::OnMessage(id, code, wParam, lParam);
        // The menu picture notifies with NOTIFY_CLICK when released on, and that opens the live
        // menu.
        if (id == kMenuPicture && code == NOTIFY_CLICK) OpenMenu();
        return 0;
    }

    LResult OnWindowMessage(MessageId msg, WParam wParam, LParam lParam) override {
        // Prints "menu <lParam>" for a menu message, then always passes the message on, so Escape
        // still reaches the base.
        if (msg == kMenuMessage && Events()) {
            std::fprintf(Events(), "menu %lu\n", static_cast<unsigned long>(lParam));
            std::fflush(Events());
        }
        return GalleryPage::OnWindowMessage(msg, wParam, lParam);
    }

private:
    void Place(unsigned id, CPoint at, Bitmap picture) {
        const CRect rect(at.x, at.y, at.x + picture.Width(), at.y + picture.Height());
        auto control = std::make_unique<PopupPicture>(this, id, rect, std::move(picture));
        MControl* raw = control.get();
        GetPaintManager().AddControl(MadeControl{std::move(control), raw}, CONTROL_KIND_CONTROL);
    }

    void MenuCard(CRect card) {
        Card(card, L"MENU", L"MenuWnd MenuItem");
        auto* menu = new MenuWnd(this);
        // The menu is created at the origin, then hidden, so it is never seen as a window of its
        // own.
        if (menu->Create(GetSafeHwnd(), {0, 0}, kMenuMessage, 240).IsNull()) {
            delete menu;
            return;
        }
        menu->ShowWindow(ShowCommand::Hide);
        FillMenu(*menu);
        // A mouse move 10 pixels in and 5 down inside row 101 makes that row paint as hovered in
        // the picture.
        if (MenuItem* hovered = menu->GetItem(101)) {
            const CRect r = hovered->GetRect();
            hovered->OnControlMouseMove(0, CPoint(r.left + 10, r.top + 5));
        }
        const CRect client = menu->GetClientRect();
        Bitmap picture(client.Width(), client.Height());
        menu->GetPaintManager().Render(picture, client);
        menu->DestroyWindow();  // deletes the menu: no handler of it is running
        const CRect inner = Inner(card);
        Place(kMenuPicture, inner.TopLeft(), std::move(picture));
    }

    void BubbleCard(CRect card) {
        Card(card, L"BUBBLE TIP", L"MAirBladder, modes 1 to 5");
        const CRect inner = Inner(card);
        const struct {
            int mode;
            const wchar_t* text;
        } bubbles[] = {
            {1, L"Mode 1: right of the button"},
            {2, L"Mode 2: to its left"},
            {3, L"Mode 3: below"},
            {4, L"Mode 4: centred above,\nseveral lines"},
            {5, L"Mode 5: beside, raised"},
        };
        int y = inner.top;
        // Each bubble gets its own id, counting up from 810.
        unsigned id = 810;
        for (const auto& b : bubbles) {
            MAirBladder bubble;
            // If one bubble cannot be created, that bubble and all the ones after it are left out.
            if (!bubble.CreateBladder(GetSafeHwnd())) return;
            bubble.SetAirBladderMsg(b.text, CPoint(400, 400), AIRBLADDER_TYPE_STAY, b.mode);
            const CRect client = bubble.GetClientRect();
            Bitmap picture(client.Width(), client.Height());
            bubble.Render(picture);
            bubble.DestroyWindow();
            // Odd modes go to the left half and even modes to the right. y advances after modes 2,
            // 4 and 5, so 1 and 2 share a row, 3 and 4 share the next, and 5 stands alone.
            const int x = b.mode % 2 ? inner.left : inner.left + inner.Width() / 2;
            Place(id++, CPoint(x, y), std::move(picture));
            if (b.mode % 2 == 0 || b.mode == 5) y += client.Height() + 16;
        }
    }

    void LoadingCard(CRect card) {
        Card(card, L"LOADING", L"LoadingWnd");
        const CRect inner = Inner(card);
        LoadingWnd loading;
        if (loading.CreateDlg(GetSafeHwnd(), CRect(0, 0, 300, 150)).IsNull()) return;
        int x = inner.left;
        for (int shot = 0; shot < 3; ++shot) {
            // The ticks add up across shots: the three pictures are taken after 2, 4 and 6 times
            // kStripTicks ticks.
            for (int tick = 0; tick < 2 * LoadingWnd::kStripTicks; ++tick) loading.Tick();
            Bitmap picture(300, 150);
            loading.Render(picture);
            // The pictures get ids 830 to 832. With Inner's left edge at 30 they sit at x 30, 346
            // and 662, each 300 wide with 16 pixels between.
            Place(830 + shot, CPoint(x, inner.top), std::move(picture));
            x += 316;
        }
        // A single loading window serves all three shots and is destroyed only after the last one.
        loading.DestroyWindow();
    }

    // Does nothing when the menu picture is missing.
    void OpenMenu() {
        MControl* picture = GetPaintManager().GetControl(kMenuPicture);
        if (!picture) return;
        auto* menu = new MenuWnd(this);
        const CRect r = picture->GetRect();
        // The menu opens 4 pixels below the picture's bottom-left corner, converted to screen
        // coordinates.
        if (menu->Create(GetSafeHwnd(), ClientToScreen(CPoint(r.left, r.bottom + 4)), kMenuMessage, 240)
                .IsNull()) {
            delete menu;
            return;
        }
        FillMenu(*menu);
    }
};

// Registers the page at static initialisation under "popups".
GALLERY_PAGE("popups", GalleryPopups);

}  // namespace

}  // namespace OrvGallery
