/*
 * Shows and edits the active profile's lighting: a mode selector listing the profile's light rows,
 * brightness and speed sliders, and a colour section of presets, a palette with saturation, a
 * preview and R, G, B edits. The selected mode's row decides through its feature bits which
 * sections show, and ShowSections places them inside the rectangle Layout stored. Each user change
 * is a read-modify-write of the current mode's row in the store, followed by a queued light-mode
 * task. Build must run first; Load fills the selector and seeds default rows for a profile that
 * has none.
 */
#include "ui/LightingPage.h"

#include <array>
#include <utility>
#include <vector>

#include "orv/Area.h"
#include "orv/ColorButton.h"
#include "orv/Format.h"
#include "orv/LightSlider.h"
#include "orv/MComboBox.h"
#include "orv/MEdit.h"
#include "orv/MPanel.h"
#include "orv/MText.h"
#include "orv/PaletteBar.h"
#include "shell/LangText.h"
#include "store/ConfigDefaults.h"
#include "store/ConfigStore.h"
#include "ui/PageContext.h"
#include "ui/PageControls.h"

namespace vantrel {

using namespace Orv;
using page::Find;

namespace {

// Ids of the plain controls; kMode, the sliders, presets, palette, preview and edits use the
// class's ids, and the brightness and speed labels are the id one below their slider.
constexpr unsigned kBackground = 158;
constexpr unsigned kHeading = 159;
constexpr unsigned kModeArea = 160;
constexpr unsigned kModeLabel = 161;
constexpr unsigned kSettingsArea = 163;
constexpr unsigned kSettingsHeading = 164;
constexpr unsigned kBrightnessLabel = 166;
constexpr unsigned kSpeedLabel = 168;
constexpr unsigned kColourLabel = 170;
constexpr unsigned kPaletteLabel = 179;
constexpr unsigned kSaturationLabel = 182;
constexpr unsigned kRedLabel = 184;

// Feature bits of a mode's row.
constexpr int kHasBrightness = 1;
constexpr int kHasSpeed = 2;
constexpr int kHasColour = 0x10;

// Speed's range is set in Load, brightness's in Build; both top out at 255.
constexpr int kSpeedMax = 255;
constexpr int kSpeedStart = 127;
constexpr int kBrightnessMax = 255;

// One colour per preset button, in button order from kFirstPreset.
constexpr ColorRef kPresets[] = {0x0000FF, 0xFF00F0, 0xFF0C00, 0xFCFF00,
                                 0x06FF00, 0x00DEFF, 0x0048FF, 0xFFFFFF};
// The preview's colour until a mode's row is shown.
constexpr ColorRef kPreviewStart = 0xD027FB;
// A colour the mouse takes: the palette hands over its opaque alpha too.
constexpr ColorRef kColourMask = 0xFFFFFF;

// Control id and language-text number of each plain text.
constexpr std::pair<unsigned, int> kTexts[] = {
    {kHeading, 265},    {kModeLabel, 266},   {kSettingsHeading, 267}, {kBrightnessLabel, 268},
    {kSpeedLabel, 269}, {kColourLabel, 270}, {kPaletteLabel, 271},    {kSaturationLabel, 272},
};

// The colour section: everything from the colour label to the blue edit.
constexpr unsigned kColourFirst = 170;
// ShowSections shows or hides this whole id range together, so every id from 170 to 189 counts as
// part of the colour section.
constexpr unsigned kColourLast = 189;

}  // namespace

void LightingPage::Build(MPanel& page) {
    page_ = &page;
    page::MakeRoundArea(page, kBackground, 0xC8191919);
    page::MakeText(page, kHeading, 18);
    // The two areas are sections like those of the other pages.
    page::MakeSection(page, kModeArea);
    page::MakeText(page, kModeLabel, 16);
    page::MakeCombo(page, kMode);
    page::MakeSection(page, kSettingsArea);
    page::MakeText(page, kSettingsHeading, 16);
    page::MakeReset(page, kReset);
    for (unsigned id : {kBrightness, kSpeed, kSaturation}) {
        // Saturation's label has its own id; brightness and speed take the id just below their
        // slider.
        const unsigned label = id == kSaturation ? kSaturationLabel : id - 1;
        page::MakeText(page, label, 14, page::kMutedText);
        auto* slider = dynamic_cast<LightSlider*>(page.CreateControl(L"LightSlider", id, CRect(), L"", 1, 1));
        if (!slider) continue;
        slider->SetImage(id == kSaturation ? L"img_saturation_bkg.png" : L"img_lightslider_bkg.png", 1);
        slider->SetThumbImage(L"img_lightslider_bar.png");
        // Saturation spans the palette's saturation range and brightness 0 to 255; speed is given
        // 0 to 255 again in Load.
        slider->SetRange(0, id == kSaturation ? PaletteBar::kSaturationMax : kBrightnessMax);
        // All three start at the palette's saturation maximum until a row is loaded.
        slider->SetProgress(PaletteBar::kSaturationMax);
    }
    page::MakeText(page, kColourLabel, 14, page::kMutedText);
    for (unsigned id = kFirstPreset; id <= kLastPreset; ++id) {
        auto* preset =
            dynamic_cast<CColorButton*>(page.CreateControl(L"CColorButton", id, CRect(), L"", 1, 1));
        if (!preset) continue;
        preset->SetGroupName(L"DEFAULTCOLOR");
        // Preset i shows kPresets[i - kFirstPreset], the order ShowLightModeControls compares
        // against.
        preset->SetColor(kPresets[id - kFirstPreset]);
    }
    page::MakeText(page, kPaletteLabel, 14, page::kMutedText);
    if (auto* palette =
            dynamic_cast<PaletteBar*>(page.CreateControl(L"PaletteBar", kPalette, CRect(), L"", 1, 1)))
        palette->SetImage(L"img_lightslider_bar.png", 1);
    if (auto* preview = dynamic_cast<CArea*>(page.CreateControl(L"CArea", kPreview, CRect(), L"", 1, 1)))
        preview->SetTransparent(0, 0, kPreviewStart);
    const wchar_t* const channels[] = {L"R", L"G", L"B"};
    // Edit kRed + i holds channel i (red, green, blue), each starting at 255.
    for (unsigned i = 0; i < 3; ++i) {
        if (auto* label = page::MakeText(page, kRedLabel + i, 14, page::kMutedText)) {
            label->SetTitle(channels[i]);
            label->SetAlignment(DT_RIGHT);
        }
        auto* edit = dynamic_cast<MEdit*>(page.CreateControl(L"MEdit", kRed + i, CRect(), L"", 1, 1));
        if (!edit) continue;
        edit->SetImage(L"img_edit.png", 4);
        edit->SetTextColor(page::kWhite);
        edit->SetFont(page::kFontName, 14, 0);
        edit->SetAlignment(DT_CENTER);
        edit->SetEditText(L"255");
    }
    ApplyTexts();
    // With no feature bits, everything but the mode area stays hidden until a mode is shown.
    ShowSections(0);
}

void LightingPage::Layout(CRect page) {
    // Stored so ShowSections can place the sections again whenever a mode changes.
    rect_ = page;
    const int top = page.top;
    page::Place(page_, kBackground, page);
    page::Place(page_, kHeading, CRect(page.left + 24, top + 12, page.right - 24, top + 44));
    page::Place(page_, kModeArea, CRect(page.left + 20, top + 56, page.right - 20, top + 136));
    page::Place(page_, kModeLabel, CRect(page.left + 44, top + 81, page.left + 300, top + 111));
    page::Place(page_, kMode, CRect(page.left + 310, top + 80, page.left + 610, top + 112));
    // The placement depends on the mode's features, so it runs with the current bits.
    ShowSections(configFunc_);
}

void LightingPage::ShowSections(int configFunc) {
    configFunc_ = configFunc;
    const bool colour = (configFunc & kHasColour) != 0;
    const bool brightness = (configFunc & kHasBrightness) != 0;
    const bool speed = (configFunc & kHasSpeed) != 0;
    // The area, its heading and its reset show once the mode has brightness, speed or colour.
    const bool settings = brightness || speed;
    // The area reaches over the colour section only when the mode has one.
    const int left = rect_.left + 20;
    const int top = rect_.top + 152;
    const int narrowRight = left + 350;
    // Feature bits 0x12 (speed and colour) widen the area to 20 short of the page's right edge and
    // place speed at top + 65, since the hidden brightness slider does not advance y.
    const int right = colour ? rect_.right - 20 : narrowRight;
    page::Place(page_, kSettingsArea, CRect(left, top, right, top + 330));
    page::Place(page_, kSettingsHeading, CRect(left + 24, top + 16, narrowRight - 60, top + 46));
    page::Place(page_, kReset, CRect(right - 60, top + 19, right - 36, top + 43));
    page::ShowControl(page_, kSettingsArea, settings || colour);
    page::ShowControl(page_, kSettingsHeading, settings || colour);
    page::ShowControl(page_, kReset, settings || colour);

    // The sliders stack from the top of the area in the order brightness, speed.
    int y = top + 65;
    for (const auto& [slider, shown] : {std::pair{kBrightness, brightness}, std::pair{kSpeed, speed}}) {
        page::Place(page_, slider - 1, CRect(left + 24, y, narrowRight - 24, y + 24));
        page::Place(page_, slider, CRect(left + 24, y + 32, narrowRight - 34, y + 52));
        page::ShowControl(page_, slider - 1, shown);
        page::ShowControl(page_, slider, shown);
        // Only a shown slider takes up its 80 pixels of height.
        if (shown) y += 80;
    }

    const int x = narrowRight + 20;
    page::Place(page_, kColourLabel, CRect(x, top + 65, x + 380, top + 89));
    for (unsigned id = kFirstPreset; id <= kLastPreset; ++id) {
        const int px = x + int(id - kFirstPreset) * 44;
        page::Place(page_, id, CRect(px, top + 97, px + 32, top + 129));
    }
    page::Place(page_, kPaletteLabel, CRect(x, top + 145, x + 380, top + 169));
    page::Place(page_, kPalette, CRect(x, top + 172, x + 346, top + 202));
    page::Place(page_, kSaturationLabel, CRect(x, top + 215, x + 380, top + 239));
    page::Place(page_, kSaturation, CRect(x, top + 247, x + 336, top + 267));
    // The preview and the R, G, B edits stand in a column 400 to the right of the colour section's
    // start.
    const int side = x + 400;
    page::Place(page_, kPreview, CRect(side + 30, top + 65, side + 130, top + 129));
    for (unsigned i = 0; i < 3; ++i) {
        const int ey = top + 145 + int(i) * 44;
        page::Place(page_, kRedLabel + i, CRect(side, ey + 4, side + 22, ey + 28));
        page::Place(page_, kRed + i, CRect(side + 30, ey, side + 130, ey + 32));
    }
    for (unsigned id = kColourFirst; id <= kColourLast; ++id) page::ShowControl(page_, id, colour);
}

bool LightingPage::LightingAvailable() const {
    const DeviceDescription* description = context_.Description();
    // A description without a lighting entry counts as having no lighting.
    return description && description->lighting.value_or(false);
}

void LightingPage::Load() {
    ConfigStore* store = context_.Store();
    // Without a store or lighting, the page keeps whatever it showed.
    if (!store || !LightingAvailable()) return;
    const int profile = context_.Profile();
    if (auto* speed = Find<LightSlider>(page_, kSpeed)) {
        speed->SetRange(0, kSpeedMax);
        speed->SetProgress(kSpeedStart);
    }
    // A profile with no light rows is first given the default rows, named by three language texts,
    // so the selector has rows to list.
    if (store->CountLights(profile) == 0)
        store->AddLights(DefaultLightRows(profile, {GetLangText(280), GetLangText(281), GetLangText(282)}),
                         0);
    std::vector<LightRecord> rows;
    store->ListLights(profile, rows);
    auto* modes = Find<MComboBox>(page_, kMode);
    if (!modes) return;
    modes->DelAllItems();
    // Each item carries its mode as data and shows its row's language text.
    for (const LightRecord& row : rows) modes->AddItem(GetLangText(row.reserved).c_str(), row.mode);
    currentMode_ = store->GetActiveLightMode(profile);
    // An active mode the list does not hold falls back to the first item.
    if (modes->SelectData(currentMode_) < 0) modes->SetCurSel(0);
    ShowLightModeControls();
}

void LightingPage::ShowLightModeControls() {
    ConfigStore* store = context_.Store();
    auto* modes = Find<MComboBox>(page_, kMode);
    if (!store || !modes || modes->GetCurSel() < 0) return;
    // The selector, not currentMode_, decides the mode, so this serves a load and a user's choice
    // alike.
    currentMode_ = int(modes->GetCurData());
    const int profile = context_.Profile();
    LightRecord row;
    // A mode without a row changes nothing, not even the stored active mode.
    if (!store->GetLight(profile, currentMode_, row)) return;
    store->SetActiveLightMode(profile, currentMode_);
    if (auto* brightness = Find<LightSlider>(page_, kBrightness)) brightness->SetProgress(row.brightness);
    if (auto* speed = Find<LightSlider>(page_, kSpeed)) speed->SetProgress(row.speed);
    // The colour section shows the row's colour, so another profile or mode never shows the last one's.
    const ColorRef colour = ColorRef(row.colorValue) & kColourMask;
    ShowColour(colour);
    // A preset is checked only when its colour equals the row's exactly; any other colour leaves
    // all presets unchecked.
    for (unsigned id = kFirstPreset; id <= kLastPreset; ++id)
        if (auto* preset = Find<CColorButton>(page_, id))
            preset->SetCheck(kPresets[id - kFirstPreset] == colour ? 1 : 0);
    ShowSections(row.configFunc);
}

void LightingPage::ShowColour(ColorRef colour) {
    if (auto* preview = Find<CArea>(page_, kPreview)) preview->SetTransparent(0, 0, colour);
    // Red is the low byte: 0x00FF80 gives R 128, G 255, B 0.
    const int channels[] = {int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)};
    for (unsigned i = 0; i < 3; ++i)
        if (auto* edit = Find<MEdit>(page_, kRed + i)) edit->SetEditText(Format(L"%d", channels[i]).c_str());
}

