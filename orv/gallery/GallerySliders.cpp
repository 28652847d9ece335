// The sliders' and tabs' page of the gallery: the pointer-speed slider with its value, a slider under the
// pointer and a disabled one, a panel whose content is larger than itself with its own two scroll bars,
// and a tab strip with its pages, on the program's own skin images.
#include <iterator>

#include "GalleryPage.h"
#include "orv/Area.h"
#include "orv/ColorButton.h"
#include "orv/Format.h"
#include "orv/MButton.h"
#include "orv/MPanel.h"
#include "orv/MScroll.h"
#include "orv/MSlider.h"
#include "orv/MTabCtrl.h"
#include "orv/MText.h"
#include "orv/Manager.h"
#include "orv/Notify.h"
#include "orv/SwitchButton.h"

namespace OrvGallery {

using namespace Orv;

namespace {

// Colour of the bold value labels, the Performance page's values and the panel's button titles.
constexpr Argb kText = 0xFFE8EAF0;
constexpr Argb kCaption = 0xFF8A90A0;
// Colour of the one-pixel floor line under the tab strip.
constexpr Argb kEdge = 0xFF262A33;

// Identifiers an end-to-end test drives.
constexpr unsigned kSpeedSlider = 901;
// Identifier given to the tab control. PrintClickables looks the control up by it, so it must stay
// distinct from kSpeedSlider and the NextId values.
constexpr unsigned kTabs = 902;
// The tab an end-to-end test clicks.
constexpr int kClickedTab = 2;

constexpr int kSliderHeight = 24;
// Each tab is this wide, so six tabs end 72 x 6 = 432 pixels right of the strip's left edge.
constexpr int kTabWidth = 72;
// The strip's height also places the floor line and the tab pages below it.
constexpr int kTabHeight = 44;

struct TabInfo {
    const wchar_t* icon;
    const wchar_t* text;
};
// The order here is each tab's index: the switch in Tabs builds real pages only for indices 1, 2
// and 4, and kClickedTab points at index 2.
constexpr TabInfo kTabInfos[] = {
    {L"icon_tab_home.png", L"Home"},        {L"icon_tab_dpi.png", L"DPI"},
    {L"icon_tab_perf.png", L"Performance"}, {L"icon_tab_keys.png", L"Buttons"},
    {L"icon_tab_light.png", L"Lighting"},   {L"icon_tab_macro.png", L"Macros"},
};

// Builds every control once in InitUI. Afterwards, OnMessage keeps the pointer-speed value label
// in step with its slider, and PrintClickables reports where a test should click.
class GallerySliders : public GalleryPage {
public:
    using GalleryPage::GalleryPage;

    // Returning true makes main point the program folder at the gallery's own folder, so the img_
    // and icon_ files below come from the program's skins.
    bool UsesProgramSkins() const override { return true; }

    // Three cards: sliders and the scrolling panel side by side, each 476 wide from y 68 to 330,
    // and the tab card across the full width below them.
    void InitUI(CRect) override {
        Header(L"SLIDER GALLERY",
               L"Sliders with their value, a panel with its own scroll bars, and a tab strip");
        Sliders(CRect(16, 68, 492, 330));
        ScrollingPanel(CRect(508, 68, 984, 330));
        Tabs(CRect(16, 342, 984, 624));
    }

    // The speed slider's value follows every move: "value <id> <value>" besides the notification.
    LResult OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override {
        // The base class runs first, so the notification is handled there before the label
        // changes; the result is 0 either way.
        GalleryPage::OnMessage(id, code, wParam, lParam);
        // speedValue_ is null if InitUI has not run or if Label returned null, so the null test
        // avoids a crash.
        if (id == kSpeedSlider && code == NOTIFY_POSITION && speedValue_)
            speedValue_->SetTitle(Format(L"%d", int(wParam)).c_str());
        return 0;
    }

