/*
 * A colour swatch control that fills its rectangle with the area colour and strokes an outline
 * whose colour and width follow a hover and press state. Mouse moves set state 1 inside and 0
 * outside. A press inside sets state 2 and sends NOTIFY_BUTTONDOWN, and a release sends
 * NOTIFY_CLICK only when the press began on the swatch and ends inside it while it is enabled.
 * SetState repaints only on a real change. A disabled swatch draws a grey frame crossed by a red
 * diagonal instead.
 */
#include "orv/ColorCombo.h"

#include "orv/Canvas.h"
#include "orv/Manager.h"
#include "orv/Notify.h"

namespace Orv {

CColorCombo::CColorCombo(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, visible, enabled) {}

const wchar_t* CColorCombo::GetClassNameW() {
    return L"CColorCombo";
}

void CColorCombo::SetAreaColor(Argb colour) {
    m_colour = colour;
    UpdateControl(1, 0);
}

void CColorCombo::SetState(int state) {
    if (state == m_state) return;
    m_state = state;
    UpdateControl(1, 0);
}

void CColorCombo::DrawControl(Canvas& canvas, CRect) {
    const CRect r = GetRect();
    // The half-pixel inset puts a 1-pixel stroke on pixel centres inside r, so the outline stays
    // within the control's rectangle.
    const RectF box(r.left + 0.5, r.top + 0.5, r.Width() - 1, r.Height() - 1);
    canvas.FillRect(r, m_colour);
    if (!IsEnabled()) {
        canvas.StrokeRect(box, 0xFE808080, 1);
        canvas.DrawLine({double(r.left), double(r.bottom)}, {double(r.right), double(r.top)}, 0xFEFF0000, 1);
        return;
    }
    // On a dark page the classic near-black outline vanishes; hover and press show the theme colour.
    canvas.StrokeRect(box, m_state ? Manager::GetSelectColor() : 0xFE050505, m_state == 2 ? 2 : 1);
}

int CColorCombo::OnControlMouseMove(unsigned, CPoint point) {
    const bool inside = GetRect().PtInRect(point) != 0;
    // While the button is held, moves leave state 2 alone, so the pressed look stays even if the
    // pointer wanders out.
    if (IsEnabled() && !m_down) SetState(inside ? 1 : 0);
    return inside ? 1 : 0;
}

int CColorCombo::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
    m_down = true;
    SetState(2);
    SendMessageW(NOTIFY_BUTTONDOWN);
    return 1;
}

int CColorCombo::OnControlLButtonUp(unsigned, CPoint point) {
    const bool inside = GetRect().PtInRect(point) != 0;
    const bool click = m_down && inside && IsEnabled();
    m_down = false;
    SetState(inside ? 1 : 0);
    if (click) SendMessageW(NOTIFY_CLICK);
    return click ? 1 : 0;
}

}  // namespace Orv
