#pragma once

#include <cstdint>

#include "platform/PointerSettings.h"

namespace vantrel {

// The worker's task codes. The numbers are those the pages have always queued; codes without work of
// their own (10, 16, 17) are accepted and do nothing.
enum TaskCode : int {
    kTaskInitialise = 1,
    kTaskArrived = 2,
    kTaskRemoved = 3,
    kTaskModel = 4,
    kTaskRefreshWired = 5,
    kTaskRefreshConnected = 6,
    kTaskProfile = 7,
    kTaskMacros = 8,
    kTaskButtons = 9,
    kTaskNothing10 = 10,
    kTaskLightMode = 11,
    kTaskDpiTable = 12,
    kTaskPerformance13 = 13,
    kTaskPerformance14 = 14,
    kTaskPerformance15 = 15,
    kTaskNothing16 = 16,
    kTaskNothing17 = 17,
    kTaskLightingPause = 18,
    kTaskFactoryReset = 19,
    kTaskPointer = 20,
    kTaskDriverUpdate = 21,
    kTaskFirmwareUpdate = 22,
};

// Names the wait dialog shown for one task; 0 is none. Handed out by the worker when the task is queued.
using WaitTicket = std::uint64_t;

// One entry of the worker's queue: the code and what the code needs besides the store, so the worker
// never reads a control or a field that the user-interface thread may be changing.
struct DeviceTask {
    int code = 0;
    // Model choice: the device type the user chose; 0 keeps the stored one. Only the worker switches
    // the model, so a model chosen while it enumerates, uploads or polls waits for its turn.
    int deviceType = 0;
    // Pointer task: the setting to apply, as the control showed it when the user moved it.
    PointerSettingChanges pointer{};
    // The wait dialog to close when the task ends, on whichever path it ends.
    WaitTicket wait = 0;
};

}  // namespace vantrel
