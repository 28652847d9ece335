#include "device_access/SettingsCommands.h"

#include <algorithm>
#include <vector>

#include "protocol/SettingsReports.h"
#include "protocol/StoredSettings.h"

namespace vantrel {

namespace {

protocol::StoredValue ValuesOf(ConfigStore& store, int profile) {
    return [&store, profile](std::wstring_view key) {
        // A key the profile lacks reads as empty text, and so as 0, as every reader of the store does.
        std::wstring value;
        store.GetConfigValue(profile, key, value);
        return value;
    };
}

bool Send(HidDeviceManager& device, const protocol::Report& report) {
    // The transaction overwrites its buffer with the answer, which the program does not look at.
    HidReport transaction = report;
    return device.SendReport(transaction);
}

}  // namespace

bool SetDpiTable(HidDeviceManager& device, ConfigStore& store, int profile) {
    if (!store.HasProfile(profile)) return false;
    return Send(device,
                protocol::BuildDpiTableReport(protocol::ReadDpiTableSettings(ValuesOf(store, profile))));
}

bool SetPerformance(HidDeviceManager& device, ConfigStore& store, int profile) {
    if (!store.HasProfile(profile)) return false;
    return Send(device, protocol::BuildPerformanceReport(
                            protocol::ReadPerformanceSettings(ValuesOf(store, profile))));
}

bool SetLightMode(HidDeviceManager& device, ConfigStore& store, int profile) {
    if (!store.HasProfile(profile)) return false;
    return Send(device, protocol::BuildLightModeReport(store.GetActiveLightMode(profile)));
}

bool ResetDevice(HidDeviceManager& device) {
    return Send(device, protocol::BuildResetReport());
}

}  // namespace vantrel
