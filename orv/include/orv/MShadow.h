#pragma once

#include "orv/Color.h"
#include "orv/Export.h"
#include "orv/Geometry.h"
#include "orv/String.h"

namespace Orv {

class PaintManager;

// The drop shadow that follows a dialog. A shadow needs per-pixel alpha, which only a compositing
// display gives; everywhere else (and in this build always) it is absent: Create refuses and nothing is
// drawn, while the parameters are still kept and checked. Setters refuse a value out of range with 0
// and keep the old one; a valid value gives 1.
class ORV_API MShadow {
public:
    MShadow() = default;
    MShadow(const MShadow&) = delete;
    MShadow& operator=(const MShadow&) = delete;

    // Whether this display can show shadows; force checks again instead of using the first answer.
    static bool Initialize(bool force = false);

    // Attaches the shadow to the manager's window; 0 when showing is off or the display cannot show it.
    int Create(PaintManager* manager);

    void ShowShadow(int show) { show_ = show != 0; }
    int IsShowShadow() const { return show_ ? 1 : 0; }
    void DisableShadow(int disable) { disabled_ = disable != 0; }
    int IsDisableShadow() const { return disabled_ ? 1 : 0; }
    // True when a shadow window exists and is drawn.
    bool IsDrawn() const { return manager_ != nullptr && show_ && !disabled_; }

    int SetSize(int size);                 // -35 ... 35
    int SetSharpness(unsigned sharpness);  // 0 ... 35
    int SetDarkness(unsigned darkness);    // 0 ... 255
    int SetPosition(int x, int y);         // each -35 ... 35
    int SetColor(ColorRef color);
    int SetImage(const wchar_t* file);  // a skin file drawn as a nine-grid instead of the computed shadow
    int SetImage(unsigned resId);
    int SetShadowCorner(CRect corner);  // no negative member
    int CopyShadow(const MShadow* other);

    int GetSize() const { return size_; }
    unsigned GetSharpness() const { return sharpness_; }
    unsigned GetDarkness() const { return darkness_; }
    CPoint GetPosition() const { return {x_, y_}; }
    ColorRef GetColor() const { return color_; }
    const CString& GetImageFile() const { return imageFile_; }
    CRect GetShadowCorner() const { return corner_; }

private:
    PaintManager* manager_ = nullptr;
    bool show_ = false;
    bool disabled_ = false;
    int size_ = 0;
    unsigned sharpness_ = 5;
    unsigned darkness_ = 150;
    int x_ = 5;
    int y_ = 5;
    ColorRef color_ = 0;
    bool imageMode_ = false;
    CString imageFile_;
    unsigned imageId_ = 0;
    CRect corner_;
};

}  // namespace Orv
