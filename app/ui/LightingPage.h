#pragma once

#include "ui/DeviceTabPage.h"

namespace vantrel {

// The lighting page: the light effect with its brightness, speed and colour.
class LightingPage final : public DeviceTabPage {
public:
    using DeviceTabPage::DeviceTabPage;

    void Build(Orv::MPanel& page) override;
    void Layout(Orv::CRect page) override;
    void Load() override;
    void ApplyTexts() override;
    bool OnNotify(unsigned id, unsigned code, Orv::WParam wParam, Orv::LParam lParam) override;

private:
    Orv::MPanel* page_ = nullptr;
};

}  // namespace vantrel
