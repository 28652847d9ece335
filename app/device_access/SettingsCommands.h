#pragma once

#include "device_access/HidDeviceManager.h"
#include "store/ConfigStore.h"

namespace vantrel {

// The settings commands: each reads what it sends from the store at the moment it runs (the pages store
// a change before they queue the command), builds one report and sends it as one transaction.
//
// Each returns true when the mouse answered. False when the command was dropped: no interface takes
// commands, the write failed, or the mouse did not answer within the transaction's wait. The stored
// values stay as they are either way, so a later write brings the mouse up to date; nothing is retried.
// A profile the store does not have (or no open store) sends nothing and gives false: a profile that
// cannot be read has no settings to give, and its missing values would reach the mouse as zeros.

// The DPI stages and the active stage of the profile.
bool SetDpiTable(HidDeviceManager& device, ConfigStore& store, int profile);
// Report rate, response time, sleep, game mode and lift-off of the profile.
bool SetPerformance(HidDeviceManager& device, ConfigStore& store, int profile);
// The profile's active lighting mode; mode 0 when it has no active lighting row.
bool SetLightMode(HidDeviceManager& device, ConfigStore& store, int profile);
// Returns the mouse to its factory settings. The store is not touched.
bool ResetDevice(HidDeviceManager& device);

}  // namespace vantrel
