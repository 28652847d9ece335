#pragma once

#include "orv/String.h"

namespace vantrel {

// Folders in wide text are paths: they keep bytes that are not UTF-8 (Orv::PathFromBytes), so they go
// back to the file system through Orv::PathToBytes, never Orv::ToUtf8.

// The program folder with a trailing '/': language files, device descriptions, skins, autostart.
Orv::CString GetModuleFolder();
// The program folder without a trailing '/': where config.xml is found.
Orv::CString GetExeFolder();
// "<data home>/<application name> Files/" with a trailing '/'; empty when the system names no home.
Orv::CString GetUserDataFolder();
// The folder of the per-user settings file: "<config home>/<application name>"; empty without a home.
std::string GetSettingsFolder();

// The application name as it may appear in a file name: path separators and control characters become
// '_', and a name that would mean "this folder" or "the parent folder" is made harmless.
std::string AppFileName(const Orv::CString& applicationName);

// Tests point the program folder at a data tree of their own; an empty folder restores the real one.
void SetProgramFolderForTesting(const std::string& folder);

}  // namespace vantrel
