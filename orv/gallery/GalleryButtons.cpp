// The buttons' page of the gallery: every member of the button family in its states (normal, hover,
// pressed, disabled, checked), on the program's own skin images. Hover and press are shown by giving the
// buttons the same input the window would.
#include <cstdint>

#include "GalleryPage.h"
#include "orv/CheckButton.h"
#include "orv/ColorButton.h"
#include "orv/ImageButton.h"
#include "orv/MButton.h"
#include "orv/MText.h"
#include "orv/Manager.h"
#include "orv/StatusButtons.h"
#include "orv/SwitchButton.h"
#include "orv/TextButton.h"

namespace OrvGallery {

using namespace Orv;

namespace {

// The text and caption colours shared by every card on this page.
constexpr Argb kText = 0xFFE8EAF0;
constexpr Argb kCaption = 0xFF8A90A0;
constexpr int kFontSize = 13;

// The states Show can put a button in; Normal leaves the button untouched.
enum class Look { Normal, Hover, Pressed, Disabled, Focused };

// Lays out four cards of buttons. Each control is made through a factory, styled, and then driven
// into a state by Show.
class GalleryButtons : public GalleryPage {
public:
    using GalleryPage::GalleryPage;

    // Returns true so the page is built on the program's skin images, which every SetImage name
    // below refers to.
    bool UsesProgramSkins() const override { return true; }

    // A 2 × 2 grid of cards: columns from 16 to 492 and 508 to 984, rows from 68 to 346 and 358 to
    // 624, with 16-pixel gutters.
    void InitUI(CRect) override {
        Header(L"BUTTON GALLERY",
               L"Push, toggle, check, radio, image, switch, colour and countdown buttons in their states");
        PushButtons(CRect(16, 68, 492, 346));
        CheckButtons(CRect(508, 68, 984, 346));
        ImageButtons(CRect(16, 358, 492, 624));
        SwitchesAndColours(CRect(508, 358, 984, 624));
    }

private:
    // The panel-only members, built as a panel's factory would and owned by this page.
    template <class T>
    T* MakePanelOnly(const wchar_t* cls, CRect rect, const wchar_t* text = L"") {
        // Goes through the registry with FactoryScope::Panel, the scope where these classes are
        // made, and uses the page's next id.
        MadeControl made =
            ControlRegistry::Make(FactoryScope::Panel, cls, ControlArgs{this, NextId(), rect, text, 1, 1});
        // A control of another type is refused; nothing is added, and the made control is not
        // kept.
        T* raw = dynamic_cast<T*>(made.control);
        if (!raw) return nullptr;
        // The paint manager takes ownership. If AddControl fails, nullptr is returned, so callers
        // only style controls that are on the page.
        return GetPaintManager().AddControl(std::move(made), CONTROL_KIND_CONTROL) ? raw : nullptr;
    }

    template <class T>
    T* Made(const wchar_t* cls, CRect rect, const wchar_t* text = L"") {
        // Null both when Make fails and when the control is of another class, since dynamic_cast
        // of a null pointer is null.
        return dynamic_cast<T*>(Make(cls, rect, text));
    }

    static void Font(MControlFont* c, Argb colour = kText) {
        // Accepts null, so callers can pass the result of Made or MakePanelOnly without checking
        // it first.
        if (!c) return;
        c->SetFont(Manager::GetFontName().c_str(), kFontSize, 0);
        c->SetTextColor(colour);
    }

    // Puts a button into a look through the input the window would give it.
    static void Show(MControl* c, Look look) {
        if (!c) return;
        const CRect r = c->GetRect();
        // The centre of the control's rectangle, so hover and press land inside the button
        // whatever its size.
        const CPoint centre(r.left + r.Width() / 2, r.top + r.Height() / 2);
        switch (look) {
            case Look::Normal:
                break;
            case Look::Hover:
                c->OnControlMouseMove(0, centre);
                break;
            case Look::Pressed:
                // The move comes first, as a real pointer would do. No button-up follows, so the
                // button stays pressed.
                c->OnControlMouseMove(0, centre);
                c->OnControlLButtonDown(0, centre);
                break;
            case Look::Disabled:
                c->SetEnabled(0);
                break;
            case Look::Focused:
                // As after Tab: the focus shown by the keyboard.
                if (ControlHost* host = c->GetManager()) {
                    // Focus is made visible before the control takes it. Without a host, the
                    // Focused look does nothing.
                    host->SetFocusVisible(true);
                    host->SetFocusControl(c);
                }
                break;
        }
    }