    // The speed slider's thumb (wParam: its value) and the middle of a tab (wParam: its index).
    void PrintClickables(std::FILE* out) override {
        // If the control is missing or of another type, the cast gives null and no line is printed
        // for it.
        if (auto* slider = dynamic_cast<MSlider*>(GetPaintManager().GetControl(kSpeedSlider))) {
            const CRect t = slider->GetThumbRect();
            // Prints the thumb's centre: a thumb at left 100, width 20 gives x 110. The last
            // number is the slider's current value.
            std::fprintf(out, "clickable %u %d %d %d\n", kSpeedSlider, t.left + t.Width() / 2,
                         t.top + t.Height() / 2, slider->GetProgress());
        }
        if (auto* tabs = dynamic_cast<MTabCtrl*>(GetPaintManager().GetControl(kTabs))) {
            // GetItemInfo can return null, for example when there are fewer tabs than kClickedTab
            // + 1; then no tab line is printed.
            if (const TabItemInfo* item = tabs->GetItemInfo(kClickedTab)) {
                const CRect r = item->rect;
                std::fprintf(out, "clickable %u %d %d %d\n", kTabs, r.left + r.Width() / 2,
                             r.top + r.Height() / 2, kClickedTab);
            }
        }
        // main calls this just before ShowModal, and flushing lets a test reading the pipe see the
        // lines before the modal loop starts.
        std::fflush(out);
    }

private:
    // Returns null when Make gives no MSlider. The range is set before the value, so the value is
    // applied against the range it belongs to. The default id 0 is for sliders no test looks up.
    MSlider* Slider(CRect rect, int minimum, int maximum, int value, unsigned id = 0) {
        auto* slider = dynamic_cast<MSlider*>(Make(L"MSlider", rect, L"", id));
        if (!slider) return nullptr;
        slider->SetImage(L"img_slider_bar.png", 1);
        slider->SetThumbImage(L"img_slider_thumb.png");
        slider->SetRange(minimum, maximum);
        slider->SetProgress(value);
        return slider;
    }

    // Three rows, starting at the inner top, top + 72 and top + 130. Each row has an 18-pixel
    // caption, a 60-pixel value on the right, and a slider 24 tall starting 22 below the row's
    // top.
    void Sliders(CRect card) {
        Card(card, L"SLIDERS", L"MSlider");
        const CRect in = Inner(card);
        int y = in.top;
        Caption(CRect(in.left, y, in.right - 60, y + 18), L"Pointer speed (0-19)");
        // Only this value label is kept; the values of the other two rows are fixed text.
        speedValue_ =
            Label(CRect(in.right - 60, y, in.right, y + 18), L"10", 13, FONT_STYLE_BOLD, kText, DT_RIGHT);
        // The range 0-19 and the start value 10 match the caption and the label "10".
        Slider(CRect(in.left, y + 22, in.right, y + 22 + kSliderHeight), 0, 19, 10, kSpeedSlider);
        Label(CRect(in.left, y + 48, in.left + 100, y + 64), L"Slow", 10, 0, kCaption, DT_LEFT);
        Label(CRect(in.right - 100, y + 48, in.right, y + 64), L"Fast", 10, 0, kCaption, DT_RIGHT);

        // The slider ends at y + 46 and the Slow/Fast labels at y + 64, so the next row starts 8
        // pixels lower.
        y += 72;
        Caption(CRect(in.left, y, in.right - 60, y + 18), L"Wheel scroll lines (1-10), under the pointer");
        Label(CRect(in.right - 60, y, in.right, y + 18), L"3", 13, FONT_STYLE_BOLD, kText, DT_RIGHT);
        // Called with no id, since nothing looks this slider up later.
        if (MSlider* hovered = Slider(CRect(in.left, y + 22, in.right, y + 22 + kSliderHeight), 1, 10, 3)) {
            const CRect t = hovered->GetThumbRect();
            // A synthetic move to the thumb's centre gives the slider its under-the-pointer look
            // without a real pointer, and this happens in a headless render too.
            hovered->OnControlMouseMove(0, CPoint(t.left + t.Width() / 2, t.top + t.Height() / 2));
        }

        // The previous slider ends at y + 46, which leaves a 12-pixel gap.
        y += 58;
        Caption(CRect(in.left, y, in.right - 60, y + 18), L"Double-click speed, disabled");
        // Drawn in the same dim colour as the panel's hint text, to go with the disabled slider.
        Label(CRect(in.right - 60, y, in.right, y + 18), L"6", 13, FONT_STYLE_BOLD, 0xFF5A5F6A, DT_RIGHT);
        if (MSlider* disabled = Slider(CRect(in.left, y + 22, in.right, y + 22 + kSliderHeight), 0, 19, 6))
            disabled->SetEnabled(0);

        // Pinned to the card's last 16 pixels, whatever height the rows above take.
        Label(CRect(in.left, in.bottom - 16, in.right, in.bottom),
              L"Drag, click the rail, or use the arrows, Home and End", 11, 0, kCaption, DT_LEFT);
    }

