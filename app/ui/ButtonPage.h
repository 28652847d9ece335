#pragma once

#include "ui/DeviceTabPage.h"

namespace vantrel {

// The button page: the mouse picture with each button's function and the editors that change it.
class ButtonPage final : public DeviceTabPage {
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
