#pragma once

#include "orv/Color.h"
#include "orv/MControlFont.h"

namespace Orv {

// The palette's colour arithmetic, pure so that it can be checked without a window. Colours leave in the
// system's COLORREF byte order: red in the low byte, green in the middle, blue in the high byte.

// The hue of a position on a PaletteBar `width` pixels wide, in whole degrees: position × 360 ÷ (width − 10),
// the multiplication first. 0 for a bar with no room for a strip (10 pixels wide or less).
ORV_API int PaletteHueDegrees(int position, int width);
// The standard HSL-to-RGB conversion: hue as a fraction of the circle (wrapped into 0 ... 1), saturation and
// lightness clamped into 0 ... 1, each channel truncated into 0 ... 255, packed as a COLORREF.
ORV_API ColorRef PaletteHSLToColorRef(double hue, double saturation, double lightness);
// What PaletteBar::PaletteHSLToRGB gives for a bar of that width at that position: 0xFF000000 OR the colour
// of the position's hue with saturation ÷ 200 (the saturation clamped into 0 ... 200) and lightness 0.5.
ORV_API unsigned long PaletteHSLToRGB(int position, int width, int saturation);

// A thin rainbow strip with a thumb below it: the hue of the lighting colour. The strip runs 5 pixels in from
// each end; the position (pixels from the strip's left end, 0 ... width − 10, 180 at first) picks the hue.
// A press moves the thumb under the pointer and drags it until the release; the wheel moves it 2 pixels a
// notch. Only a release inside the bar raises NOTIFY_CLICK (2): the owner then reads the colour with
// GetSelectColor or PaletteHSLToRGB. Nothing is raised while dragging or on the wheel.
//
// A width of 10 pixels or less leaves no strip and position 0 (hue 0): nothing is divided by zero and
// nothing is drawn outside the control. Every call belongs to the user-interface thread; other threads post.
class ORV_API PaletteBar : public MControlFont {
public:
    static constexpr int kMargin = 5;
    static constexpr int kThumbColumn = 10;
    static constexpr int kInitialPosition = 180;
    static constexpr int kWheelStep = 2;
    // The saturation slider's range: PaletteHSLToRGB divides the saturation by 200.
    static constexpr int kSaturationMax = 200;

    PaletteBar(MObject* parent, unsigned id, CRect rect, int visible = 1);

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;
    void SetControlRect(CRect rect) override;
    void SetControlEnabled(int enabled) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlScroll(int delta, unsigned direction, CPoint point) override;
    LResult OnMessage(unsigned id, unsigned code, WParam wParam, LParam lParam) override;

    // The colour of the current hue at full saturation and lightness 0.5, 0xFF000000 OR a COLORREF. It
    // follows every move of the thumb; SetSelectColor stores another until the thumb moves again.
    unsigned long GetSelectColor() const { return m_selectColor; }
    void SetSelectColor(unsigned long colour);
    // The colour of the current hue with the given saturation (0 ... 200): see the free function.
    unsigned long PaletteHSLToRGB(int saturation) const;
    // Clamped into 0 ... width − 10; raises nothing.
    void SetPosition(int position);
    int GetPosition() const { return m_position; }
    int GetHue() const { return PaletteHueDegrees(m_position, GetRect().Width()); }
    bool IsDragging() const { return m_dragging; }

private:
    int MaxPosition() const;
    // Moves the thumb; the selected colour follows.
    void Move(int position);
    void MoveTo(CPoint point);

    int m_position = kInitialPosition;
    bool m_dragging = false;
    unsigned long m_selectColor = 0;
};

}  // namespace Orv
