/*
 * Drawing helpers the edit controls share: a frame taken from a skin strip, or a vector field when
 * no strip is given; the half-transparent selection colour; and loading an icon strip through the
 * manager's image cache.
 */
#include "controls/EditLook.h"

#include <algorithm>

#include "orv/ControlHost.h"
#include "orv/Manager.h"

namespace Orv {

void DrawEditFrame(Canvas& canvas, const Bitmap* strip, int frames, int frame, const CRect& dest, int corner,
                   Argb fill, bool editing) {
    // The strip is used only when it has at least one pixel per frame; otherwise the rounded
    // vector field is drawn.
    if (strip && !strip->IsNull() && frames > 0 && strip->Width() >= frames) {
        const int width = strip->Width() / frames;
        frame = std::clamp(frame, 0, frames - 1);
        // Corners are capped at half the frame's width and height: corner 12 with 16-pixel-wide
        // frames gives 8.
        const int c = std::min({corner, width / 2, strip->Height() / 2});
        canvas.DrawNineGrid(*strip, CRect(frame * width, 0, (frame + 1) * width, strip->Height()), dest,
                            Borders{c, c, c, c});
        return;
    }
    const RectF box(dest.left + 0.5, dest.top + 0.5, dest.Width() - 1.0, dest.Height() - 1.0);
    const double radius = std::min<double>(corner / 2.0, dest.Height() / 2.0);
    canvas.FillRoundRect(box, radius, fill);
    canvas.StrokeRoundRect(box, radius, editing ? Manager::GetSelectColor() : 0xFF3A3F45, 1);
}

Argb SelectionColour() {
    // Keeps the accent's RGB and sets its alpha to 0x80.
    return (Manager::GetSelectColor() & 0x00FFFFFF) | 0x80000000;
}

bool LoadIconStrip(MControl& control, const wchar_t* file, int frames, const Bitmap*& icon, int& iconFrames) {
    if (!file || frames <= 0 || !control.GetManager()) return false;
    const Bitmap* image = control.GetManager()->LoadSkinImage(file);
    if (!image || image->IsNull() || image->Width() < frames) return false;
    icon = image;
    iconFrames = frames;
    return true;
}

}  // namespace Orv
