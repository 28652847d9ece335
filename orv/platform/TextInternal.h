#pragma once

#include <pango/pango.h>

namespace Orv {

class TextLayout;

// The layout ready to draw with everything applied; null when the text system is unusable.
PangoLayout* PreparedLayout(TextLayout& layout);
// Horizontal shift for alignment that Pango cannot do itself (single lines are never wrapped).
double AlignmentShift(TextLayout& layout);

}  // namespace Orv
