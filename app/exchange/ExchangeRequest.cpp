/*
 * Maps the four exchange verbs to and from their command-line names, turns words into requests and
 * back, and carries out a request against a context's store. PerformExchange first requires an
 * open store and then dispatches by verb. Profile verbs always act on the context's active
 * profile, after ProfileExportRefusal or the active-profile check. Export-macro resolves its macro
 * by id or by stored name before the macro file functions run. ExchangeRequestArguments gives the
 * words that ExchangeRequestFromWords reads back into the same verb, path and macro name.
 */
#include "exchange/ExchangeRequest.h"

#include <array>
#include <utility>
#include <vector>

#include "exchange/MacroFile.h"
#include "store/ConfigStore.h"
#include "text/Utf8.h"

namespace vantrel {

namespace {

// Both lookups walk this table, so a verb without an entry here has an empty name and cannot be
// parsed.
constexpr std::array<std::pair<ExchangeVerb, std::string_view>, 4> kVerbNames{{
    {ExchangeVerb::ExportProfile, "export-profile"},
    {ExchangeVerb::ImportProfile, "import-profile"},
    {ExchangeVerb::ExportMacro, "export-macro"},
    {ExchangeVerb::ImportMacro, "import-macro"},
}};

}  // namespace

std::string_view ExchangeVerbName(ExchangeVerb verb) {
    for (const auto& [v, name] : kVerbNames)
        if (v == verb) return name;
    return {};
}

std::optional<ExchangeVerb> ExchangeVerbNamed(std::string_view name) {
    for (const auto& [verb, n] : kVerbNames)
        if (n == name) return verb;
    return std::nullopt;
}

std::optional<ExchangeRequest> ExchangeRequestFromWords(std::string_view verb,
                                                        const std::vector<std::string>& arguments) {
    const std::optional<ExchangeVerb> known = ExchangeVerbNamed(verb);
    if (!known) return std::nullopt;
    // export-macro takes exactly two words, e.g. {"My macro", "/tmp/m.xml"}; every other verb
    // takes exactly one, the file.
    const std::size_t wanted = ExchangeVerbTakesName(*known) ? 2 : 1;
    if (arguments.size() != wanted) return std::nullopt;
    ExchangeRequest request;
    request.verb = *known;
    // The file is always the last word, whether one or two words were given.
    request.path = arguments.back();
    if (wanted == 2) request.macroName = text::FromUtf8(arguments.front());
    return request;
}

std::vector<std::string> ExchangeRequestArguments(const ExchangeRequest& request) {
    if (ExchangeVerbTakesName(request.verb)) return {text::ToUtf8(request.macroName), request.path};
    return {request.path};
}

int FindMacroNamed(ConfigStore& store, std::wstring_view name) {
    std::vector<MacroRecord> macros;
    store.ListMacros(macros);
    for (const MacroRecord& macro : macros)
        if (macro.name == name) return macro.macroId;
    return 0;
}

ExchangeProblem ProfileExportRefusal(const ExchangeContext& context, int profile) {
    // A profile number below 1 means no profile is active, which refuses every export regardless
    // of what was asked.
    if (context.activeProfile < 1) return {ExchangeProblem::Kind::NoActiveProfile};
    // E.g. with active profile 2, asking for 0 or 2 passes, while asking for 3 gives
    // NotActiveProfile with detail "3".
    if (profile != 0 && profile != context.activeProfile)
        return {ExchangeProblem::Kind::NotActiveProfile, std::to_wstring(profile)};
    return {};
}

ExchangeResult PerformExchange(const ExchangeContext& context, const ExchangeRequest& request) {
    if (!context.store || !context.store->IsDatabaseOpen())
        return ExchangeResult::Failure(ExchangeProblem::Kind::NoStore);
    ConfigStore& store = *context.store;
    const ProfileFileOptions options{context.hasLighting, context.profileWord};
    switch (request.verb) {
        case ExchangeVerb::ExportProfile:
            if (ExchangeProblem refusal = ProfileExportRefusal(context, request.profile);
                refusal.kind != ExchangeProblem::Kind::None)
                return ExchangeResult::Failure(std::move(refusal));
            // The export always uses the active profile's number, also when the request named it
            // explicitly.
            return ExportProfile(store, context.activeProfile, request.path, options);
        case ExchangeVerb::ImportProfile:
            if (context.activeProfile < 1)
                return ExchangeResult::Failure(ExchangeProblem::Kind::NoActiveProfile);
            return ImportProfile(store, context.activeProfile, request.path, options);
        case ExchangeVerb::ExportMacro: {
            // A positive id takes precedence; the name is looked up only when the id is 0 or
            // negative.
            const int id = request.macroId > 0 ? request.macroId : FindMacroNamed(store, request.macroName);
            if (id < 1) return ExchangeResult::Failure(ExchangeProblem::Kind::NoSuchMacro, request.macroName);
            return ExportMacro(store, id, request.path);
        }
        case ExchangeVerb::ImportMacro:
            return ImportMacro(store, request.path);
    }
    // Reached only for a verb value outside the four enumerators, since every case returns.
    return ExchangeResult::Failure(ExchangeProblem::Kind::UnknownRequest);
}

}  // namespace vantrel
