#pragma once

#include <string_view>

#include "orv/String.h"

namespace vantrel {

// Named values of the per-user settings file of this application (its folder is named after the
// application name). Readers fall back as the program expects when the file or a value is missing;
// writers do nothing when the settings folder does not exist yet (start-up creates it).

// Stored language: 0 when absent, unreadable or not a number; creates the settings folder when it is
// missing (returning 0), and answers 2052 when that fails or the folder cannot be used at all.
int ReadLanguageId();
void WriteLanguageId(int languageId);

// Stored model (device type); 0 when absent. Never creates the folder.
int ReadDeviceType();
void WriteDeviceType(int deviceType);

// Any value as a number; every failure reads as 0. Creates the folder when it is missing.
int GetRegistryInt(std::wstring_view name);
void SetRegistryString(std::wstring_view name, std::wstring_view text);

void SetAutorunMinimize(bool on);
// True: closing the window hides it to the notification area; false: closing ends the program.
void SetExitMode(bool hideToTray);

}  // namespace vantrel