    // Twelve button rows, wider and taller than the panel: both bars show, the vertical one scrolled down
    // a little. The wheel over the panel and a drag on either bar scroll it.
    void ScrollingPanel(CRect card) {
        Card(card, L"SCROLLING PANEL", L"MPanel  CScrollVertical  CScrollHorizontal");
        const CRect in = Inner(card);
        // The panel is built directly rather than through Make. Ownership moves to the paint
        // manager, and the raw pointer is kept for adding children.
        auto owned = std::make_unique<MPanel>(this, NextId(), in);
        MPanel* panel = owned.get();
        GetPaintManager().AddControl(MadeControl{std::move(owned), panel}, CONTROL_KIND_CONTROL);
        const wchar_t* functions[] = {L"Left click", L"Right click", L"Middle click", L"Forward",
                                      L"Back",       L"DPI up",      L"DPI down",     L"DPI cycle",
                                      L"Wheel up",   L"Wheel down",  L"Fire key",     L"Macro 1"};
        // Rows are 36 apart, so the last one ends at in.top + 6 + 11 x 36 + 28 = in.top + 430,
        // well below the card's 262-pixel height. Content reaching in.left + 560 is wider than the
        // 476-pixel card.
        for (int i = 0; i < 12; ++i) {
            const int y = in.top + 6 + i * 36;
            PageLabel(*panel, CRect(in.left + 6, y, in.left + 150, y + 28),
                      Format(L"Button %d", i + 1).c_str(), 12, 0, kCaption);
            if (auto* button = dynamic_cast<MButton*>(
                    panel->CreateControl(L"MButton", NextId(), CRect(in.left + 156, y, in.left + 300, y + 28),
                                         functions[i], 1, 1))) {
                button->SetImage(L"img_button.png", 4);
                button->SetFont(Manager::GetFontName().c_str(), 12, 0);
                button->SetTextColor(kText);
            }
            PageLabel(*panel, CRect(in.left + 316, y, in.left + 560, y + 28),
                      L"Shift + 1 ms press, 20 ms release", 11, 0, 0xFF5A5F6A);
        }
        // Setting the same rectangle again comes after every child is added and before the virtual
        // height is read.
        panel->SetRect(panel->GetRect());
        // For example, a virtual height of 430 scrolls the panel 86 pixels down.
        panel->GetScrollVertical()->SetScrollCurrentPos(panel->GetVirtualHeight() / 5);
    }

    // A label on a tab's page.
    MText* PageLabel(MPanel& page, CRect rect, const wchar_t* text, int size, unsigned style, Argb colour,
                     int hAlign = DT_LEFT) {
        // The label is created in the given panel, not at the dialog's top level, so it is placed
        // and scrolled with that panel.
        auto* label = dynamic_cast<MText*>(page.CreateControl(L"MText", NextId(), rect, text, 1, 1));
        if (!label) return nullptr;
        label->SetFont(Manager::GetFontName().c_str(), size, style);
        label->SetTextColor(colour);
        label->SetAlignment(hAlign, DT_VCENTER);
        return label;
    }

