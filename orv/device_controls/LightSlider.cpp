/*
 * Implements a 0 to 10 slider starting at 5 with a 10 x 10 default thumb. Its track is inset by
 * half the thumb width, so the thumb centre reaches both ends inside the rect. The thumb rests 2
 * pixels above the bottom. Drawing uses either a skin track image, whose lower half is the filled
 * look, or a 4-pixel rounded rail with an accent fill up to the thumb.
 */
#include "orv/LightSlider.h"

#include <algorithm>

#include "orv/Bitmap.h"
#include "orv/Canvas.h"
#include "orv/ControlHost.h"
#include "orv/Manager.h"

namespace Orv {

namespace {

constexpr Argb kRail = 0xFF333333;
constexpr Argb kDisabledFill = 0xFF4A4E58;
constexpr double kRailHeight = 4;

}  // namespace

LightSlider::LightSlider(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : DeviceSlider(parent, id, rect, visible, enabled, 0, 10, 5, CPoint(10, 10)) {
    SetTextColor(0xFF050505);
    // The base constructor sets no layout; placing here, with this class's CalcTrack and CalcThumb
    // in effect, gives the first track and thumb.
    Place();
}

const wchar_t* LightSlider::GetClassNameW() {
    return L"LightSlider";
}

CRect LightSlider::CalcTrack() const {
    const CRect r = GetRect();
    const int half = ThumbSize().x / 2;
    // A 0 to 100 rect with a 10-wide thumb gives track 5 to 95; a rect narrower than the thumb
    // gives a track of zero width.
    return CRect(r.left + half, r.top, std::max(r.left + half, r.right - half), r.bottom);
}

CRect LightSlider::CalcThumb(int centreX, CPoint thumbSize) const {
    // The box drawn is the box the pointer finds: the image's own width and height.
    const int left = centreX - thumbSize.x / 2;
    const int bottom = GetRect().bottom - 2;
    return CRect(left, bottom - thumbSize.y, left + thumbSize.x, bottom);
}

int LightSlider::SetImage(const wchar_t* file, int) {
    if (!GetManager() || !file) return 0;
    const Bitmap* image = GetManager()->LoadSkinImage(file);
    // Only an image with a size is kept; otherwise the plain rail is drawn.
    m_trackImage = image && !image->IsNull() && image->Width() > 0 && image->Height() > 0 ? image : nullptr;
    UpdateControl(1, 0);
    return m_trackImage ? 1 : 0;
}

int LightSlider::SetThumbImage(const wchar_t* file) {
    if (!GetManager() || !file) return 0;
    return TakeThumb(GetManager()->LoadSkinImage(file), 1) ? 1 : 0;
}

void LightSlider::DrawControl(Canvas& canvas, CRect) {
    DrawCached(canvas, [this](Canvas& cache) {
        const CRect r = GetRect();
        const CRect track = GetTrackRect();
        const int centre = ThumbCentre();
        // Span() is the divisor below, so a zero span draws no fill.
        const bool fill = Span() > 0;
        cache.PushClip(r);
        if (m_trackImage) {
            const int w = m_trackImage->Width();
            const int h = m_trackImage->Height();
            // An even height of at least 2 holds two stacked rows, the empty rail above the filled
            // one; any other height is one row with no fill.
            const bool twoRows = h >= 2 && h % 2 == 0;
            const int row = twoRows ? h / 2 : h;
            // Caps keep the rounded ends unstretched; a 200 x 8 image gives rows of 4 and caps of
            // 2.
            const int cap = std::min(row / 2, w / 2);
            cache.DrawNineGrid(*m_trackImage, CRect(0, 0, w, row),
                               CRect(track.left, r.top, track.right, r.top + row), Borders{cap, 0, cap, 0});
            if (twoRows && fill && centre > track.left) {
                // The filled row is cut, not squeezed, at the value: its colour at the thumb is the value's.
                const int source = int((long long)w * GetPosition() / Span());
                if (source > 0)
                    cache.DrawNineGrid(*m_trackImage, CRect(0, row, source, h),
                                       CRect(track.left, r.top, centre, r.top + row),
                                       Borders{std::min(cap, source), 0, 0, 0});
            }
        } else {
            const RectF rail(track.left, r.top + 1, track.Width(), kRailHeight);
            cache.FillRoundRect(rail, kRailHeight / 2, kRail);
            if (fill && centre > track.left)
                cache.FillRoundRect(RectF(track.left, r.top + 1, centre - track.left, kRailHeight),
                                    kRailHeight / 2, IsEnabled() ? Manager::GetSelectColor() : kDisabledFill);
        }
        DrawThumb(cache);
        cache.PopClip();
    });
}

}  // namespace Orv
