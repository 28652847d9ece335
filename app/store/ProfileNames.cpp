#include "store/ProfileNames.h"

#include <array>

namespace vantrel {

namespace {

// The words earlier versions and other languages wrote into stored names.
constexpr std::array<std::wstring_view, 3> kProfileWords = {L"Profile", L"配置方案", L"Профиль"};
constexpr std::array<std::wstring_view, 2> kMacroWords = {L"自定义", L"Custom"};

template <std::size_t N>
std::wstring Replaced(std::wstring_view storedName, std::wstring_view word, std::wstring_view separator,
                      const std::array<std::wstring_view, N>& prefixes) {
    for (const auto prefix : prefixes) {
        if (storedName.starts_with(prefix)) {
            std::wstring shown(word);
            shown += separator;
            shown += storedName.substr(prefix.size());
            return shown;
        }
    }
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
    return Replaced(storedName, word, L" ", kProfileWords);
}

std::wstring MacroDisplayName(std::wstring_view storedName, std::wstring_view word) {
    return Replaced(storedName, word, L"", kMacroWords);
}

}  // namespace vantrel