    // Title from area.top to +22 and the line from +24 to +42; every page's own content starts at
    // +58.
    void PageTitle(MPanel& page, CRect area, const wchar_t* title, const wchar_t* line) {
        PageLabel(page, CRect(area.left, area.top, area.right, area.top + 22), title, 14, FONT_STYLE_BOLD,
                  kText);
        PageLabel(page, CRect(area.left, area.top + 24, area.right, area.top + 42), line, 11, 0, kCaption);
    }

    void DpiPage(MPanel& page, CRect area) {
        PageTitle(page, area, L"DPI stages",
                  L"The stage in use is lit; the mouse's DPI button steps through them");
        const wchar_t* stages[] = {L"400", L"800", L"1600", L"3200", L"6400"};
        for (int i = 0; i < 5; ++i) {
            // Stages are 100 wide and 112 apart, so five of them span 548 pixels.
            const int x = area.left + i * 112;
            auto* stage = dynamic_cast<MButton2*>(page.CreateControl(
                L"MButton2", NextId(), CRect(x, area.top + 58, x + 100, area.top + 90), L"", 1, 1));
            if (!stage) continue;
            stage->SetImage(L"img_button2.png", 4);
            stage->SetTitle(stages[i]);
            stage->SetFont(Manager::GetFontName().c_str(), 13, 0);
            stage->SetTextColor(kText);
            stage->SetGroupName(L"dpi");
            // The third stage, "1600", starts checked.
            if (i == 2) stage->SetCheck(1);
        }
        PageLabel(page, CRect(area.left, area.top + 104, area.right, area.top + 122),
                  L"Each stage takes 50 to 26000 DPI in steps of 50", 11, 0, kCaption);
    }

    // A two-by-two grid: i / 2 picks the column (0 or 300 pixels over) and i % 2 the row (0 or 36
    // down). The two values fill the left column and the two switches the right one.
    void PerformancePage(MPanel& page, CRect area) {
        PageTitle(page, area, L"Performance", L"How often the mouse reports, and how it tracks");
        struct Row {
            const wchar_t* name;
            const wchar_t* value;
            int on;  // -1: a value, not a switch
        };
        const Row rows[] = {{L"Polling rate", L"1000 Hz", -1},
                            {L"Lift-off distance", L"1 mm", -1},
                            {L"Angle snapping", L"", 0},
                            {L"Motion sync", L"", 1}};
        for (int i = 0; i < 4; ++i) {
            const int x = area.left + (i / 2) * 300;
            const int y = area.top + 58 + (i % 2) * 36;
            PageLabel(page, CRect(x, y, x + 160, y + 24), rows[i].name, 13, 0, 0xFFB4B8C2);
            // Value rows get a right-aligned label from x + 160 to x + 260; switch rows put a
            // 40-wide switch ending at the same x + 260.
            if (rows[i].on < 0) {
                PageLabel(page, CRect(x + 160, y, x + 260, y + 24), rows[i].value, 13, FONT_STYLE_BOLD, kText,
                          DT_RIGHT);
                continue;
            }
            auto* toggle = dynamic_cast<CSwitchButton*>(page.CreateControl(
                L"CSwitchButton", NextId(), CRect(x + 220, y + 2, x + 260, y + 22), L"", 1, 1));
            if (!toggle) continue;
            toggle->SetImage(L"btn_switch_on.png", L"btn_switch_off.png", 4);
            // on is 0 or 1 here; the -1 rows never reach this line.
            toggle->SetCheck(rows[i].on);
        }
    }

