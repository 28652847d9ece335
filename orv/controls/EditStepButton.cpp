/*
 * A small push button for the number and spin fields. It draws one frame of its skin strip
 * according to its state, or a vector '+', '-', up chevron or down chevron when no usable strip is
 * set, and sends NOTIFY_CLICK to the parent when a press and its release both happen inside it.
 * The mouse handlers move m_state among 0, 1 and 2. m_down records that a press began inside, so a
 * release outside is not a click.
 */
#include "controls/EditStepButton.h"

#include <algorithm>

#include "orv/Canvas.h"
#include "orv/Manager.h"
#include "orv/Notify.h"

namespace Orv {

EditStepButton::EditStepButton(MObject* parent, unsigned id, CRect rect, char glyph)
    : MControlFont(parent, id, rect, 1, 1), m_glyph(glyph) {}

void EditStepButton::SetState(int state) {
    // Mouse moves call this on every move, so it repaints only when the state really changes.
    if (m_state == state) return;
    m_state = state;
    UpdateControl(1);
}

void EditStepButton::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    // Disabling forces frame 3. Enabling returns to 0, so any hover shows again only after the
    // next move.
    m_state = enabled ? 0 : 3;
}

void EditStepButton::DrawControl(Canvas& canvas, CRect) {
    DrawCached(canvas, [this](Canvas& cache) {
        const CRect r = GetRect();
        const int frame = IsEnabled() ? m_state : 3;
        const Bitmap* strip = GetStateImage();
        // The frame count is clamped to at least 1 so the division below never divides by zero.
        // Requiring the strip to be at least that wide keeps w at 1 or more. Example: a 64-pixel
        // strip with 4 frames gives w = 16, and frame 2 is copied from x 32 to 48.
        const int frames = std::max(GetFrames(), 1);
        if (strip && !strip->IsNull() && strip->Width() >= frames) {
            const int w = strip->Width() / frames;
            cache.DrawBitmap(*strip, CRect(frame * w, 0, (frame + 1) * w, strip->Height()), r);
            return;
        }
        // Disabled draws dark, normal draws light grey, and hover or pressed use the accent
        // colour.
        const Argb ink = frame == 3 ? 0xFF5A5F66 : frame == 0 ? 0xFFB8BEC6 : Manager::GetSelectColor();
        const double cx = r.left + r.Width() / 2.0, cy = r.top + r.Height() / 2.0;
        // s is a quarter of the shorter side, so each stroke spans half of it. Example: a 16 by 12
        // rect gives s = 3 and 6-pixel strokes.
        const double s = std::min(r.Width(), r.Height()) / 4.0;
        if (m_glyph == '+' || m_glyph == '-') {
            cache.DrawLine({cx - s, cy}, {cx + s, cy}, ink, 1.5);
            if (m_glyph == '+') cache.DrawLine({cx, cy - s}, {cx, cy + s}, ink, 1.5);
        } else {
            // For '^' d is negative, which puts the middle vertex above the two ends, so the
            // chevron points up. Every other glyph points down.
            const double d = m_glyph == '^' ? -s / 2 : s / 2;
            const PointF v[] = {{cx - s, cy - d}, {cx, cy + d}, {cx + s, cy - d}};
            cache.StrokePolyline(v, ink, 1.5);
        }
    });
}

int EditStepButton::OnControlMouseMove(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    const bool inside = GetRect().PtInRect(point);
    // While the press is held, leaving shows 0 but m_down stays set, so coming back inside shows
    // the pressed frame again.
    SetState(inside ? (m_down ? 2 : 1) : 0);
    return inside ? 1 : 0;
}

int EditStepButton::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
    m_down = true;
    SetState(2);
    return 1;
}

int EditStepButton::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled()) return 0;
    // A click needs the press to have started inside and the release to land inside.
    const bool click = m_down && GetRect().PtInRect(point);
    m_down = false;
    SetState(GetRect().PtInRect(point) ? 1 : 0);
    // The state is written before the parent hears of it: its handler may delete this button.
    if (click) SendMessageW(NOTIFY_CLICK);
    return click ? 1 : 0;
}

}  // namespace Orv
