/*
 * Paints a DPI slider over its DeviceSlider base: an optional nine-grid background, white ticks
 * along the track, a low and a high caption on either side, then the base class's thumb. CalcTrack
 * and CalcThumb supply the track and thumb geometry used by the base class. SetBkgImage and
 * SetDPIDesc change what is drawn and repaint. The mouse wheel is swallowed without changing
 * anything.
 */
#include "orv/DPISlider.h"

#include <algorithm>

#include "orv/Canvas.h"
#include "orv/ControlHost.h"
#include "orv/Render.h"
#include "orv/ResourceCache.h"

namespace Orv {

namespace {

constexpr Argb kTick = 0xFFFFFFFF;
constexpr int kLabelWidth = 50;
constexpr int kLabelHeight = 20;
constexpr int kLowLabelLeft = 10;
constexpr int kHighLabelGap = 44;

void DrawLabel(Canvas& canvas, TextLayout& layout, const CString& text, const Font& font, const CRect& box,
               Argb colour) {
    // Centres the text in the box without clipping, unlike DPIControl's DrawCentred.
    layout.SetFont(font);
    layout.SetText(text);
    layout.SetWidth(box.Width());
    layout.SetAlign(TextAlign::Center);
    layout.SetWrap(TextWrap::SingleLine);
    const CPoint size = layout.Size();
    canvas.DrawText(layout, box.left, box.top + (box.Height() - size.y) / 2, colour);
}

}  // namespace

DPISlider::DPISlider(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : DeviceSlider(parent, id, rect, visible, enabled, 1, 256, 0, CPoint(16, 13)) {
    SetTextColor(0xFF050505);
    Place();
}

const wchar_t* DPISlider::GetClassNameW() {
    return L"DPISlider";
}

CRect DPISlider::CalcTrack() const {
    const CRect r = GetRect();
    // The track ends at kTrackRight or kTrackLeft short of the control's right edge, whichever is
    // nearer; on a control too narrow for that, std::max gives a zero-width track instead of an
    // inverted one.
    const int right = std::min(kTrackRight, r.Width() - kTrackLeft);
    return CRect(r.left + kTrackLeft, r.top + kTrackTop, r.left + std::max(kTrackLeft, right),
                 r.top + kTrackBottom);
}

CRect DPISlider::CalcThumb(int centreX, CPoint thumbSize) const {
    // The thumb is centred on centreX; centreX 100 with a 16-pixel thumb gives 92 to 108.
    const int left = centreX - thumbSize.x / 2;
    const int top = GetRect().top + kThumbTop;
    return CRect(left, top, left + thumbSize.x, top + thumbSize.y);
}

int DPISlider::SetImage(const wchar_t* file, int frames) {
    if (!GetManager() || !file) return 0;
    return TakeThumb(GetManager()->LoadSkinImage(file), frames) ? 1 : 0;
}

int DPISlider::SetBkgImage(const wchar_t* file) {
    m_background = Image();
    if (file && *file) {
        const CString name(file);
        // Names starting with '/' are used as given; any other name is looked up in the skin
        // folder.
        m_background = MRender::LoadImageFromFile(name.front() == L'/' ? name : GetSkinFolder() + name);
    }
    // An image of no pixels has nothing to cut corners from.
    if (m_background.Width() <= 0 || m_background.Height() <= 0) m_background = Image();
    UpdateControl(1, 0);
    // Returns 0 when no name was given or nothing usable was loaded.
    return m_background.IsEmpty() ? 0 : 1;
}

void DPISlider::SetDPIDesc(const CString& low, const CString& high) {
    if (low == m_low && high == m_high) return;
    m_low = low;
    m_high = high;
    UpdateControl(1, 0);
}

int DPISlider::OnControlScroll(int, unsigned, CPoint) {
    // The wheel is taken so that it does not scroll what lies below, and changes nothing.
    return 1;
}

void DPISlider::DrawControl(Canvas& canvas, CRect) {
    DrawCached(canvas, [this](Canvas& cache) {
        const CRect r = GetRect();
        cache.PushClip(r);
        if (!m_background.IsEmpty()) {
            const int w = m_background.Width();
            const int h = m_background.Height();
            // The corner is capped at half the image's width and height so the four corner slices
            // never overlap.
            const int corner = std::min({kBackgroundCorner, w / 2, h / 2});
            cache.DrawNineGrid(m_background.GetBitmap(), CRect(0, 0, w, h), r,
                               Borders{corner, corner, corner, corner});
        }
        const CRect track = GetTrackRect();
        // Ticks start at the track's left end and repeat every kTickSpacing up to its right end;
        // the half-pixel offset keeps each 1-pixel line sharp.
        for (int x = track.left; x <= track.right; x += kTickSpacing)
            cache.DrawLine({x + 0.5, double(r.top + kTrackTop)}, {x + 0.5, double(r.top + kTickBottom)},
                           kTick, 1);
        const Font font = GetFont();
        const Argb text = GetTextColor();
        DrawLabel(cache, m_lowLayout, m_low, font,
                  CRect(r.left + kLowLabelLeft, r.top + kTrackTop, r.left + kLowLabelLeft + kLabelWidth,
                        r.top + kTrackTop + kLabelHeight),
                  text);
        // The high label starts kHighLabelGap pixels past the track's end, at the same height as
        // the low label.
        const int highLeft = track.right + kHighLabelGap;
        DrawLabel(
            cache, m_highLayout, m_high, font,
            CRect(highLeft, r.top + kTrackTop, highLeft + kLabelWidth, r.top + kTrackTop + kLabelHeight),
            text);
        DrawThumb(cache);
        cache.PopClip();
    });
}

}  // namespace Orv
