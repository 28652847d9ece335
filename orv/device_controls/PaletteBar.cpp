/*
 * A hue strip with a thumb: each pixel column of the strip shows one hue at full saturation and
 * half lightness, and the thumb's position picks one of them. The position counts pixels from the
 * left margin and is clamped to the bar width less both margins. Every change of position goes
 * through Move, which recomputes the selected colour and redraws. A press starts a drag that
 * follows the pointer until release, a release inside sends a click notice, and the wheel steps
 * the position. The free conversion functions are shared by the drawing and the selection, so the
 * thumb and the strip always agree.
 */
#include "orv/PaletteBar.h"

#include <algorithm>
#include <cmath>

#include "orv/Canvas.h"
#include "orv/Manager.h"
#include "orv/Notify.h"

namespace Orv {

namespace {

constexpr Argb kDisabledVeil = 0xA0141414;
constexpr int kStripFromBottom = 17;
constexpr int kStripHeight = 5;

// One channel of the standard conversion: t is the hue shifted for the channel.
double Channel(double p, double q, double t) {
    // Callers pass a hue in [0,1) shifted by at most a third, so a single wrap brings t back into
    // [0,1]. The result then rises from p to q over the first sixth, holds q up to one half and
    // falls back to p by two thirds; for example p=0, q=1, t=0.25 gives 1.
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 1.0 / 2) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

// Truncated, as the conversion always was; the small allowance keeps a channel that is 1 in exact arithmetic
// (hue 60 or 180 degrees) at 255 when floating point lands a hair below.
std::uint8_t Byte(double v) {
    // The clamp keeps out-of-range inputs at 0 or 255 before narrowing, so a negative or oversized
    // channel never wraps around.
    return std::uint8_t(std::clamp(int(v * 255 + 1e-7), 0, 255));
}

}  // namespace

int PaletteHueDegrees(int position, int width) {
    // The room is the width less both margins, computed in 64 bits so that a large position times
    // 360 cannot overflow. A bar no wider than its margins gives hue 0. With a room of 360 the
    // position equals the degrees; position == room gives 360, which the HSL conversion wraps back
    // to hue 0.
    const long long room = (long long)width - 2 * PaletteBar::kMargin;
    if (room <= 0) return 0;
    return int((long long)position * 360 / room);
}

ColorRef PaletteHSLToColorRef(double hue, double saturation, double lightness) {
    // A non-finite hue becomes 0. Subtracting the floor wraps any hue into [0,1), so 1.25 becomes
    // 0.25 and -0.25 becomes 0.75.
    if (!std::isfinite(hue)) hue = 0;
    hue -= std::floor(hue);
    const double s = std::isfinite(saturation) ? std::clamp(saturation, 0.0, 1.0) : 0.0;
    const double l = std::isfinite(lightness) ? std::clamp(lightness, 0.0, 1.0) : 0.0;
    // With zero saturation the colour is grey, and all three channels take the lightness.
    if (s == 0) return MakeColorRef(Byte(l), Byte(l), Byte(l));
    // At l=0.5 and s=1 this gives q=1 and p=0, so the strip's channels span the full range from 0
    // to 255.
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    // Red is read a third of a turn ahead of the hue, green at the hue, and blue a third behind
    // it.
    return MakeColorRef(Byte(Channel(p, q, hue + 1.0 / 3)), Byte(Channel(p, q, hue)),
                        Byte(Channel(p, q, hue - 1.0 / 3)));
}

unsigned long PaletteHSLToRGB(int position, int width, int saturation) {
    const int hue = PaletteHueDegrees(position, width);
    const double s =
        std::clamp(saturation, 0, PaletteBar::kSaturationMax) / double(PaletteBar::kSaturationMax);
    // Saturation arrives on a scale of 0..kSaturationMax and is scaled to 0..1. Lightness is fixed
    // at one half, and the top byte is set on the result.
    return 0xFF000000UL | PaletteHSLToColorRef(hue / 360.0, s, 0.5);
}

PaletteBar::PaletteBar(MObject* parent, unsigned id, CRect rect, int visible)
    : MControlFont(parent, id, rect, visible, 1) {
    // The constructor calls Move so that the initial position is clamped to the initial width and
    // m_selectColor matches it.
    Move(m_position);
}

const wchar_t* PaletteBar::GetClassNameW() {
    return L"PaletteBar";
}

int PaletteBar::MaxPosition() const {
    // Never negative, so a bar narrower than its margins pins the position at 0.
    return std::max(0, GetRect().Width() - 2 * kMargin);
}

void PaletteBar::Move(int position) {
    // The colour is recomputed at full saturation here, which replaces any colour set through
    // SetSelectColor.
    m_position = std::clamp(position, 0, MaxPosition());
    m_selectColor = Orv::PaletteHSLToRGB(m_position, GetRect().Width(), kSaturationMax);
    UpdateControl(1, 0);
}

void PaletteBar::MoveTo(CPoint point) {
    // The window x is converted to a position: a pointer at the bar's left edge plus kMargin gives
    // 0.
    Move(point.x - GetRect().left - kMargin);
}

void PaletteBar::SetPosition(int position) {
    Move(position);
}

void PaletteBar::SetSelectColor(unsigned long colour) {
    // The colour is stored apart from the position and keeps until the next Move; an unchanged
    // value skips the redraw.
    if (colour == m_selectColor) return;
    m_selectColor = colour;
    UpdateControl(1, 0);
}

unsigned long PaletteBar::PaletteHSLToRGB(int saturation) const {
    // Gives the colour of the current hue at another saturation without touching the stored
    // selection.
    return Orv::PaletteHSLToRGB(m_position, GetRect().Width(), saturation);
}

void PaletteBar::SetControlRect(CRect rect) {
    if (rect == GetRect()) return;
    MControlFont::SetControlRect(rect);
    // The same position may stand for another hue on a bar of another width.
    Move(m_position);
}

void PaletteBar::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    // Disabling ends any drag, so a later move does not carry it on.
    if (!enabled) m_dragging = false;
    UpdateControl(1, 0);
}

