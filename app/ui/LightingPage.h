#pragma once

#include "orv/Color.h"
#include "ui/DeviceTabPage.h"

namespace vantrel {

struct LightRecord;

// The lighting page: the light effect the mouse shows, with the brightness, speed and colour of effects
// that have them. Each profile keeps one stored row per effect, exactly one of them active; every change
// updates the active row and sends the mode to the mouse. A model without lighting has no such page: its
// loader does nothing.
class LightingPage final : public DeviceTabPage {
public:
    static constexpr unsigned kMode = 162;
    static constexpr unsigned kReset = 165;
    static constexpr unsigned kBrightness = 167;
    static constexpr unsigned kSpeed = 169;
    static constexpr unsigned kFirstPreset = 171;
    static constexpr unsigned kLastPreset = 178;
    static constexpr unsigned kPalette = 180;
    static constexpr unsigned kPreview = 181;
    static constexpr unsigned kSaturation = 183;
    static constexpr unsigned kRed = 187;
    static constexpr unsigned kGreen = 188;
    static constexpr unsigned kBlue = 189;

    using DeviceTabPage::DeviceTabPage;

    void Build(Orv::MPanel& page) override;
    void Layout(Orv::CRect page) override;
    void Load() override;
    void ApplyTexts() override;
    bool OnNotify(unsigned id, unsigned code, Orv::WParam wParam, Orv::LParam lParam) override;

    // The mode selected now (the window's current light mode).
    int CurrentMode() const { return currentMode_; }
    // The colour R + G × 256 + B × 65536 of the three edits, each clamped to 0 ... 255.
    Orv::ColorRef EditedColour();

private:
    bool LightingAvailable() const;
    // The selected mode becomes the active one; the controls follow its row.
    void ShowLightModeControls();
    // Places the settings area and shows the colour section as the mode allows.
    void ShowSections(int configFunc);
    // The preview and the edits show `colour`; with `store`, the current mode's row takes it.
    void ShowColour(Orv::ColorRef colour);
    void ApplyLightColour(Orv::ColorRef colour);
    // Changes the current mode's row through `change` and sends the mode; nothing without a row.
    template <class Change>
    void UpdateRow(Change&& change);

    Orv::MPanel* page_ = nullptr;
    Orv::CRect rect_;
    int currentMode_ = 0;
    int configFunc_ = 0;
};

}  // namespace vantrel