    void LightingPage(MPanel& page, CRect area) {
        PageTitle(page, area, L"Lighting", L"Breathing, one colour, 4 seconds a breath");
        const ColorRef colours[] = {MakeColorRef(0xFF, 0x3D, 0x5A), MakeColorRef(0xFF, 0x9F, 0x1C),
                                    MakeColorRef(0x3B, 0xD1, 0x6F), MakeColorRef(0x2E, 0x9C, 0xFF),
                                    MakeColorRef(0x9B, 0x5C, 0xFF)};
        for (int i = 0; i < 5; ++i) {
            // Swatches are 28 wide and 36 apart; the first one starts checked.
            const int x = area.left + i * 36;
            auto* swatch = dynamic_cast<CColorButton*>(page.CreateControl(
                L"CColorButton", NextId(), CRect(x, area.top + 58, x + 28, area.top + 86), L"", 1, 1));
            if (!swatch) continue;
            swatch->SetColor(colours[i]);
            swatch->SetGroupName(L"light");
            if (i == 0) swatch->SetCheck(1);
        }
    }

    void Tabs(CRect card) {
        Card(card, L"TABS", L"MTabCtrl  MTabLayout");
        const CRect in = Inner(card);
        // Without the tab control, the function returns early, which skips the floor line, the
        // hint and all the pages.
        auto* tabs = dynamic_cast<MTabCtrl*>(Make(L"MTabCtrl", in, L"", kTabs));
        if (!tabs) return;
        tabs->SetImage(L"img_tab_item.png", 2);
        // The floor line below sits exactly at in.top + kTabHeight and is one pixel high.
        tabs->SetTabCtrlHeight(kTabHeight);
        // The strip's floor runs on beyond the last tab, under the selected tab's mark.
        if (auto* floor = dynamic_cast<CRoundArea*>(CreateArea(
                L"CRoundArea", NextId(),
                CRect(in.left, in.top + kTabHeight, in.right, in.top + kTabHeight + 1), L"", 1, 1)))
            floor->SetColor(kEdge);
        // The hint starts 16 pixels right of the last tab and ends one pixel above the floor line.
        const int stripRight = in.left + kTabWidth * int(std::size(kTabInfos));
        Label(CRect(stripRight + 16, in.top, in.right, in.top + kTabHeight - 1),
              L"Icons only: a tab's name is its tooltip", 11, 0, kCaption, DT_RIGHT);

        // Every page shares this area: 16 pixels below the strip and inset 4 pixels on each side.
        const CRect area(in.left + 4, in.top + kTabHeight + 16, in.right - 4, in.bottom);
        for (int i = 0; i < int(std::size(kTabInfos)); ++i) {
            // If CreatePanel gives no MPanel, the page is skipped, but its tab is still inserted
            // below with a null page.
            auto* page = dynamic_cast<MPanel*>(tabs->CreatePanel(L"MTabLayout", NextId(), area));
            if (page) {
                // These cases must match the indices in kTabInfos: 1 is DPI, 2 is Performance and
                // 4 is Lighting.
                switch (i) {
                    case 1:
                        DpiPage(*page, area);
                        break;
                    case 2:
                        PerformancePage(*page, area);
                        break;
                    case 4:
                        LightingPage(*page, area);
                        break;
                    default:
                        PageTitle(*page, area, kTabInfos[i].text, L"This page is not part of the gallery");
                        break;
                }
            }
            tabs->InsertItem(unsigned(i), kTabInfos[i].text, kTabInfos[i].icon, page, 2, kTabWidth);
        }
        // The DPI tab is shown first; the tab a test clicks is kClickedTab, a different one.
        tabs->SetSelectItem(1);
    }

    // Set by Sliders and read only by OnMessage; it stays null until InitUI runs.
    MText* speedValue_ = nullptr;
};

// Pairs GallerySliders with the page name "sliders".
GALLERY_PAGE("sliders", GallerySliders);

}  // namespace

}  // namespace OrvGallery
