/*
 * Works out the program folder from the executable's path, or from a test override. The per-user
 * data and settings folders are built from the XDG homes and the application name, made usable as
 * a file name. The override is one function-local static that every folder lookup reads first.
 */
#include "shell/Folders.h"

#include "orv/Manager.h"
#include "platform/UserFolders.h"

namespace vantrel {

namespace {

std::string& ProgramFolderOverride() {
    static std::string folder;
    return folder;
}

std::string ExecutableFolder() {
    if (!ProgramFolderOverride().empty()) return ProgramFolderOverride();
    const std::string exe = ExecutablePath();
    const auto slash = exe.find_last_of('/');
    // A path without '/' gives an empty folder; an executable at "/prog" gives "/".
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : exe.substr(0, slash);
}

}  // namespace

void SetProgramFolderForTesting(const std::string& folder) {
    ProgramFolderOverride() = folder;
}

Orv::CString GetModuleFolder() {
    Orv::CString folder = Orv::PathFromBytes(ExecutableFolder());
    // '/' is added only when it is missing, so "/" stays "/" and an empty folder becomes "/".
    if (folder.empty() || folder.back() != L'/') folder.push_back(L'/');
    return folder;
}

Orv::CString GetExeFolder() {
    return Orv::PathFromBytes(ExecutableFolder());
}

std::string AppFileName(const Orv::CString& applicationName) {
    std::string name = Orv::ToUtf8(applicationName);
    for (auto& c : name) {
        if (c == '/' || static_cast<unsigned char>(c) < 0x20) c = '_';
    }
    // For example ".." becomes "_..", and an empty name becomes "_".
    if (name.empty() || name == "." || name == "..") name = "_" + name;
    return name;
}

Orv::CString GetUserDataFolder() {
    const std::string base = XdgDataHome();
    if (base.empty()) return {};
    return Orv::PathFromBytes(base + "/" + AppFileName(Orv::Manager::GetDeviceName()) + " Files/");
}

std::string GetSettingsFolder() {
    const std::string base = XdgConfigHome();
    return base.empty() ? std::string() : base + "/" + AppFileName(Orv::Manager::GetDeviceName());
}

}  // namespace vantrel
