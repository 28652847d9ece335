#pragma once

#include "ui/DeviceTabPage.h"
#include "ui/PointerPanel.h"

namespace vantrel {

// The performance page: lift-off distance, sensor options, game mode, sleep time, light mode, the factory
// reset and the desktop pointer settings.
class PerformancePage final : public DeviceTabPage {
public:
    explicit PerformancePage(PageContext& context) : DeviceTabPage(context), pointer_(context) {}

    void Build(Orv::MPanel& page) override;
    void Layout(Orv::CRect page) override;
    // Also applies the profile's pointer settings to the desktop.
    void Load() override;
    void ApplyTexts() override;
    bool OnNotify(unsigned id, unsigned code, Orv::WParam wParam, Orv::LParam lParam) override;
    // The desktop's pointer settings as they are now, shown without storing or applying anything.
    void ShowDesktopPointer();
    // The report rate shown changed: power saving is not offered at 1000 Hz.
    void ShowReportRate(int rate);
    // The light mode in force: the profile's active lighting row, else the one last chosen here.
    void ShowLightMode();

private:
    int ReadInt(const wchar_t* key, int fallback = 0);
    void StoreInt(const wchar_t* key, int value);
    void CheckOne(const unsigned (&ids)[3], int index);
    int CheckedIndex(const unsigned (&ids)[3]);
    void ShowSensorOptions(int flags, int rate);
    void FillSleepItems();
    void FillLightModes();
    void OnSensorOptions();
    void OnLightMode();
    void OnFactoryReset();

    Orv::MPanel* page_ = nullptr;
    PointerPanel pointer_;
};

}  // namespace vantrel
