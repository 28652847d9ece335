#pragma once

#include "ui/DeviceTabPage.h"

namespace vantrel {

// The performance page: lift-off distance, sensor options, game mode, sleep time, light mode, the factory
// reset and the desktop pointer settings.
class PerformancePage final : public DeviceTabPage {
public:
    using DeviceTabPage::DeviceTabPage;

    void Build(Orv::MPanel& page) override;
    void Layout(Orv::CRect page) override;
    void Load() override;
    void ApplyTexts() override;
    bool OnNotify(unsigned id, unsigned code, Orv::WParam wParam, Orv::LParam lParam) override;
    // The desktop's pointer settings as they are now, shown without storing or applying anything.
    void ShowDesktopPointer();

private:
    Orv::MPanel* page_ = nullptr;
};

}  // namespace vantrel
