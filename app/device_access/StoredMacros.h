#pragma once

#include <vector>

#include "protocol/MacroArea.h"
#include "store/ConfigStore.h"

namespace vantrel {

// Every macro of the model's store with its events, in list order, as the area encoder takes them.
std::vector<protocol::Macro> ReadStoredMacros(ConfigStore& store);

}  // namespace vantrel

namespace vantrel {

// How many events (delays included) the macro may hold so that the mouse's macro memory still takes it
// beside every other stored macro. 0 when the others leave no room.
int MacroRoom(ConfigStore& store, int macroId);

}  // namespace vantrel
