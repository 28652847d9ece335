/*
 * Two plain filled controls: CArea fills its rectangle with a ColorRef colour at alpha 200, and
 * CRoundArea fills with an Argb colour. Each setter asks for a redraw only when something drawn
 * changed, and drawing goes through DrawCached.
 */
#include "orv/Area.h"

#include "orv/Canvas.h"

namespace Orv {

CArea::CArea(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControl(parent, id, rect, visible, enabled) {}

const wchar_t* CArea::GetClassNameW() {
    return L"CArea";
}

// The two transparency values are always stored, but only a new colour leads to UpdateControl.
void CArea::SetTransparent(int first, int second, ColorRef colour) {
    m_transparent[0] = first;
    m_transparent[1] = second;
    if (colour == m_colour) return;
    m_colour = colour;
    UpdateControl(1, 0);
}

void CArea::SetFrame(int width, Argb colour, int style) {
    if (width == m_frameWidth && colour == m_frameColour && style == m_frameStyle) return;
    m_frameWidth = width;
    m_frameColour = colour;
    m_frameStyle = style;
    UpdateControl(1, 0);
}

void CArea::DrawControl(Canvas& canvas, CRect) {
    DrawCached(canvas, [this](Canvas& cache) { cache.FillRect(GetRect(), ArgbFromColorRef(m_colour, 200)); });
}

CRoundArea::CRoundArea(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControl(parent, id, rect, visible, enabled) {}

const wchar_t* CRoundArea::GetClassNameW() {
    return L"CRoundArea";
}

void CRoundArea::SetColor(Argb colour) {
    if (colour == m_colour) return;
    m_colour = colour;
    UpdateControl(1, 0);
}

void CRoundArea::DrawControl(Canvas& canvas, CRect) {
    DrawCached(canvas, [this](Canvas& cache) { cache.FillRect(GetRect(), m_colour); });
}

}  // namespace Orv
