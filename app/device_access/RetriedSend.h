#pragma once

#include "device_access/HidDeviceManager.h"
#include "protocol/Report.h"

namespace vantrel {

// Sends one report as a transaction and, when it fails, once more: a report lost on a busy receiver
// link usually gets through the second time, and every report of the button map and the macro area
// may be sent twice without harm. True when the mouse answered either time.
bool SendRetriedOnce(HidDeviceManager& device, const protocol::Report& report);

}  // namespace vantrel
