#pragma once

// Stored macros that fill the mouse's macro area, for tests of uploads long enough to interrupt.

#include <vector>

#include "store/ConfigStore.h"

namespace vantrel::test {

// A macro of `keyPairs` presses and releases of one key; its id, or -1 when its events were not stored.
inline int AddKeyMacro(ConfigStore& store, const wchar_t* name, int keyPairs) {
    const int id = store.AddMacroNamed(name);
    std::vector<MacroEventRecord> events;
    for (int i = 0; i < keyPairs; ++i) {
        events.push_back({.macroId = id, .type = 2, .index = 2 * i, .value = 0x41});
        events.push_back({.macroId = id, .type = 3, .index = 2 * i + 1, .value = 0x41});
    }
    return store.AddMacroEvents(events) ? id : -1;
}

// 32 macros of 30 events: 3968 bytes, 147 chunks. False when the store refused any of it.
inline bool FillMacroArea(ConfigStore& store) {
    bool stored = true;
    for (int i = 0; i < 32; ++i) stored = AddKeyMacro(store, L"long", 15) >= 0 && stored;
    return stored;
}

}  // namespace vantrel::test
