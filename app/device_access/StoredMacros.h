#pragma once

#include <vector>

#include "protocol/MacroArea.h"
#include "store/ConfigStore.h"

namespace vantrel {

// Every macro of the model's store with its events, in list order, as the area encoder takes them.
std::vector<protocol::Macro> ReadStoredMacros(ConfigStore& store);

}  // namespace vantrel
