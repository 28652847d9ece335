#include "store/ProfileNames.h"

#include <array>

namespace vantrel {

namespace {

// The words earlier versions and other languages wrote into stored names.
constexpr std::array<std::wstring_view, 3> kProfileWords = {L"Profile", L"配置方案", L"Профиль"};
constexpr std::array<std::wstring_view, 2> kMacroWords = {L"自定义", L"Custom"};

std::wstring Replaced(std::wstring_view storedName, std::wstring_view word,
                      const std::array<std::wstring_view, 2>& prefixes) {
    for (const auto prefix : prefixes)
        if (storedName.starts_with(prefix))
            return std::wstring(word) + std::wstring(storedName.substr(prefix.size()));
    return std::wstring(storedName);
}

}  // namespace

std::vector<std::wstring> DefaultProfileNames(std::wstring_view word) {
    std::vector<std::wstring> names;
    for (int number = 1; number <= kDefaultProfileCount; ++number)
        names.push_back(std::wstring(word) + L" " + std::to_wstring(number));
    return names;
}

std::wstring ProfileDisplayName(std::wstring_view storedName, std::wstring_view word) {
    for (const auto prefix : kProfileWords) {
        if (!storedName.starts_with(prefix)) continue;
        const std::wstring_view rest = storedName.substr(prefix.size());
        // Only the word itself is translated: "Profiles" or "Profiler" are names of their own. The rest
        // keeps its own space, so a default name reads "Perfil 2", not "Perfil  2".
        if (rest.empty()) return std::wstring(word);
        if (rest.front() == L' ') return std::wstring(word) + std::wstring(rest);
        if (rest.front() >= L'0' && rest.front() <= L'9')
            return std::wstring(word) + L" " + std::wstring(rest);
        break;
    }
    return std::wstring(storedName);
}

std::wstring MacroDisplayName(std::wstring_view storedName, std::wstring_view word) {
    return Replaced(storedName, word, kMacroWords);
}

}  // namespace vantrel
