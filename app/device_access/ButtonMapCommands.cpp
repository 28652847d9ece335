/*
 * Builds the button map report from the profile's stored key assignment rows and sends it with one
 * retry. Both SetButtonMap forms first check that the store has the profile, then share
 * SendButtonMap. They differ only in where the macro slots come from: one re-encodes the macros
 * the store holds now, the other takes the placement of an upload just sent.
 */
#include "device_access/ButtonMapCommands.h"

#include <algorithm>
#include <vector>

#include "device_access/RetriedSend.h"
#include "device_access/StoredMacros.h"
#include "protocol/ButtonMap.h"

namespace vantrel {

namespace {

bool SendButtonMap(HidDeviceManager& device, ConfigStore& store, int profile,
                   std::span<const protocol::MacroOnMouse> macros) {
    std::vector<KeyAssignmentRecord> records;
    store.ListKeyAssignments(profile, records);
    std::vector<protocol::ButtonAssignment> rows;
    rows.reserve(records.size());
    for (const KeyAssignmentRecord& record : records) {
        rows.push_back(
            {record.keyCode, record.macroType, record.macroValue, record.macroValue2, record.macroValue3});
    }
    return SendRetriedOnce(device, protocol::BuildButtonMapReport(rows, macros));
}

}  // namespace

bool SetButtonMap(HidDeviceManager& device, ConfigStore& store, int profile) {
    if (!store.HasProfile(profile)) return false;
    // Only the placed list of the freshly encoded macro area is passed on.
    return SendButtonMap(device, store, profile, protocol::EncodeMacroArea(ReadStoredMacros(store)).placed);
}

bool SetButtonMap(HidDeviceManager& device, ConfigStore& store, int profile,
                  std::span<const protocol::MacroOnMouse> macros) {
    if (!store.HasProfile(profile)) return false;
    return SendButtonMap(device, store, profile, macros);
}

}  // namespace vantrel
