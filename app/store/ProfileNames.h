#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// How stored profile and macro names relate to the current language. The store keeps names as they were
// created; a name that begins with one of the known words is shown with the current language's word
// instead, so switching the language renames the default profiles and macros on screen only. The word
// comes from the caller (language text 60 for profiles, 351 for macros): the store reads no language
// files.

inline constexpr int kDefaultProfileCount = 5;

// The names of the five profiles a model starts with: "<word> 1" to "<word> 5".
std::vector<std::wstring> DefaultProfileNames(std::wstring_view word);

// A stored name that is "Profile", "配置方案" or "Профиль" (exact case), alone or followed by a space or a
// digit, shows as the word and the rest, with one space between; any other name shows as stored.
std::wstring ProfileDisplayName(std::wstring_view storedName, std::wstring_view word);

// A stored name beginning with "自定义" or "Custom" (exact case) shows as the word directly followed by the
// rest of the name; any other name shows as stored.
std::wstring MacroDisplayName(std::wstring_view storedName, std::wstring_view word);

}  // namespace vantrel
