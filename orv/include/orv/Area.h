#pragma once

#include "orv/Color.h"
#include "orv/MControl.h"

namespace Orv {

// A tinted backdrop: the whole rectangle in one colour at alpha 200, over what lies beneath.
class ORV_API CArea : public MControl {
public:
    CArea(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;

    // The two values are kept for callers that read them back; only the colour changes the drawing.
    void SetTransparent(int first, int second, ColorRef colour);
    void GetTransparent(int& first, int& second) const {
        first = m_transparent[0];
        second = m_transparent[1];
    }
    ColorRef GetColor() const { return m_colour; }
    // Kept, not drawn: no area of the program shows a frame.
    void SetFrame(int width, Argb colour, int style);
    int GetFrameWidth() const { return m_frameWidth; }
    Argb GetFrameColor() const { return m_frameColour; }

private:
    ColorRef m_colour = 0xFFFFFF;
    int m_transparent[2] = {80, 80};
    int m_frameWidth = 0;
    Argb m_frameColour = 0xFF050505;
    int m_frameStyle = 0;
};

// A plain rectangle filled with an ARGB colour (the name is historical: the corners are square).
class ORV_API CRoundArea : public MControl {
public:
    CRoundArea(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;

    void SetColor(Argb colour);
    Argb GetColor() const { return m_colour; }

private:
    Argb m_colour = 0xC82B2B2B;
};

}  // namespace Orv
