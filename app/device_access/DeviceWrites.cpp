#include "device_access/DeviceWrites.h"

#include "device_access/ButtonMapCommands.h"
#include "device_access/MacroUpload.h"
#include "device_access/SettingsCommands.h"

namespace vantrel {

namespace {

// The settings commands send once; a report lost on a busy receiver link usually gets through the second
// time, and each may be sent twice without harm.
template <class Command>
bool Twice(Command command) {
    return command() || command();
}

}  // namespace

DeviceWrites::DeviceWrites(HidDeviceManager& transport, ConfigStore& store)
    : transport_(transport), store_(store) {}

unsigned DeviceWrites::Owed() const {
    const auto found = owed_.find(transport_.SelectedDeviceType());
    return found == owed_.end() ? 0u : found->second;
}

void DeviceWrites::Owe(unsigned settings, bool owed) {
    unsigned& bits = owed_[transport_.SelectedDeviceType()];
    bits = owed ? (bits | settings) : (bits & ~settings);
}

bool DeviceWrites::SendOne(unsigned setting, int profile) {
    switch (setting) {
        case kSettingDpiTable:
            return Twice([&] { return SetDpiTable(transport_, store_, profile); });
        case kSettingPerformance:
            return Twice([&] { return SetPerformance(transport_, store_, profile); });
        case kSettingLightMode:
            return Twice([&] { return SetLightMode(transport_, store_, profile); });
        case kSettingButtonMap:
            // Retried inside.
            return SetButtonMap(transport_, store_, profile);
        default:
            return false;
    }
}

DeviceWriteResult DeviceWrites::Send(int task, unsigned setting, const std::stop_token& stop) {
    return SendSettings(task, setting, stop);
}

DeviceWriteResult DeviceWrites::SendAll(int task, const std::stop_token& stop) {
    return SendSettings(task, kProfileSettings, stop);
}

std::optional<DeviceWriteResult> DeviceWrites::SendOwed(int task, const std::stop_token& stop) {
    const unsigned owed = Owed();
    if (owed == 0) return std::nullopt;
    return SendSettings(task, owed, stop);
}

DeviceWriteResult DeviceWrites::SendSettings(int task, unsigned settings, const std::stop_token& stop) {
    DeviceWriteResult result;
    result.task = task;
    const int profile = store_.GetActiveProfile();
    for (const unsigned setting : {kSettingDpiTable, kSettingPerformance, kSettingLightMode}) {
        if (!(settings & setting)) continue;
        if (stop.stop_requested()) {
            result.outcome = DeviceWriteOutcome::Stopped;
            return result;
        }
        const bool sent = SendOne(setting, profile);
        Owe(setting, !sent);
        if (!sent) result.outcome = DeviceWriteOutcome::Failed;
    }
    if (settings & kSettingMacroArea) {
        if (stop.stop_requested()) {
            result.outcome = DeviceWriteOutcome::Stopped;
            return result;
        }
        const MacroUploadResult upload = UploadMacros(transport_, store_, stop);
        result.refusedMacros = upload.refused;
        switch (upload.outcome) {
            case MacroUploadOutcome::Sent: {
                Owe(kSettingMacroArea, false);
                // Buttons name macros by their slots, which follow the list: a deleted or refused macro
                // moves the others, so the map always follows the area.
                const bool mapped = SetButtonMap(transport_, store_, profile, upload.placed);
                Owe(kSettingButtonMap, !mapped);
                if (!mapped) result.outcome = DeviceWriteOutcome::Failed;
                return result;
            }
            case MacroUploadOutcome::Stopped:
                // Half an area is on the mouse: the whole one is owed, and the map with it.
                Owe(kSettingMacroArea | kSettingButtonMap, true);
                result.outcome = DeviceWriteOutcome::Stopped;
                return result;
            case MacroUploadOutcome::Failed:
                // A map naming slots of an area that did not arrive would play the wrong macros.
                Owe(kSettingMacroArea | kSettingButtonMap, true);
                result.outcome = DeviceWriteOutcome::Failed;
                return result;
        }
    }
    if (settings & kSettingButtonMap) {
        if (stop.stop_requested()) {
            result.outcome = DeviceWriteOutcome::Stopped;
            return result;
        }
        const bool sent = SendOne(kSettingButtonMap, profile);
        Owe(kSettingButtonMap, !sent);
        if (!sent) result.outcome = DeviceWriteOutcome::Failed;
    }
    return result;
}

}  // namespace vantrel
