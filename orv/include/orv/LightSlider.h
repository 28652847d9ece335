#pragma once

#include "orv/DeviceSlider.h"

namespace Orv {

// The lighting page's skinned slider (brightness, speed, saturation): a track image across the top of the
// control, filled up to the value, and a thumb at the bottom pointing up at it. Values minimum ... maximum,
// 0 ... 10 by default with the position at 5; the owner sets the range it needs (0 ... 255 for brightness
// and speed, 0 ... PaletteBar::kSaturationMax for the saturation that PaletteHSLToRGB divides by 200).
// NOTIFY_POSITION carries position + minimum; every release raises NOTIFY_CLICK. See DeviceSlider for the
// pointer and the threads.
//
// Geometry (relative to the control): the track runs from half a thumb width to the width less half a thumb
// width; the thumb's box, which is both what is drawn and what the pointer finds, is its image's size with
// its bottom 2 pixels above the control's bottom. Nothing is drawn outside the control.
class ORV_API LightSlider : public DeviceSlider {
public:
    LightSlider(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

    const wchar_t* GetClassNameW() override;
    void DrawControl(Canvas& canvas, CRect clip) override;

    // The track from the skin through the window's image cache: two rows of equal height, the empty track
    // on top and the filled track below (an image of one row or of an odd height is the empty track alone).
    // 0, leaving a plain rail, when the control has no window yet or the image is missing or empty.
    using MControlFont::SetImage;
    int SetImage(const wchar_t* file, int frames) override;
    // The thumb, its size that of the image. 0, leaving the marker drawn instead, when the control has no
    // window yet or the image is missing or empty.
    int SetThumbImage(const wchar_t* file);
    bool HasTrackImage() const { return m_trackImage != nullptr; }

protected:
    CRect CalcTrack() const override;
    CRect CalcThumb(int centreX, CPoint thumbSize) const override;

private:
    const Bitmap* m_trackImage = nullptr;  // owned by the window's image cache
};

}  // namespace Orv
