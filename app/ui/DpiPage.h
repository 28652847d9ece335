#pragma once

#include <functional>
#include <string>
#include <utility>

#include "ui/DeviceTabPage.h"

namespace Orv {
class DPIControl;
class DPISlider;
class ReporteCtrl;
}  // namespace Orv

namespace vantrel {

// The DPI page: the six stages with their colours, the stage slider and the report rate.
class DpiPage final : public DeviceTabPage {
public:
    // `rateShown` hears every report rate the page comes to show, so the sensor options that depend on
    // it (on another page) follow.
    DpiPage(PageContext& context, std::function<void(int rate)> rateShown)
        : DeviceTabPage(context), rateShown_(std::move(rateShown)) {}

    void Build(Orv::MPanel& page) override;
    void Layout(Orv::CRect page) override;
    void Load() override;
    void ApplyTexts() override;
    bool OnNotify(unsigned id, unsigned code, Orv::WParam wParam, Orv::LParam lParam) override;

    // What the mouse reported on its own (already stored for the active profile).
    void ShowStage(int stage);
    void ShowReportRate(int rate);

    // The report rate the active profile holds for the connection in use (1 = 125 Hz ... 4 = 1000 Hz).
    static int StoredReportRate(PageContext& context);

private:
    int ReadInt(const wchar_t* key, int fallback = 0);
    void StoreInt(const std::wstring& key, int value);
    // The stage list again from the store, `count` stages, with the stored stage selected.
    void RebuildStages(int count);
    void SelectStage(int stage);
    void ShowSliderFor(int dpi);
    void OnStageChosen();
    void OnSliderMoved();
    void OnStagesTyped();
    void OnStageCount();
    void OnResetStages();
    void OnReportRate();
    void OnResetReportRate();
    void FillReportRates(int rate);
    void ShowRate(int rate);

    std::function<void(int rate)> rateShown_;
    Orv::MPanel* page_ = nullptr;
    Orv::DPIControl* stages_ = nullptr;
    Orv::DPISlider* slider_ = nullptr;
    Orv::ReporteCtrl* rates_ = nullptr;
};

}  // namespace vantrel
