#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/ExchangeResult.h"
#include "store/ConfigStore.h"

namespace vantrel {

// Macro files: one macro with its events as XML, for saving a macro and adding it again elsewhere.

// A model's mouse holds at most this many macros.
inline constexpr int kMaxMacros = 32;

// Writes the macro to `path`, which is replaced only by a complete file.
ExchangeResult ExportMacro(ConfigStore& store, int macroId, const std::string& path);

// Adds the macro of a file as a new macro (also when one of that name exists); the result carries its
// id. The whole file is checked first: an unreadable file, one without a macro, any value out of range,
// more events than the mouse's macro memory holds or a model that already has kMaxMacros macros add
// nothing.
ExchangeResult ImportMacro(ConfigStore& store, const std::string& path);

// The file name a macro is saved under in a chosen folder: "<name>-<stamp>.xml", the stamp telling
// repeated saves apart. Path separators, control and reserved characters and leading dots are left out
// of the name, so the file always lands in that folder under an ordinary name.
std::wstring DefaultMacroFileName(std::wstring_view macroName, std::uint64_t stamp);

}  // namespace vantrel
