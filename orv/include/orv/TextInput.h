#pragma once

#include <string>

#include "orv/Export.h"
#include "orv/Geometry.h"

namespace Orv {

// A control that takes typed text. The paint manager hands text and input-method compositions to the
// focused control when it implements this, and offers it the keys before any other control, so a field
// being typed into never loses its arrows to the control under the pointer.
class ORV_API TextInputClient {
public:
    virtual ~TextInputClient();
    // Committed text (one or more characters); non-zero when taken.
    virtual int OnTextInput(const std::string& utf8) = 0;
    // The input method's text being composed, with its cursor (a byte offset); empty when it ends.
    virtual int OnTextComposition(const std::string& utf8, int cursor) = 0;
    // Whether the control takes text now (focused, enabled, editing).
    virtual bool IsTakingText() = 0;
};

// Tells the input method where the caret is (window client coordinates), so its candidate window opens
// next to the text, and turns text input on.
ORV_API void SetTextInputArea(const CRect& rect);

// The desktop's clipboard text (UTF-8); empty when there is none or no display.
ORV_API std::string GetClipboardText();
// False when the clipboard cannot be set (no display).
ORV_API bool SetClipboardText(const std::string& utf8);

}  // namespace Orv
