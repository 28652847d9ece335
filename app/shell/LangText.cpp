#include "shell/LangText.h"

#include "orv/Format.h"
#include "orv/Manager.h"
#include "platform/IniFile.h"
#include "shell/Folders.h"
#include "shell/Language.h"

namespace vantrel {

Orv::CString GetLanguageFilePath(int languageId) {
    return Orv::Format(L"%slanguage/%d.lan", GetModuleFolder(), languageId);
}

Orv::CString GetLangText(int id, std::wstring_view section) {
    // The file is read on every call: texts follow the file and the language without any cache to
    // invalidate, and a whole window's texts take only a few milliseconds.
    IniFile file;
    if (file.Load(Orv::PathToBytes(GetLanguageFilePath(GetLanguageId()))) != ReadStatus::Ok) return {};
    Orv::CString text = file.GetValue(section, std::to_wstring(id));
    if (text.size() > kMaxLangTextLength) text.resize(kMaxLangTextLength);
    return text;
}

Orv::CString GetSkinFolder() {
    return GetModuleFolder() + L"skins/" + Orv::Manager::GetTheme();
}

}  // namespace vantrel
