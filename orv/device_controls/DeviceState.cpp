/*
 * Draws a status line: a nine-grid background taken from the whole state image, with the title
 * centred on one line and cut with an ellipsis. Drawing goes through DrawCached, so the lambda
 * paints into the cache.
 */
#include "orv/DeviceState.h"

#include <algorithm>

#include "orv/Canvas.h"

namespace Orv {

CDeviceState::CDeviceState(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible,
                           int enabled)
    : MControlFont(parent, id, rect, visible, enabled) {
    SetControlTitle(title);
    SetAlignment(DT_CENTER, DT_VCENTER);
}

const wchar_t* CDeviceState::GetClassNameW() {
    return L"CDeviceState";
}

void CDeviceState::DrawControl(Canvas& canvas, CRect) {
    const CRect r = GetRect();
    if (r.IsRectEmpty()) return;
    DrawCached(canvas, [this, r](Canvas& cache) {
        // The line has one look only: the whole image is its frame, whatever frames the skin names.
        if (const Bitmap* image = GetStateImage(); image && !image->IsNull()) {
            // Corners are at most 12 pixels and less than half the image; a 20 x 30 image gives
            // min(12, 9, 14) = 9, and images of 2 pixels or less give 0.
            const int corner = std::max(0, std::min({12, image->Width() / 2 - 1, image->Height() / 2 - 1}));
            cache.DrawNineGrid(*image, CRect(0, 0, image->Width(), image->Height()), r,
                               Borders{corner, corner, corner, corner});
        }
        const CString title = GetTitle();
        if (title.empty()) return;
        TextLayout& layout = GetGDIFont();
        layout.SetWrap(TextWrap::SingleLineEllipsis);
        layout.SetAlign(TextAlign::Center);
        // An 8-pixel margin on each side, with the width kept at least 1 so a narrow rect still
        // lays out.
        layout.SetWidth(std::max(r.Width() - 16, 1));
        layout.SetText(title);
        const CPoint size = layout.Size();
        cache.PushClip(r);
        // Vertically centred from the measured height; the clip keeps a tall layout inside the
        // rect.
        cache.DrawText(layout, r.left + 8, r.top + (r.Height() - size.y) / 2, GetTextColor());
        cache.PopClip();
    });
}

}  // namespace Orv
