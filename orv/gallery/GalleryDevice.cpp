// The device page of the gallery: the six DPI stage cards with their colours (one selected with its value
// being typed, the pointer over another's colour), the DPI slider under them, the lighting sliders with the
// hue palette and the colour they make, and the card where the mouse picture goes, on the program's own skin
// images.
#include <cstdio>

#include "GalleryPage.h"
#include "orv/Area.h"
#include "orv/DPIControl.h"
#include "orv/DPISlider.h"
#include "orv/Format.h"
#include "orv/LightSlider.h"
#include "orv/MPanel.h"
#include "orv/MPicture.h"
#include "orv/MText.h"
#include "orv/Manager.h"
#include "orv/MouseCtrl.h"
#include "orv/Notify.h"
#include "orv/PaletteBar.h"

namespace OrvGallery {

using namespace Orv;

namespace {

// Text colour for the mouse callouts, the value labels and the DPI slider.
constexpr Argb kText = 0xFFE8EAF0;

// Identifiers the page follows and an end-to-end test may drive.
constexpr unsigned kStages = 1101;
// OnMessage turns kBrightness, kSpeed and kSaturation into indexes of values_ by subtracting
// kBrightness, so the ids must stay consecutive. That gives 0, 1 and 3; slot 2, kPalette's, is
// never filled.
constexpr unsigned kDpiSlider = 1102;
constexpr unsigned kBrightness = 1103;
constexpr unsigned kSpeed = 1104;
constexpr unsigned kPalette = 1105;
constexpr unsigned kSaturation = 1106;

// The DPI page's six stages: value and colour (COLORREF).
struct Stage {
    int dpi;
    int colour;
};
// Each colour is a COLORREF integer and goes to DPIControl::AddItem unchanged.
constexpr Stage kStageList[] = {{800, 0xF1},    {1600, 0xFF00},   {2400, 0xFF0000},
                                {3200, 0xFFFF}, {6400, 0xFF00FF}, {12800, 0x20FFFF}};
// Index 2 is the 2400 DPI stage, which the captions call "DPI 3"; index 1, the hovered one, is
// "DPI 2".
constexpr int kSelectedStage = 2;
constexpr int kHoveredStage = 1;
// Each lighting row is a caption, then a 20-pixel slider 22 pixels below it, with rows 60 pixels
// apart.
constexpr int kSliderHeight = 20;
constexpr int kRowPitch = 60;

class GalleryDevice : public GalleryPage {
public:
    using GalleryPage::GalleryPage;

    bool UsesProgramSkins() const override { return true; }

    // The DPI card spans the width. Below it are the lighting card on the left and the mouse card
    // on the right.
    void InitUI(CRect) override {
        Header(L"DEVICE GALLERY",
               L"DPI stages with their slider, the lighting sliders with the hue palette, and the mouse's "
               L"buttons");
        Dpi(CRect(16, 68, 984, 312));
        Lighting(CRect(16, 324, 552, 624));
        MouseButtons(CRect(564, 324, 984, 624));
    }

    // The page follows its controls as the DPI and lighting pages do: the slider writes the selected stage,
    // a stage moves the slider, the sliders show their values, and the palette and saturation the colour.
    LResult OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override {
        // The base class handles the message first. This switch then adds the page's own links and
        // always returns 0.
        GalleryPage::OnMessage(id, code, wParam, lParam);
        switch (id) {
            case kDpiSlider:
                if (code == NOTIFY_POSITION && stages_ && stages_->GetSelectItem() >= 0) {
                    // The slider counts in steps of 50 DPI: a position of 49 writes 2450 into the
                    // selected stage. Nothing happens while no stage is selected.
                    stages_->SetDPIValue(stages_->GetSelectItem(), int(wParam) * 50);
                    ShowDpi(int(wParam));
                }
                break;
            case kStages:
                if ((code == NOTIFY_CLICK || code == NOTIFY_SELECT || code == NOTIFY_EDIT_END) && slider_ &&
                    stages_->GetSelectItem() >= 0) {
                    // Integer division turns the stage's DPI back into slider steps, e.g. 2400 →
                    // 48; a typed 2475 would also give 49, like 2450.
                    slider_->SetProgress(stages_->GetDPIValue(stages_->GetSelectItem()) / 50);
                    // The label shows position plus minimum, the value the slider actually took,
                    // rather than the one asked for.
                    ShowDpi(slider_->GetPosition() + slider_->GetMinimum());
                }
                break;
            case kBrightness:
            case kSpeed:
            case kSaturation:
                // The value label is updated only on a position notice. The colour below is
                // redrawn on any notice from the saturation slider.
                if (code == NOTIFY_POSITION && values_[id - kBrightness])
                    values_[id - kBrightness]->SetTitle(Format(L"%d", int(wParam)).c_str());
                if (id == kSaturation) ShowColour();
                break;
            case kPalette:
                if (code == NOTIFY_CLICK) ShowColour();
                break;
            default:
                break;
        }
        return 0;
    }

