#pragma once

#include "orv/MControlFont.h"

namespace Orv {

// How many of the battery's four bars a level shows: 0 for 0 (and below), 1 up to 24, 2 up to 49, 3 up to
// 74, 4 from 75 (and above 100). The one bar of a low battery is drawn red.
ORV_API int BatteryBars(int level);
constexpr int kBatteryLowBars = 1;

// The battery symbol: the empty battery (the state image), with the level as bars or, while charging,
// the charge symbol instead. Images that could not be loaded are left out; nothing is drawn outside the
// control.
//
// Threads: user-interface thread only; the device side posts the levels it hears to that thread.
class ORV_API BatteryCtrl : public MControlFont {
public:
    BatteryCtrl(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;
    int OnControlTimer() override { return 0; }

    // The bars (four side by side with 2-pixel gaps, so 4 x bar + 6 wide) and the charge symbol, from
    // the skin folder. 1 only when both loaded.
    int SetBatteryIcon(const wchar_t* valueImage, const wchar_t* chargeImage);
    // Level in percent (kept within 0 ... 100) and whether it charges (any value but 0); repaints when
    // either changed.
    void SetBatteryInfo(int level, int charging);
    int GetLevel() const { return m_level; }
    int GetCharging() const { return m_charging; }

private:
    int m_level = 100;
    int m_charging = 0;
    const Bitmap* m_value = nullptr;
    const Bitmap* m_charge = nullptr;
};

}  // namespace Orv
