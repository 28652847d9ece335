#pragma once

#include <string_view>

#include "orv/String.h"

namespace vantrel {

// Text number `id` of `section` in the current language's file, "<program folder>language/<id>.lan";
// empty when the file, section or key is missing. Texts are cut to kMaxLangTextLength characters.
Orv::CString GetLangText(int id, std::wstring_view section = L"LAN");
Orv::CString GetLanguageFilePath(int languageId);

constexpr std::size_t kMaxLangTextLength = 259;

// "<program folder>skins/<theme folder>/", ending with '/'.
Orv::CString GetSkinFolder();

}  // namespace vantrel