    // The middle of the selected stage's colour block (wParam: the stage) and the DPI slider's thumb
    // (wParam: its value).
    void PrintClickables(std::FILE* out) override {
        // Each line reads "clickable <id> <x> <y> <value>". The stage line gives the centre x of
        // the hovered stage's card, 20 pixels below its top, and that stage's index. The slider
        // line gives its thumb's centre and value.
        if (stages_) {
            const CRect card = stages_->GetItemRect(kHoveredStage);
            std::fprintf(out, "clickable %u %d %d %d\n", kStages, card.left + card.Width() / 2, card.top + 20,
                         kHoveredStage);
        }
        if (slider_) {
            const CRect t = slider_->GetThumbRect();
            std::fprintf(out, "clickable %u %d %d %d\n", kDpiSlider, t.left + t.Width() / 2,
                         t.top + t.Height() / 2, slider_->GetPosition() + slider_->GetMinimum());
        }
        // Flushed so whatever reads the stream gets the lines right away.
        std::fflush(out);
    }

private:
    // The model's picture with a callout and label per button, as the button page shows it: one label
    // selected, another under the pointer. Points are the control's own, the picture scaled to fit.
    void MouseButtons(CRect card) {
        // The picture is 152 × 236 and stretched to fit. The MouseCtrl over the whole inner
        // rectangle carries the six labels, each with a direction and three points.
        Card(card, L"MOUSE BUTTONS", L"MouseCtrl");
        const CRect in = Inner(card);
        if (auto* picture = dynamic_cast<MPicture*>(
                Make(L"MPicture", CRect(in.left + 120, in.top + 4, in.left + 272, in.top + 240)))) {
            picture->SetImage(L"device/img_mouse_layout.png", 1);
            picture->SetShowMode(SHOW_MODE_STRETCH);
        }
        auto* mouse = Adopt(std::make_unique<MouseCtrl>(this, NextId(), in));
        mouse->SetImage(L"img_key_bkg.png", 2);
        mouse->SetFont(Manager::GetFontName().c_str(), 12, 0);
        mouse->SetTextColor(kText);
        struct Button {
            const wchar_t* text;
            int direction;
            CPoint p1, p2, p3;
        };
        const Button buttons[] = {
            {L"Left click", 0, {96, 30}, {110, 30}, {168, 50}},
            {L"Right click", 1, {223, 50}, {280, 30}, {296, 30}},
            {L"Middle click", 1, {196, 45}, {280, 70}, {296, 70}},
            {L"Forward", 0, {96, 102}, {110, 102}, {140, 102}},
            {L"Back", 0, {96, 150}, {110, 150}, {140, 130}},
            {L"DPI cycle", 1, {196, 78}, {280, 110}, {296, 110}},
        };
        for (int i = 0; i < 6; ++i)
            mouse->AddItem(buttons[i].text, i, buttons[i].direction, buttons[i].p1, buttons[i].p2,
                           buttons[i].p3);
        // Item 3 (Forward) is selected, and a move to label 1's centre puts the pointer over Right
        // click.
        mouse->SetSelectItem(3);
        mouse->OnControlMouseMove(0, mouse->GetLabelRect(1).CenterPoint());
    }

