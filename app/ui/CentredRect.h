#pragma once

#include "orv/Geometry.h"
#include "orv/Window.h"

namespace vantrel {

// The screen rectangle of `size` centred on `owner`'s window. It follows the owner even where the owner
// lies partly off the screen, so a dialog never drifts away from the window it belongs to; without an
// owner it is centred on the usable area of the screen.
Orv::CRect CentredOn(Orv::WindowHandle owner, Orv::CPoint size);

}  // namespace vantrel
