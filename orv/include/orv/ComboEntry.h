#pragma once

#include "orv/Color.h"
#include "orv/String.h"

namespace Orv {

// One entry of a combo box, copied into its drop-down list when it opens. The icon and the colour are
// kept for the application and copied along; the lists draw the text only.
struct ComboEntry {
    CString text;
    CString icon;
    Argb colour = 0xFF000000;
    long data = 0;
};

}  // namespace Orv
