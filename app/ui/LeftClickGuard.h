#pragma once

#include <span>

#include "device_access/DeviceDescription.h"
#include "store/StoreRecords.h"

namespace vantrel {

// A mouse whose buttons all lost the left click cannot be used to undo that, so no change may take the
// last left click away.

// How many of the mouse's buttons click left with these assignment rows of a profile: each button with a
// row by the row's function, each button without one by its factory function (`buttons`; without a
// description the first button is the one that clicks left). Only rows for the buttons the mouse keeps
// count.
int CountLeftClicks(std::span<const KeyAssignmentRecord> rows, const ButtonLayout* buttons);

// Whether button `change.keyCode` may take the function of `change` (type and values as they would be
// stored; a row whose values are both 0 gives the button back its factory function). A change is refused
// only when it takes the left click from a button and no other button clicks left afterwards.
bool KeepsLeftClick(std::span<const KeyAssignmentRecord> rows, const ButtonLayout* buttons,
                    const KeyAssignmentRecord& change);

}  // namespace vantrel