    void PushButtons(CRect card) {
        Card(card, L"PUSH", L"MButton MButton2 MButton3 UpgradeButton DownloadButton CTimerButton");
        const CRect in = Inner(card);
        const Look looks[] = {Look::Normal, Look::Hover, Look::Pressed, Look::Disabled, Look::Focused};
        const wchar_t* names[] = {L"Normal", L"Hover", L"Pressed", L"Disabled", L"Tab focus"};
        // Five columns, one per look, at a 90-pixel pitch; each button is 82 pixels wide.
        for (int i = 0; i < 5; ++i) {
            const int x = in.left + i * 90;
            Caption(CRect(x, in.top, x + 82, in.top + 16), names[i]);
            auto* b = Made<MButton>(L"MButton", CRect(x, in.top + 20, x + 82, in.top + 52), L"Apply");
            if (!b) continue;
            b->SetImage(L"img_button.png", 4);
            Font(b);
            Show(b, looks[i]);
        }
        // Each further row sits 66 pixels below the previous one: a 16-pixel caption, then a
        // 32-pixel button.
        int y = in.top + 66;
        Caption(CRect(in.left, y, in.left + 212, y + 16), L"MButton2: one of a group checked");
        Caption(CRect(in.left + 224, y, in.left + 336, y + 16), L"MButton3: on");
        Caption(CRect(in.left + 336, y, in.right, y + 16), L"Upgrade waiting");
        for (int i = 0; i < 2; ++i) {
            const int x = in.left + i * 112;
            if (auto* b = MakePanelOnly<MButton2>(L"MButton2", CRect(x, y + 20, x + 100, y + 52))) {
                b->SetImage(L"img_button2.png", 4);
                b->SetTitle(i == 0 ? L"Left" : L"Right");
                Font(b);
                // Only the left button of the pair is checked.
                if (i == 0) b->SetCheck(1);
            }
        }
        if (auto* b =
                MakePanelOnly<MButton3>(L"MButton3", CRect(in.left + 224, y + 20, in.left + 324, y + 52))) {
            b->SetImage(L"img_button2.png", 4);
            b->SetTitle(L"Turbo");
            Font(b);
            // White text while checked; SetCheck follows, so the button is drawn checked.
            b->SetCheckedTextColor(0xFFFFFFFF);
            b->SetCheck(1);
        }
        if (auto* b = MakePanelOnly<UpgradeButton>(
                L"UpgradeButton", CRect(in.left + 336, y + 20, in.right - 4, y + 52), L"Update")) {
            b->SetImage(L"img_button.png", 4);
            Font(b);
            // Status 1 is the state the caption calls "Upgrade waiting".
            b->SetUpgradeStatus(1);
        }
        y += 66;
        Caption(CRect(in.left, y, in.left + 212, y + 16), L"Download: ready, then at 50 %");
        Caption(CRect(in.left + 224, y, in.right, y + 16), L"Countdown, 3 s after it started");
        for (int i = 0; i < 2; ++i) {
            const int x = in.left + i * 112;
            if (auto* b = MakePanelOnly<DownloadButton>(L"DownloadButton", CRect(x, y + 20, x + 100, y + 52),
                                                        L"Download")) {
                // Both buttons get the download image first. The ready one (i == 0) then replaces
                // it with the plain button image, and the other stays on it at 50.
                b->SetImage(L"img_download.png", 2);
                Font(b);
                if (i == 1)
                    b->SetDownloadProcess(50);
                else
                    b->SetImage(L"img_button.png", 4);
            }
        }
        if (auto* t = Made<CTimerButton>(L"CTimerButton", CRect(in.left + 224, y + 20, in.right - 4, y + 52),
                                         L"Restore defaults")) {
            t->SetImage(L"img_button.png", 4);
            Font(t);
            // A still picture needs a still clock; the live page counts down for real.
            if (!Live()) t->SetTickSource([this] { return clock_; });
            t->SetRun(1);
            clock_ = 3000;
        }
        Label(CRect(in.left, y + 64, in.right, in.bottom),
              L"Tab shows the focus ring; Space and Enter press the focused button", 11, 0, kCaption,
              DT_LEFT);
    }

