#include "device_access/StoredMacros.h"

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

}  // namespace vantrel
