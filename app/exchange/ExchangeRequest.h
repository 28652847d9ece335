#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/ExchangeResult.h"
#include "exchange/ProfileFile.h"

namespace vantrel {

class ConfigStore;

// One of the four file operations, as the window's buttons, the macro page and the command line ask
// for it.
enum class ExchangeVerb { ExportProfile, ImportProfile, ExportMacro, ImportMacro };

// The verb's name on the command line and on the single-instance socket ("export-profile", ...).
std::string_view ExchangeVerbName(ExchangeVerb verb);
std::optional<ExchangeVerb> ExchangeVerbNamed(std::string_view name);
// Whether the verb names a macro before its file.
inline bool ExchangeVerbTakesName(ExchangeVerb verb) {
    return verb == ExchangeVerb::ExportMacro;
}

struct ExchangeRequest {
    ExchangeVerb verb = ExchangeVerb::ExportProfile;
    std::string path;
    // ExportProfile: the profile asked for; 0 is the active one.
    int profile = 0;
    // ExportMacro: the macro by id, or (id 0) by its stored name.
    int macroId = 0;
    std::wstring macroName;
};

// What the operations act on: the model's store and what the profile file needs of the model and the
// language. Profiles are exported and imported only as the active profile, whose values the pages show.
struct ExchangeContext {
    ConfigStore* store = nullptr;
    int activeProfile = 0;
    bool hasLighting = false;
    std::wstring profileWord;
};

// Performs the request. A profile other than the active one is refused rather than exported: the file
// would name the profile the user asked for but could not be checked against what the pages show.
ExchangeResult PerformExchange(const ExchangeContext& context, const ExchangeRequest& request);

// Why `profile` (0: the active one) cannot be exported in this context; no problem when it can.
ExchangeProblem ProfileExportRefusal(const ExchangeContext& context, int profile);

// A request from the words that name it: the verb and its arguments (for export-macro a macro name in
// UTF-8, then the file; otherwise the file). Nullopt when the verb is unknown or the arguments do not
// fit it.
std::optional<ExchangeRequest> ExchangeRequestFromWords(std::string_view verb,
                                                        const std::vector<std::string>& arguments);
// The arguments that name the request again.
std::vector<std::string> ExchangeRequestArguments(const ExchangeRequest& request);

// The first macro whose stored name is `name`; 0 when there is none.
int FindMacroNamed(ConfigStore& store, std::wstring_view name);

}  // namespace vantrel