    void CheckButtons(CRect card) {
        Card(card, L"CHECKS", L"CCheckButton CRadioButton TextCheckButton CSelectButton");
        const CRect in = Inner(card);
        // Three columns with two 16-pixel gutters: for an inner width of 476, col = (476 - 32) / 3
        // = 148.
        const int col = (in.Width() - 32) / 3;
        struct Row {
            const wchar_t* text;
            int check;
            Look look;
        };
        const Row checks[] = {{L"Off", 0, Look::Normal},
                              {L"On", 1, Look::Normal},
                              {L"Hover", 0, Look::Hover},
                              {L"Pressed, on", 1, Look::Pressed},
                              {L"Disabled, on", 1, Look::Disabled}};
        Caption(CRect(in.left, in.top, in.left + col, in.top + 16), L"Check boxes");
        for (int i = 0; i < 5; ++i) {
            // Rows at a 28-pixel pitch below the 22-pixel caption space; five rows end at top +
            // 162.
            const int y = in.top + 22 + i * 28;
            auto* c =
                Made<CCheckButton>(L"CCheckButton", CRect(in.left, y, in.left + col, y + 22), checks[i].text);
            if (!c) continue;
            c->SetImage(L"btn_checkbox.png", 8);
            Font(c, 0xFFB4B8C2);
            // The check state is set before Show, so hover, press and disable apply to the checked
            // button as the row names it.
            c->SetCheck(checks[i].check);
            Show(c, checks[i].look);
        }
        const int x2 = in.left + col + 16;
        Caption(CRect(x2, in.top, x2 + col, in.top + 16), L"Radio group \"A\"");
        // All five radios share group "A", and only the 800 DPI one is checked.
        const Row radios[] = {{L"400 DPI", 0, Look::Normal},
                              {L"800 DPI", 1, Look::Normal},
                              {L"1600 DPI", 0, Look::Hover},
                              {L"3200 DPI", 0, Look::Pressed},
                              {L"Disabled", 0, Look::Disabled}};
        for (int i = 0; i < 5; ++i) {
            const int y = in.top + 22 + i * 28;
            auto* r = Made<CRadioButton>(L"CRadioButton", CRect(x2, y, x2 + col, y + 22), radios[i].text);
            if (!r) continue;
            r->SetImage(L"btn_radiobox.png", 8);
            r->SetGroupName(L"A");
            Font(r, 0xFFB4B8C2);
            r->SetCheck(radios[i].check);
            Show(r, radios[i].look);
        }
        const int x3 = x2 + col + 16;
        Caption(CRect(x3, in.top, in.right, in.top + 16), L"Select buttons");
        // Three select buttons in group "mode", the first one checked.
        const Row selects[] = {
            {L"Office", 1, Look::Normal}, {L"Game", 0, Look::Hover}, {L"Off", 0, Look::Disabled}};
        for (int i = 0; i < 3; ++i) {
            const int y = in.top + 22 + i * 28;
            auto* s = Made<CSelectButton>(L"CSelectButton", CRect(x3, y, in.right, y + 22), selects[i].text);
            if (!s) continue;
            s->SetImage(L"btn_select.png", 4);
            s->SetGroupName(L"mode");
            s->SetCheck(selects[i].check);
            Show(s, selects[i].look);
        }
        // Starts below the five check rows, which end at top + 162.
        const int y = in.top + 176;
        Caption(CRect(in.left, y, in.right, y + 16), L"Text check buttons: on, off, hover, disabled");
        const Row texts[] = {{L"Polling", 1, Look::Normal},
                             {L"Angle snap", 0, Look::Normal},
                             {L"Ripple", 0, Look::Hover},
                             {L"Motion sync", 1, Look::Disabled}};
        // Four buttons with three 8-pixel gaps: for a width of 476, w = (476 - 24) / 4 = 113.
        const int w = (in.Width() - 24) / 4;
        for (int i = 0; i < 4; ++i) {
            const int x = in.left + i * (w + 8);
            auto* t =
                Made<TextCheckButton>(L"TextCheckButton", CRect(x, y + 22, x + w, y + 54), texts[i].text);
            if (!t) continue;
            Font(t);
            // Of the four colours, the middle two follow the manager's select colour, so they
            // track the accent.
            t->SetTextButtonColor(0xFFE8EAF0, Manager::GetSelectColor(), Manager::GetSelectColor(),
                                  0xFF5A5F6A);
            t->SetCheck(texts[i].check);
            Show(t, texts[i].look);
        }
    }