template <class Change>
void LightingPage::UpdateRow(Change&& change) {
    ConfigStore* store = context_.Store();
    const int profile = context_.Profile();
    LightRecord row;
    if (!store || !store->GetLight(profile, currentMode_, row)) return;
    change(row);
    if (store->UpdateLight(profile, currentMode_, row)) context_.QueueTask(kTaskLightMode);
}

void LightingPage::ApplyLightColour(ColorRef colour) {
    // Strips the palette's alpha before it reaches the preview or the store.
    colour &= kColourMask;
    if (auto* preview = Find<CArea>(page_, kPreview)) preview->SetTransparent(0, 0, colour);
    // The edits are left alone here; callers that need them updated call ShowColour first.
    UpdateRow([colour](LightRecord& row) { row.colorValue = int(colour); });
}

ColorRef LightingPage::EditedColour() {
    ColorRef colour = 0;
    for (unsigned i = 0; i < 3; ++i) {
        auto* edit = Find<MEdit>(page_, kRed + i);
        if (!edit) continue;
        // "300" typed in green becomes 255, the edit is rewritten, and the green byte is 0xFF; a
        // missing edit leaves its channel 0.
        const page::ClampedNumber number = page::ClampNumberText(edit->GetEditText(), 0, 255);
        if (number.rewrite) edit->SetEditText(Format(L"%d", number.value).c_str());
        colour |= ColorRef(number.value) << (8 * i);
    }
    return colour;
}

