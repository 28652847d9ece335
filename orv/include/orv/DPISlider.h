#pragma once

#include "orv/DeviceSlider.h"
#include "orv/Image.h"
#include "orv/Text.h"

namespace Orv {

// The wide ruler that sets the value of the selected DPI stage: values 1 ... 256 by default (the page
// multiplies by 50), a tick every 16 pixels, the low and high labels at its ends and a thumb below it
// pointing up at the value. NOTIFY_POSITION carries position + minimum (1 ... 256); every release raises
// NOTIFY_CLICK. See DeviceSlider for the pointer and the threads.
//
// Geometry (relative to the control): the ruler runs from x = 100 to x = 836 (less when the control is
// narrower than 936 pixels, keeping 100 pixels free at the right), ticks from y = 40 to 55, the thumb's top
// at y = 70, the low label in (10, 40) - (60, 60) and the high label 44 pixels right of the ruler's end.
// Nothing is drawn outside the control.
class ORV_API DPISlider : public DeviceSlider {
public:
    static constexpr int kTrackLeft = 100;
    static constexpr int kTrackRight = 836;
    static constexpr int kTrackTop = 40;
    static constexpr int kTrackBottom = 70;
    static constexpr int kTickSpacing = 16;
    static constexpr int kTickBottom = 55;
    static constexpr int kThumbTop = 70;
    static constexpr int kBackgroundCorner = 10;

    DPISlider(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;
    int OnControlScroll(int delta, unsigned direction, CPoint point) override;

    // The thumb strip from the skin through the window's image cache; the thumb takes the size of one frame
    // (the frame of the state is drawn: idle, over, dragging). 0, leaving the marker drawn instead, when the
    // control has no window yet or the image is missing, empty or narrower than its frames.
    using MControlFont::SetImage;
    int SetImage(const wchar_t* file, int frames) override;
    // The background, drawn as a frame over the whole control (corners of 10 pixels), read from the skin
    // folder. False, with no background, when the file is missing or damaged.
    int SetBkgImage(const wchar_t* file);
    void SetDPIDesc(const CString& low, const CString& high);
    const CString& GetLowDesc() const { return m_low; }
    const CString& GetHighDesc() const { return m_high; }

protected:
    CRect CalcTrack() const override;
    CRect CalcThumb(int centreX, CPoint thumbSize) const override;

private:
    Image m_background;
    CString m_low = L"50";
    CString m_high = L"12800";
    TextLayout m_lowLayout;
    TextLayout m_highLayout;
};

}  // namespace Orv