    void ImageButtons(CRect card) {
        Card(card, L"IMAGES", L"CImageButton LongPressButton CIconButton CTextButton CHelpButton");
        const CRect in = Inner(card);
        Caption(CRect(in.left, in.top, in.left + 220, in.top + 16),
                L"Image buttons: normal, hover, pressed, off");
        const Look looks[] = {Look::Normal, Look::Hover, Look::Pressed, Look::Disabled};
        for (int i = 0; i < 4; ++i) {
            // Four 24-pixel buttons at a 32-pixel pitch, alternating the more and reset images (i
            // % 2).
            const int x = in.left + i * 32;
            if (auto* b = Made<CImageButton>(L"CImageButton", CRect(x, in.top + 22, x + 24, in.top + 46),
                                             L"More")) {
                b->SetImage(i % 2 ? L"btn_reset.png" : L"btn_more.png", 4);
                Show(b, looks[i]);
            }
        }
        const int hx = in.left + 224;
        Caption(CRect(hx, in.top, hx + 100, in.top + 16), L"Long press");
        // The subtract and add buttons, 15 pixels square, side by side at a 24-pixel pitch.
        for (int i = 0; i < 2; ++i) {
            const int x = hx + i * 24;
            if (auto* b = MakePanelOnly<LongPressButton>(L"LongPressButton",
                                                         CRect(x, in.top + 26, x + 15, in.top + 41)))
                b->SetImage(i ? L"img_btn_addvalue.png" : L"img_btn_subtract.png", 4);
        }
        Caption(CRect(hx + 100, in.top, in.right, in.top + 16), L"Help");
        if (auto* h = Made<CHelpButton>(L"CHelpButton", CRect(hx + 100, in.top + 24, hx + 120, in.top + 44),
                                        L"Lift-off distance: how high the sensor still tracks"))
            h->SetImage(L"img_help.png", 4);

        int y = in.top + 62;
        Caption(CRect(in.left, y, in.left + 220, y + 16), L"Icon buttons: normal, hover, disabled");
        const Look iconLooks[] = {Look::Normal, Look::Hover, Look::Disabled};
        for (int i = 0; i < 3; ++i) {
            // Three 100-pixel buttons at a 112-pixel pitch: normal, hover and disabled.
            const int x = in.left + i * 112;
            if (auto* b = Made<CIconButton>(L"CIconButton", CRect(x, y + 20, x + 100, y + 52), L"Import")) {
                b->SetImage(L"img_button2.png", 4);
                b->SetIconImage(L"icon_import.png", 4);
                Font(b, 0xFFB4B8C2);
                // The two rectangles are given in the button's own coordinates: the first spans x
                // 30 to 96, the second x 12 to 28.
                b->SetTextRect(CRect(30, 0, 96, 32), CRect(12, 0, 28, 32));
                Show(b, iconLooks[i]);
            }
        }
        Caption(CRect(in.left + 336, y, in.right, y + 16), L"Text buttons");
        for (int i = 0; i < 2; ++i) {
            // Two links stacked 18 pixels apart; only the second is hovered.
            const int ty = y + 18 + i * 18;
            if (auto* t = Made<CTextButton>(L"CTextButton", CRect(in.left + 336, ty, in.right, ty + 18),
                                            i ? L"Reset all" : L"Learn more")) {
                Font(t);
                Show(t, i ? Look::Hover : Look::Normal);
            }
        }
        y += 66;
        Caption(CRect(in.left, y, in.right, y + 16), L"LCDModeButton: off, on with its two descriptions");
        for (int i = 0; i < 2; ++i) {
            const int x = in.left + i * 224;
            // Made directly rather than through a factory. The raw pointer is taken before the
            // unique_ptr moves into MadeControl; the object itself does not move.
            auto owned = std::make_unique<LCDModeButton>(this, NextId(), CRect(x, y + 20, x + 212, y + 80),
                                                         i ? L"Dynamic" : L"Static");
            LCDModeButton* b = owned.get();
            // If AddControl refuses the control, the loop skips it, and b is never touched.
            if (!GetPaintManager().AddControl(MadeControl{std::move(owned), b}, CONTROL_KIND_CONTROL))
                continue;
            b->SetImage(L"img_button2.png", 4);
            Font(b);
            if (i) {
                // Only the second button is on, and only it gets the two description lines.
                b->SetCheck(1);
                b->SetInfoDesc(L"Shows the active DPI stage", L"and the battery level");
            }
        }
    }

