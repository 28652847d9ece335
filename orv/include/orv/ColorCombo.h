#pragma once

#include "orv/MControlFont.h"

namespace Orv {

// A colour field with a combo box's place on a page: it shows one colour (crossed out while disabled) and
// opens nothing itself. A press inside notifies NOTIFY_BUTTONDOWN and the release after it
// NOTIFY_CLICK; the page decides what a click opens.
class ORV_API CColorCombo : public MControlFont {
public:
    CColorCombo(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;

    void SetAreaColor(Argb colour);
    Argb GetAreaColor() const { return m_colour; }
    int GetState() const { return m_state; }

private:
    void SetState(int state);

    Argb m_colour = 0xFEFFFF00;
    int m_state = 0;
    bool m_down = false;
};

}  // namespace Orv
