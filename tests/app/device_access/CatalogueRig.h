#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "FakeDeviceHost.h"
#include "device_access/DeviceCatalogue.h"
#include "device_access/HidDeviceManager.h"
#include "shell/Folders.h"
#include "shell/Language.h"
#include "sim/StandIn.h"
#include "store/ConfigStore.h"
#include "support/ProgramFolder.h"
#include "support/UserEnvironment.h"

namespace vantrel::test {

// Everything the catalogue works with, as the main window wires it: a user of its own, a program
// folder, the stand-in mouse behind the transport, a store and a fake window.
struct CatalogueRig {
    explicit CatalogueRig(const std::string& programFolder) : folder(programFolder) {
        // Start-up makes the settings folder (the device type is only written into an existing one) and
        // the user data folder that holds the databases.
        std::filesystem::create_directories(GetSettingsFolder());
        std::filesystem::create_directories(Orv::PathToBytes(GetUserDataFolder()));
        SetLanguageId(kLanguageEnglish);
    }

    // What tasks 1 to 4 begin with, and what the notification poll of the worker does.
    void Rebuild() { catalogue.UpdateDeviceList(); }
    bool HearMouse() {
        HidReport buffer{};
        return transport.ReadNotification(buffer) == 1;
    }
    // The window's thread: every posted change goes to the catalogue.
    void RunPosted() {
        for (const DeviceInterfaceChange& change : host.TakePosted()) catalogue.UpdateUSBDevice(change);
    }

    UserEnvironment env;
    ScopedProgramFolder folder;
    std::shared_ptr<sim::StandIn> standIn = sim::StandIn::Create();
    HidDeviceManager transport{standIn->MakeBackend()};
    ConfigStore store;
    FakeDeviceHost host;
    DeviceCatalogue catalogue{host, transport, store, MakeEnumerationProbe(standIn->MakeBackend())};
};

}  // namespace vantrel::test