    // For value 48 the label reads "48 × 50 = 2400 DPI".
    void ShowDpi(int value) {
        if (dpiValue_) dpiValue_->SetTitle(Format(L"%d \u00D7 50 = %d DPI", value, value * 50).c_str());
    }

    void ShowColour() {
        // Does nothing until both the palette and the saturation slider exist; Lighting calls it
        // once at its end for that reason.
        if (!palette_ || !saturation_) return;
        const unsigned long colour = palette_->PaletteHSLToRGB(saturation_->GetPosition());
        // Keeps only the low 24 bits of the converted colour before making an Argb for the swatch.
        if (swatch_) swatch_->SetColor(ArgbFromColorRef(ColorRef(colour & 0xFFFFFF)));
        if (hueValue_) hueValue_->SetTitle(Format(L"%d\u00B0", palette_->GetHue()).c_str());
    }

    void Dpi(CRect card) {
        Card(card, L"DPI STAGES", L"DPIControl  DPISlider");
        const CRect in = Inner(card);
        // Six cards: five pitches plus one card width, and 2 pixels more.
        const int width = DPIControl::kCardPitch * 5 + DPIControl::kCardWidth + 2;
        const CRect cards(in.left, in.top, in.left + width, in.top + 82);
        // The stage cards live in panels only, as on the DPI page.
        MPanel* panel = Adopt(std::make_unique<MPanel>(this, NextId(), cards));
        // The stage cards are made by the panel, but with id kStages, which OnMessage handles.
        stages_ = dynamic_cast<DPIControl*>(panel->CreateControl(L"DPIControl", kStages, cards, L"", 1, 1));
        if (stages_) {
            stages_->SetFont(Manager::GetFontName().c_str(), 15, FONT_STYLE_BOLD);
            for (const Stage& s : kStageList) stages_->AddItem(s.dpi, s.colour);
            stages_->SetSelectItem(kSelectedStage);
            stages_->ShowEdit();
            // The edit shows "2450" over the selected stage, the value the caption calls being
            // typed.
            stages_->SetControlTitle(L"2450");
            const CRect hovered = stages_->GetItemRect(kHoveredStage);
            // A move 40 pixels right and 20 down inside the hovered card, over its colour block.
            stages_->OnControlMouseMove(0, CPoint(hovered.left + 40, hovered.top + 20));
        }
        const int x = cards.right + 18;
        Caption(CRect(x, in.top + 4, in.right, in.top + 22), L"DPI 3 selected, its value");
        Caption(CRect(x, in.top + 20, in.right, in.top + 38), L"being typed over");
        Caption(CRect(x, in.top + 44, in.right, in.top + 62), L"DPI 2: the pointer over");
        Caption(CRect(x, in.top + 60, in.right, in.top + 78), L"its colour block");

        const CRect ruler(in.left, cards.bottom + 8, in.left + 936, in.bottom);
        Caption(CRect(ruler.left + 10, ruler.top + 6, ruler.left + 400, ruler.top + 24),
                L"Value of the selected stage");
        dpiValue_ = Label(CRect(ruler.right - 300, ruler.top + 6, ruler.right - 6, ruler.top + 24), L"", 13,
                          FONT_STYLE_BOLD, kText, DT_RIGHT);
        slider_ = dynamic_cast<DPISlider*>(Make(L"DPISlider", ruler, L"", kDpiSlider));
        if (slider_) {
            slider_->SetFont(Manager::GetFontName().c_str(), 12, 0);
            slider_->SetTextColor(kText);
            slider_->SetImage(L"img_dpi_bar.png", 1);
            // 2400 / 50 = 48 steps, so the slider starts at the selected stage and the label
            // matches it.
            slider_->SetProgress(kStageList[kSelectedStage].dpi / 50);
            ShowDpi(slider_->GetPosition() + slider_->GetMinimum());
        }
    }

