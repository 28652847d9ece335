#pragma once

#include <map>
#include <optional>
#include <stop_token>

#include "device_access/HidDeviceManager.h"
#include "device_access/WorkerHost.h"
#include "store/ConfigStore.h"

namespace vantrel {

// The settings the worker writes to the mouse, as bits of what is still owed to it.
enum DeviceSetting : unsigned {
    kSettingDpiTable = 1u << 0,
    kSettingPerformance = 1u << 1,
    kSettingLightMode = 1u << 2,
    kSettingButtonMap = 1u << 3,
    kSettingMacroArea = 1u << 4,
};
inline constexpr unsigned kProfileSettings =
    kSettingDpiTable | kSettingPerformance | kSettingLightMode | kSettingButtonMap | kSettingMacroArea;

// Writes the active profile's settings to the mouse on the worker thread. A command that goes
// unanswered is sent once more; one that still fails (or finds no mouse) is owed to that model's
// mouse and sent when it is there again, so a change made while the mouse was away is not lost. Every
// write reads the store when it runs. Used by the worker thread only.
class DeviceWrites {
public:
    DeviceWrites(HidDeviceManager& transport, ConfigStore& store);

    // One setting, for the tasks of the pages.
    DeviceWriteResult Send(int task, unsigned setting, const std::stop_token& stop);
    // Every setting of the profile now active, in the order the mouse has always been sent them, the
    // button map after the macro area, whose slots it names.
    DeviceWriteResult SendAll(int task, const std::stop_token& stop);
    // What the model now selected is owed; nothing when it is owed nothing.
    std::optional<DeviceWriteResult> SendOwed(int task, const std::stop_token& stop);
    unsigned Owed() const;

private:
    DeviceWriteResult SendSettings(int task, unsigned settings, const std::stop_token& stop);
    bool SendOne(unsigned setting, int profile);
    void Owe(unsigned settings, bool owed);

    HidDeviceManager& transport_;
    ConfigStore& store_;
    // By device type: each model's store holds its own settings.
    std::map<int, unsigned> owed_;
};

}  // namespace vantrel
