#pragma once

#include <span>

#include "device_access/HidDeviceManager.h"
#include "protocol/MacroArea.h"
#include "store/ConfigStore.h"

namespace vantrel {

// Sends the profile's button map: its assignment rows over the five default buttons, in one report,
// retried once. True when the mouse answered. A profile the store does not have (or no open store)
// sends nothing and gives false, as the settings commands do.
//
// A button bound to a macro names the macro by its slot in the mouse's macro area. This form works the
// slots out from the macros as the store has them now, which is what the mouse has once their upload
// is done.
bool SetButtonMap(HidDeviceManager& device, ConfigStore& store, int profile);

// The same with the slots of an upload that was just sent: after every macro upload the button map is
// sent again, because slots follow the list and a deleted or refused macro moves or drops the others.
bool SetButtonMap(HidDeviceManager& device, ConfigStore& store, int profile,
                  std::span<const protocol::MacroOnMouse> macros);

}  // namespace vantrel
