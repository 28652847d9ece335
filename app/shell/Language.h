#pragma once

#include <string_view>

namespace vantrel {

constexpr int kLanguageEnglish = 1033;
constexpr int kLanguagePortuguese = 2070;

// The language every text lookup uses; set at start-up and by the settings page.
int GetLanguageId();
void SetLanguageId(int languageId);

// True for the languages the program has texts for.
bool IsOfferedLanguage(int languageId);

// Untranslated desktops ("C", "POSIX") show English, so they count as English.
bool IsEnglishLocale(std::string_view localeName);

struct LanguageChoice {
    int languageId = kLanguageEnglish;
    bool writeBack = false;
};
// The stored language when it is one the program offers; otherwise English on an English desktop and
// Portuguese elsewhere, to be written back so the next start finds it.
LanguageChoice ChooseStartupLanguage(int storedLanguageId, std::string_view desktopLocale);

}  // namespace vantrel
