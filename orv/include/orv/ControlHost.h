#pragma once

#include "orv/Export.h"
#include "orv/Geometry.h"
#include "orv/String.h"

namespace Orv {

class Bitmap;
class MControl;

// What a control needs from the paint manager that owns it. Controls never paint the window themselves:
// they only record dirty rectangles here, so painting stays on the window's thread and coalesces.
// The host must outlive every control attached to it: dying controls report themselves to it.
class ORV_API ControlHost {
public:
    virtual ~ControlHost();
    virtual void Invalidate(const CRect& rect, int erase) = 0;
    virtual MControl* GetFocusControl() = 0;
    virtual void SetFocusControl(MControl* control) = 0;
    virtual MControl* GetHoverControl() = 0;
    // Removal calls this for the control and each of its descendants before they die, so the host drops
    // every record that points at them (hover, focus, capture, caret, bubble, animation list, timers).
    virtual void ForgetControl(MControl* control) = 0;
    virtual void AddAnimation(MControl* control) = 0;
    virtual void SetCursor(int cursorId) = 0;
    virtual void ShowTooltip(const CString& text, const CRect& rect, unsigned ownerId) = 0;
    virtual void HideTooltip() = 0;
    // Null when the image cannot be loaded; the host's image cache keeps the bitmap alive.
    virtual const Bitmap* LoadSkinImage(const wchar_t* file) = 0;
    virtual const Bitmap* LoadResourceImage(unsigned resId, const CString& resType) = 0;
    // The embedded image a scroll bar draws its thumb with; 0 sends the bars to the skin files.
    virtual unsigned GetScrollImageId(int /*vertical*/) const { return 0; }
    // The family of a font the host registered under that name; empty when it has none.
    virtual CString GetFontFamily(const CString& /*name*/) const { return {}; }

    // Whether the focus was last moved with the keyboard (Tab) rather than by a press: controls show their
    // focus ring and take Space and Enter only then, as desktop users expect.
    bool IsFocusVisible() const { return focusVisible_; }
    void SetFocusVisible(bool visible) { focusVisible_ = visible; }

private:
    bool focusVisible_ = false;
};

}  // namespace Orv
