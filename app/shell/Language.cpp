/*
 * Holds the process-wide language id and picks the start-up language from the stored id or,
 * failing that, from the desktop locale.
 */
#include "shell/Language.h"

#include <atomic>

namespace vantrel {

namespace {

// Relaxed order suffices because only this one value is shared; a reader sees some stored id, with
// no ordering promised for other memory.
std::atomic<int> currentLanguage{kLanguageEnglish};

}  // namespace

int GetLanguageId() {
    return currentLanguage.load(std::memory_order_relaxed);
}
void SetLanguageId(int languageId) {
    currentLanguage.store(languageId, std::memory_order_relaxed);
}

bool IsOfferedLanguage(int languageId) {
    return languageId == kLanguageEnglish || languageId == kLanguagePortuguese;
}

bool IsEnglishLocale(std::string_view locale) {
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return true;
    // For example "en_GB.UTF-8", "en" and "en@euro" count as English, while "eng" does not.
    return locale.starts_with("en") && (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' ||
                                        locale[2] == '@' || locale[2] == '-');
}

LanguageChoice ChooseStartupLanguage(int storedLanguageId, std::string_view desktopLocale) {
    if (IsOfferedLanguage(storedLanguageId)) return {storedLanguageId, false};
    return {IsEnglishLocale(desktopLocale) ? kLanguageEnglish : kLanguagePortuguese, true};
}

}  // namespace vantrel
