#include "device_access/StoredMacros.h"

#include <algorithm>

namespace vantrel {

std::vector<protocol::Macro> ReadStoredMacros(ConfigStore& store) {
    std::vector<MacroRecord> records;
    store.ListMacros(records);
    std::vector<protocol::Macro> macros;
    macros.reserve(records.size());
    std::vector<MacroEventRecord> events;
    for (const MacroRecord& record : records) {
        protocol::Macro& macro = macros.emplace_back();
        macro.id = record.macroId;
        macro.name = record.name;
        macro.playType = record.playType;
        macro.playTimes = record.playTimes;
        macro.delayType = record.delayType;
        macro.delayTime = record.delayTime;
        store.ListMacroEvents(record.macroId, events);
        macro.events.reserve(events.size());
        for (const MacroEventRecord& event : events)
            macro.events.push_back({event.type, event.value, event.text});
    }
    return macros;
}

int MacroRoom(ConfigStore& store, int macroId) {
    std::vector<protocol::Macro> others = ReadStoredMacros(store);
    std::erase_if(others, [macroId](const protocol::Macro& macro) { return macro.id == macroId; });
    // The others take their slots whatever the order; a list row never needs more than one slot (delays
    // fold into the slot after them), so rows within the free slots always fit.
    const std::size_t used = protocol::EncodeMacroArea(others).bytes.size();
    const std::size_t free = used < protocol::kMacroAreaLimit ? protocol::kMacroAreaLimit - used : 0;
    return int(free / protocol::kMacroSlotLength);
}

}  // namespace vantrel
