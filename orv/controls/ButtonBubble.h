#pragma once

// Internal: the bubble tip beside a button (CImageButton, CHelpButton), through the paint manager's bubble
// window, which is one per dialog and remembers which control it shows for.

#include "orv/Geometry.h"
#include "orv/String.h"

namespace Orv {

class MControl;

// Shows text in the window's bubble tip at a point in window coordinates, owned by the button; false when
// nothing could be shown (no text, no window).
bool ShowButtonBubble(MControl& owner, const CString& text, CPoint point, int mode);
// Hides the bubble when owner is the one showing it.
void HideButtonBubble(MControl& owner);

}  // namespace Orv
