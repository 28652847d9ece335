#pragma once

#include <string>
#include <string_view>

#include "exchange/ExchangeResult.h"
#include "store/ConfigStore.h"

namespace vantrel {

// Profile files: a profile's button assignments, lighting, DPI stages, performance and pointer settings
// as XML, for saving a profile and loading it into another (or on another computer).

struct ProfileFileOptions {
    // Whether the model has lighting (its device description says so); without it no lighting is
    // written or read.
    bool hasLighting = false;
    // The current language's word for default profile names, so the file names the profile as the
    // profile list shows it.
    std::wstring_view profileWord{};
};

// Writes the profile's settings to `path`, which is replaced only by a complete file.
ExchangeResult ExportProfile(ConfigStore& store, int profile, const std::string& path,
                             const ProfileFileOptions& options);

// Reads a profile file into the profile. The whole file is read and checked first; then its settings
// are stored in one step. A file with any value out of range, unreadable or not a profile file changes
// nothing. Settings the file does not carry keep their stored values; the button assignments are
// replaced only when the file has a keyitems element.
ExchangeResult ImportProfile(ConfigStore& store, int profile, const std::string& path,
                             const ProfileFileOptions& options);

}  // namespace vantrel