    // Returns null if Make fails or yields another class. Otherwise the range is 0 … maximum, with
    // the thumb at value.
    LightSlider* Slider(CRect rect, unsigned id, const wchar_t* track, int maximum, int value) {
        auto* slider = dynamic_cast<LightSlider*>(Make(L"LightSlider", rect, L"", id));
        if (!slider) return nullptr;
        slider->SetImage(track, 1);
        slider->SetThumbImage(L"img_lightslider_bar.png");
        slider->SetRange(0, maximum);
        slider->SetProgress(value);
        return slider;
    }

    MText* Value(CRect row, const wchar_t* text) {
        // An 80-pixel label, right-aligned at the row's right end.
        return Label(CRect(row.right - 80, row.top, row.right, row.top + 18), text, 13, FONT_STYLE_BOLD,
                     kText, DT_RIGHT);
    }

    void Lighting(CRect card) {
        Card(card, L"LIGHTING", L"LightSlider  PaletteBar");
        const CRect in = Inner(card);
        struct Row {
            const wchar_t* caption;
            unsigned id;
            const wchar_t* track;
            int maximum;
            int value;
        };
        const Row rows[] = {
            {L"Brightness (0-255)", kBrightness, L"img_lightslider_bkg.png", 255, 200},
            {L"Speed (0-255)", kSpeed, L"img_lightslider_bkg.png", 255, 127},
        };
        int y = in.top;
        for (const Row& row : rows) {
            const CRect line(in.left, y, in.right, y + 18);
            Caption(line, row.caption);
            // The label gets its starting value from the row, since no position notice has come
            // yet.
            values_[row.id - kBrightness] = Value(line, Format(L"%d", row.value).c_str());
            Slider(CRect(in.left, y + 22, in.right, y + 22 + kSliderHeight), row.id, row.track, row.maximum,
                   row.value);
            y += kRowPitch;
        }

        // The hue: the palette and, at its right, the colour it makes with the saturation below.
        const CRect hueLine(in.left, y, in.right, y + 18);
        Caption(hueLine, L"Hue, and the colour with the saturation");
        // Ends 56 pixels short, so the hue value sits left of the swatch column.
        hueValue_ = Value(CRect(in.left, y, in.right - 56, y + 18), L"");
        MPanel* panel =
            Adopt(std::make_unique<MPanel>(this, NextId(), CRect(in.left, y + 22, in.right - 56, y + 42)));
        palette_ = dynamic_cast<PaletteBar*>(panel->CreateControl(
            L"PaletteBar", kPalette, CRect(in.left, y + 22, in.right - 56, y + 42), L"", 1, 1));
        if (palette_) {
            palette_->SetImage(L"img_lightslider_bar.png", 1);
            // Hue 200 degrees: a sky blue.
            palette_->SetPosition((200 * (palette_->GetRect().Width() - 2 * PaletteBar::kMargin) + 359) /
                                  360);
        }
        swatch_ =
            dynamic_cast<CRoundArea*>(Make(L"CRoundArea", CRect(in.right - 44, y + 16, in.right, y + 42)));
        y += kRowPitch;

        const CRect satLine(in.left, y, in.right, y + 18);
        Caption(satLine, L"Saturation (0-200)");
        // "150" matches the saturation slider's starting value below.
        values_[kSaturation - kBrightness] = Value(satLine, L"150");
        saturation_ = Slider(CRect(in.left, y + 22, in.right, y + 22 + kSliderHeight), kSaturation,
                             L"img_saturation_bkg.png", PaletteBar::kSaturationMax, 150);
        // Only now do palette_ and saturation_ both exist, so this call fills the swatch and the
        // hue label.
        ShowColour();
    }

    // Null until built; OnMessage, PrintClickables and ShowColour check them before use.
    DPIControl* stages_ = nullptr;
    DPISlider* slider_ = nullptr;
    MText* dpiValue_ = nullptr;
    PaletteBar* palette_ = nullptr;
    LightSlider* saturation_ = nullptr;
    CRoundArea* swatch_ = nullptr;
    MText* hueValue_ = nullptr;
    // Indexed by id - kBrightness: 0 brightness, 1 speed, 3 saturation.
    MText* values_[4] = {};
};

GALLERY_PAGE("device", GalleryDevice);

}  // namespace

}  // namespace OrvGallery