void LightingPage::ApplyTexts() {
    for (const auto& [id, text] : kTexts) page::SetTextOf(page_, id, text);
    page::SetTipOf(page_, kReset, 43);
    ConfigStore* store = context_.Store();
    auto* modes = Find<MComboBox>(page_, kMode);
    if (!store || !modes) return;
    // The items carry their mode; their names are the rows' language texts.
    for (int i = 0; i < modes->GetCount(); ++i) {
        LightRecord row;
        if (store->GetLight(context_.Profile(), int(modes->GetItemData(i)), row))
            modes->SetItemText(i, GetLangText(row.reserved));
    }
}

bool LightingPage::OnNotify(unsigned id, unsigned code, WParam, LParam) {
    const bool colourEdit = id >= kRed && id <= kBlue;
    const bool preset = id >= kFirstPreset && id <= kLastPreset;
    // Ids that are not this page's go back to the window, so another page can take them.
    if (id != kMode && id != kReset && id != kBrightness && id != kSpeed && id != kPalette &&
        id != kSaturation && !colourEdit && !preset)
        return false;
    // Typed numbers count when the edit ends (Enter or leaving it), not at every keystroke.
    if (colourEdit) {
        if (code == NOTIFY_EDIT_END) {
            const ColorRef colour = EditedColour();
            // A typed colour unchecks every preset, even one it matches.
            for (unsigned b = kFirstPreset; b <= kLastPreset; ++b)
                if (auto* button = Find<CColorButton>(page_, b)) button->SetCheck(0);
            ApplyLightColour(colour);
        }
        return true;
    }
    // The other controls act only on a click, but other codes are still claimed.
    if (code != NOTIFY_CLICK) return true;
    if (id == kMode) {
        ShowLightModeControls();
        // The mode is shown first, then the context hears of the change, then the light-mode task
        // is queued.
        context_.LightModeChanged();
        context_.QueueTask(kTaskLightMode);
    } else if (id == kReset) {
        // The effect's own settings back at what a new profile starts with; which effect is shown stays.
        if (context_.Ask(275, 276, 4) != 1) return true;
        // The first default row supplies the settings; mode and feature bits are not copied, so
        // the row keeps its effect.
        const LightRecord defaults = DefaultLightRows(0, {}).front();
        UpdateRow([&defaults](LightRecord& row) {
            row.brightness = defaults.brightness;
            row.speed = defaults.speed;
            row.direction = defaults.direction;
            row.colorful = defaults.colorful;
            row.colorIndex = defaults.colorIndex;
            row.colorValue = defaults.colorValue;
        });
        ShowLightModeControls();
    } else if (id == kBrightness || id == kSpeed) {
        auto* slider = Find<LightSlider>(page_, id);
        if (!slider) return true;
        // Position plus minimum gives the value, as on the DPI page's slider.
        const int value = slider->GetPosition() + slider->GetMinimum();
        UpdateRow(
            [id, value](LightRecord& row) { (id == kBrightness ? row.brightness : row.speed) = value; });
    } else if (preset) {
        auto* button = Find<CColorButton>(page_, id);
        if (!button) return true;
        // The preset's colour goes to the edits and preview and then to the store.
        const ColorRef colour = button->GetColor() & kColourMask;
        ShowColour(colour);
        ApplyLightColour(colour);
    } else {
        // This branch serves the palette and the saturation slider; either gives a new colour, so
        // no preset stays checked.
        for (unsigned b = kFirstPreset; b <= kLastPreset; ++b)
            if (auto* button = Find<CColorButton>(page_, b)) button->SetCheck(0);
        auto* palette = Find<PaletteBar>(page_, kPalette);
        auto* saturation = Find<LightSlider>(page_, kSaturation);
        if (!palette || !saturation) return true;
        // The palette gives the colour for the saturation slider's position; its alpha is masked
        // off like every colour stored.
        const ColorRef colour = ColorRef(palette->PaletteHSLToRGB(saturation->GetPosition())) & kColourMask;
        ShowColour(colour);
        ApplyLightColour(colour);
    }
    return true;
}

}  // namespace vantrel
