/*
 * Draws a battery gauge from skin images: a state image for the empty body, a charging symbol, and
 * a value strip cut into four bars. SetBatteryIcon and SetBatteryInfo store the images and the
 * level, then ask for a redraw. DrawControl paints through DrawCached and centres each image in
 * the body. A level maps to 0 to 4 bars, and when the count equals kBatteryLowBars the bars are
 * filled with kLowBar instead of being copied from the image.
 */
#include "orv/BatteryCtrl.h"

#include <algorithm>

#include "orv/Canvas.h"
#include "orv/ControlHost.h"

namespace Orv {

namespace {

constexpr Argb kLowBar = 0xFFFF0000;
constexpr int kBars = 4;
constexpr int kBarGap = 2;

// A bitmap is drawn only if it exists, is not null and has a positive size.
bool Usable(const Bitmap* image) {
    return image && !image->IsNull() && image->Width() > 0 && image->Height() > 0;
}

}  // namespace

// Quarter steps, so 30 gives 2 bars, 75 and above give 4, and 0 or less gives none.
int BatteryBars(int level) {
    if (level <= 0) return 0;
    if (level < 25) return 1;
    if (level < 50) return 2;
    if (level < 75) return 3;
    return 4;
}

BatteryCtrl::BatteryCtrl(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, visible, enabled) {
    SetFontWidth(14);
}

const wchar_t* BatteryCtrl::GetClassNameW() {
    return L"BatteryCtrl";
}

// An image that fails to load or is empty is stored as null; returns 1 only when both images are
// usable, and redraws either way.
int BatteryCtrl::SetBatteryIcon(const wchar_t* valueImage, const wchar_t* chargeImage) {
    ControlHost* host = GetManager();
    const Bitmap* value = host && valueImage ? host->LoadSkinImage(valueImage) : nullptr;
    const Bitmap* charge = host && chargeImage ? host->LoadSkinImage(chargeImage) : nullptr;
    m_value = Usable(value) ? value : nullptr;
    m_charge = Usable(charge) ? charge : nullptr;
    UpdateControl(1, 0);
    return m_value && m_charge ? 1 : 0;
}

void BatteryCtrl::SetBatteryInfo(int level, int charging) {
    level = std::clamp(level, 0, 100);
    // Unchanged values skip the redraw.
    if (level == m_level && charging == m_charging) return;
    m_level = level;
    m_charging = charging;
    UpdateControl(1, 0);
}

void BatteryCtrl::DrawControl(Canvas& canvas, CRect) {
    const CRect r = GetRect();
    if (r.IsRectEmpty()) return;
    DrawCached(canvas, [this, r](Canvas& cache) {
        cache.PushClip(r);
        const Bitmap* empty = GetStateImage();
        const bool hasEmpty = Usable(empty);
        // Without a state image the body is the whole control rectangle.
        const int bodyW = hasEmpty ? empty->Width() : r.Width();
        const int bodyH = hasEmpty ? empty->Height() : r.Height();
        const int top = r.top + (r.Height() - bodyH) / 2;
        if (hasEmpty) cache.DrawBitmap(*empty, r.left, top);
        // While charging only the charge symbol is drawn, centred in the body and shifted one
        // pixel left.
        if (m_charging) {
            if (Usable(m_charge))
                cache.DrawBitmap(*m_charge, r.left + (bodyW - m_charge->Width()) / 2 - 1,
                                 top + (bodyH - m_charge->Height()) / 2);
        } else if (Usable(m_value)) {
            // Four bars with 2-pixel gaps fill the value image; a strip too narrow for that draws none.
            const int bar = (m_value->Width() - (kBars - 1) * kBarGap) / kBars;
            const int h = m_value->Height();
            const int bars = BatteryBars(m_level);
            // The strip is inset from the left by the vertical margin, so a body 20 high with a
            // strip 12 high gives 4 pixels on the left and on top.
            const int x0 = r.left + std::max(0, (bodyH - h) / 2);
            const int y0 = top + (bodyH - h) / 2;
            if (bar > 0) {
                for (int k = 0; k < bars; ++k) {
                    // Each bar copies the matching slice of the value image, so the image supplies
                    // the look of every bar.
                    const int x = k * (bar + kBarGap);
                    if (bars == kBatteryLowBars)
                        cache.FillRect(RectF(x0 + x, y0, bar, h), kLowBar);
                    else
                        cache.DrawBitmap(*m_value, CRect(x, 0, x + bar, h), RectF(x0 + x, y0, bar, h));
                }
            }
        }
        cache.PopClip();
    });
}

}  // namespace Orv
