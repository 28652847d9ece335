#pragma once

#include "orv/MControlFont.h"

namespace Orv {

// The small image button of the number and spin fields: four frames (normal, hover, pressed, disabled),
// NOTIFY_CLICK when released over it after a press. Internal: the fields create their own.
class EditStepButton : public MControlFont {
public:
    // glyph: '+', '-', '^' or 'v', drawn when the skin image is missing.
    EditStepButton(MObject* parent, unsigned id, CRect rect, char glyph);

    const wchar_t* GetClassNameW() override { return L"CImageButton"; }
    void DrawControl(Canvas& canvas, CRect clip) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    void SetControlEnabled(int enabled) override;

private:
    void SetState(int state);

    char m_glyph;
    int m_state = 0;
    bool m_down = false;
};

}  // namespace Orv
