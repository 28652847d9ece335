#include "shell/Startup.h"

#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <string>

#include "orv/Display.h"
#include "orv/Manager.h"
#include "platform/DesktopLanguage.h"
#include "platform/FileSystem.h"
#include "platform/SettingsFile.h"
#include "platform/SingleInstance.h"
#include "platform/UserFolders.h"
#include "shell/AppSettings.h"
#include "shell/DpiPolicy.h"
#include "shell/Folders.h"
#include "shell/Language.h"
#include "shell/SoftwareInfo.h"

namespace vantrel {

namespace {

void Complain(const std::string& text) {
    std::fprintf(stderr, "vantrel: %s\n", text.c_str());
}

bool dpiAware = false;

void DecideDpiAwareness() {
    Orv::ScreenInfo screen;
    if (!Orv::QueryPrimaryScreen(screen)) return;
    dpiAware = ShouldBeDpiAware(screen.width, screen.height,
                                [&screen] { return MonitorScaleFromDpi(screen.horizontalDpi); });
}

void ChooseLanguage() {
    const LanguageChoice choice = ChooseStartupLanguage(ReadLanguageId(), DesktopLanguageName());
    SetLanguageId(choice.languageId);
    if (choice.writeBack) WriteLanguageId(choice.languageId);
    if (SettingsFile(GetSettingsFolder()).GetKeyState() != SettingsFile::KeyState::Present) {
        Complain("settings cannot be kept: the folder \"" + GetSettingsFolder() +
                 "\" cannot be created (is XDG_CONFIG_HOME or HOME writable?)");
    }
}

void PrepareUserFolders() {
    const Orv::CString userFolder = GetUserDataFolder();
    if (userFolder.empty()) {
        Complain("no home folder is known (HOME and XDG_DATA_HOME are unset): settings will not be kept");
        return;
    }
    if (!CreateFolderTree(userFolder + L"db")) {
        Complain("cannot create \"" + Orv::PathToBytes(userFolder) + "db\": profiles cannot be stored");
    }
    DeleteFolder(userFolder + L"edit");
    CreateFolderTree(userFolder + L"edit");
}

}  // namespace

bool IsProcessDpiAware() {
    return dpiAware;
}

int RunStartup(const std::function<int(SingleInstance& instance)>& runMainWindow) {
    // 1. Screen: connect to the display and decide whether the program scales itself.
    std::string error;
    if (!Orv::StartVideo(error)) {
        Complain(error);
        return 1;
    }
    DecideDpiAwareness();

    // 2. Application identity from config.xml.
    LoadSoftwareInfo();

    // 3. One copy per user: a later copy asks the running one to come forward and ends.
    const std::string appName = AppFileName(Orv::Manager::GetDeviceName());
    const std::string runtimeFolder = XdgRuntimeDir();
    const std::unique_ptr<SingleInstance> instance = SingleInstance::Claim(runtimeFolder, appName);
    if (instance->role() == SingleInstance::Role::Second) {
        SendInstanceMessage(runtimeFolder, appName, InstanceMessage::Activate());
        return 0;
    }

    // 4-5. Process privileges and the graphics library need no start-up step here.

    // 6. Language: the stored choice, else one that suits the desktop, written back.
    ChooseLanguage();

    // 7. The module the library reads application resources from.
    Orv::Manager::SetInstance(::dlopen(nullptr, RTLD_LAZY));

    // 8. Per-user folders: "db" with its parents, and an empty scratch folder "edit".
    PrepareUserFolders();

    // 9. Nothing to initialise for components.

    // 10. Main window.
    if (!runMainWindow) {
        Complain("no main window to run; start-up finished");
        return 0;
    }
    return runMainWindow(*instance);
}

}  // namespace vantrel
