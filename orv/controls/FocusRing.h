#pragma once

// Internal to the controls: the ring that shows which control the keyboard reached with Tab. Buttons and
// edit fields draw the same one.

#include "orv/Canvas.h"
#include "orv/Geometry.h"

namespace Orv {

class MControl;

// Whether the control is focused and enabled while the window shows the focus as the keyboard moved it
// (a press hides the ring until Tab moves the focus again).
bool ShowsFocusRing(const MControl& control);
// The ring, inset inside rect so that it never leaves the control.
void DrawFocusRing(Canvas& canvas, const CRect& rect);

}  // namespace Orv