int PaletteBar::OnControlMouseMove(unsigned, CPoint point) {
    if (!IsVisible() || !IsEnabled()) return 0;
    // The drag follows the pointer beyond the bar's ends too, clamped there, as sliders do.
    if (m_dragging) {
        MoveTo(point);
        return 1;
    }
    // Outside a drag, hovering only reports whether the pointer is over the bar; the thumb stays
    // where it is.
    return GetRect().PtInRect(point) ? 1 : 0;
}

int PaletteBar::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsVisible() || !IsEnabled() || !GetRect().PtInRect(point)) return 0;
    // A press beside the thumb jumps it under the pointer, which then holds it: the drag starts either way.
    m_dragging = true;
    MoveTo(point);
    return 1;
}

int PaletteBar::OnControlLButtonUp(unsigned, CPoint point) {
    const bool dragged = m_dragging;
    m_dragging = false;
    // The drag ends whatever happens. A release outside the bar still returns 1 when a drag was
    // running. A release inside sends the click even when the press was elsewhere.
    if (!IsVisible() || !IsEnabled() || !GetRect().PtInRect(point)) return dragged ? 1 : 0;
    SendMessageW(NOTIFY_CLICK);
    return 1;
}

int PaletteBar::OnControlScroll(int, unsigned direction, CPoint point) {
    if (!IsVisible() || !IsEnabled() || !GetRect().PtInRect(point)) return 0;
    // Direction 1 steps left and any other value steps right; Move clamps at both ends.
    Move(m_position + (direction == 1 ? -kWheelStep : kWheelStep));
    return 1;
}

LResult PaletteBar::OnMessage(unsigned, unsigned, WParam, LParam) {
    return 0;
}

void PaletteBar::DrawControl(Canvas& canvas, CRect) {
    DrawCached(canvas, [this](Canvas& cache) {
        const CRect r = GetRect();
        const int width = r.Width();
        cache.PushClip(r);
        const int top = r.bottom - kStripFromBottom;
        // There is one column per position: columns kMargin..width-kMargin-1 map to positions
        // 0..room-1 through the same hue function Move uses.
        for (int x = kMargin; x <= width - kMargin - 1; ++x) {
            const int hue = PaletteHueDegrees(x - kMargin, width);
            const ColorRef colour = PaletteHSLToColorRef(hue / 360.0, 1, 0.5);
            cache.FillRect(RectF(r.left + x, top, 1, kStripHeight), ArgbFromColorRef(colour));
        }
        // The veil is drawn only when the strip has any width.
        if (!IsEnabled() && width > 2 * kMargin)
            cache.FillRect(RectF(r.left + kMargin, top, width - 2 * kMargin, kStripHeight), kDisabledVeil);
        const Bitmap* thumb = GetStateImage();
        const int tw = GetFrameWidth();
        const int th = GetImageHeight();
        // The thumb's left edge is the bar's left plus the position, with no margin added.
        const int left = r.left + m_position;
        const std::uint8_t alpha = IsEnabled() ? 255 : 110;
        // The image is used only when it is loaded, not empty and of positive frame size. Its
        // source rectangle starts at 0,0, and it is placed 2 pixels above the bar's bottom.
        if (thumb && !thumb->IsNull() && tw > 0 && th > 0) {
            cache.DrawBitmap(*thumb, CRect(0, 0, tw, th), RectF(left, r.bottom - th - 2, tw, th), alpha);
        } else {
            // Without a thumb image, a marker in the thumb's column pointing up at the strip.
            const double bottom = r.bottom - 2;
            // A triangle whose apex is centred over the thumb column, kThumbColumn above the base
            // line, with a base as wide as the column.
            const PointF marker[] = {{left + kThumbColumn / 2.0, bottom - kThumbColumn},
                                     {double(left + kThumbColumn), bottom},
                                     {double(left), bottom}};
            cache.FillPolygon(marker, IsEnabled() ? 0xFFF4F5F8 : 0xFF4A4E58);
        }
        cache.PopClip();
    });
}

}  // namespace Orv
