// Typed text and input-method compositions: they go to the focused control alone, and only while it
// takes text; other controls never see them.
#include "orv/MControl.h"
#include "orv/PaintManager.h"
#include "orv/TextInput.h"

#include <algorithm>

namespace Orv {

TextInputClient* PaintManager::TextFocus() const {
    if (!focus_ || focus_->IsRemoved() || !focus_->IsVisible() || !focus_->IsEnabled()) return nullptr;
    auto* client = dynamic_cast<TextInputClient*>(focus_);
    return client && client->IsTakingText() ? client : nullptr;
}

LResult PaintManager::OnChar(char32_t codePoint) {
    DispatchScope scope;
    TextInputClient* client = TextFocus();
    if (!client) return 1;
    client->OnTextInput(ToUtf8(std::wstring(1, wchar_t(codePoint))));
    return 1;
}

LResult PaintManager::OnComposition(const CString& text, int cursor) {
    DispatchScope scope;
    TextInputClient* client = TextFocus();
    if (!client) return 1;
    const std::string utf8 = ToUtf8(text);
    // The cursor comes in characters; the controls count bytes.
    const int bytes = int(ToUtf8(std::wstring_view(text).substr(0, std::size_t(std::max(cursor, 0)))).size());
    client->OnTextComposition(utf8, bytes);
    return 1;
}

}  // namespace Orv
