#include "controls/FocusRing.h"

#include "orv/ControlHost.h"
#include "orv/MControl.h"

namespace Orv {

namespace {

// Light, so that it stands apart from the accent edge of hover, press and editing.
constexpr Argb kRingColour = 0xD0FFFFFF;

}  // namespace

bool ShowsFocusRing(const MControl& control) {
    const ControlHost* host = control.GetManager();
    return control.IsFocused() && control.IsEnabled() && control.IsVisible() && host &&
           host->IsFocusVisible();
}

void DrawFocusRing(Canvas& canvas, const CRect& rect) {
    canvas.StrokeRoundRect(RectF(rect.left + 3.5, rect.top + 3.5, rect.Width() - 7, rect.Height() - 7), 3,
                           kRingColour, 1);
}

}  // namespace Orv