    void SwitchesAndColours(CRect card) {
        Card(card, L"SWITCHES AND COLOURS", L"CSwitchButton CColorButton ColorButtonEx");
        const CRect in = Inner(card);
        Caption(CRect(in.left, in.top, in.right, in.top + 16), L"Switches: on, off, hover, disabled on");
        const Look looks[] = {Look::Normal, Look::Normal, Look::Hover, Look::Disabled};
        for (int i = 0; i < 4; ++i) {
            // Four 40-pixel switches at a 56-pixel pitch.
            const int x = in.left + i * 56;
            auto* s = Made<CSwitchButton>(L"CSwitchButton", CRect(x, in.top + 22, x + 40, in.top + 42));
            if (!s) continue;
            s->SetImage(L"btn_switch_on.png", L"btn_switch_off.png", 4);
            // On for indexes 0 and 3, off for 1 and 2. The hovered one is thus off, and the
            // disabled one on, as the caption says.
            s->SetCheck(i != 1 && i != 2);
            Show(s, looks[i]);
        }
        int y = in.top + 60;
        Caption(CRect(in.left, y, in.right, y + 16),
                L"Colour swatches: one picked, one under the pointer, one disabled");
        // Seven swatches in group "swatch": index 0 checked, index 2 hovered and index 6 disabled.
        const ColorRef colours[] = {MakeColorRef(0xFF, 0x3D, 0x5A), MakeColorRef(0xFF, 0x9F, 0x1C),
                                    MakeColorRef(0xF5, 0xE0, 0x3B), MakeColorRef(0x3B, 0xD1, 0x6F),
                                    MakeColorRef(0x2E, 0x9C, 0xFF), MakeColorRef(0x9B, 0x5C, 0xFF),
                                    MakeColorRef(0xFF, 0xFF, 0xFF)};
        for (int i = 0; i < 7; ++i) {
            const int x = in.left + i * 36;
            auto* c = Made<CColorButton>(L"CColorButton", CRect(x, y + 22, x + 28, y + 50));
            if (!c) continue;
            c->SetColor(colours[i]);
            c->SetGroupName(L"swatch");
            if (i == 0) c->SetCheck(1);
            if (i == 2) Show(c, Look::Hover);
            if (i == 6) Show(c, Look::Disabled);
        }
        y += 70;
        Caption(CRect(in.left, y, in.right, y + 16),
                L"Colour values: picked, plain, under the pointer; a press on the text edits it");
        // Each text is the red, green and blue part of its value in hex.
        const Argb values[] = {0xFFFF3D5A, 0xFF2E9CFF, 0xFF3BD16F};
        const wchar_t* hex[] = {L"FF3D5A", L"2E9CFF", L"3BD16F"};
        for (int i = 0; i < 3; ++i) {
            const int x = in.left + i * 150;
            auto* c =
                MakePanelOnly<ColorButtonEx>(L"ColorButtonEx", CRect(x, y + 22, x + 138, y + 50), hex[i]);
            if (!c) continue;
            c->SetColor(values[i]);
            c->SetGroupName(L"value");
            // SetShowEdit(1) turns on the editable text that the caption says a press opens.
            c->SetShowEdit(1);
            if (i == 0) c->SetCheck(1);
            if (i == 2) Show(c, Look::Hover);
        }
    }

    // The still clock read by the countdown's tick source. It is 0 when the run starts and then
    // 3000.
    std::uint64_t clock_ = 0;
};

// Hands the class to the gallery's page macro under the name "buttons".
GALLERY_PAGE("buttons", GalleryButtons);

}  // namespace

}  // namespace OrvGallery
