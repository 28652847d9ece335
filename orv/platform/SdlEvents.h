#pragma once

// The one place where SDL events become the library's messages. Kept free of windows so that the table
// can be checked without a display: the caller says which window an SDL window id stands for.

#include <SDL.h>

#include <functional>
#include <vector>

#include "orv/Export.h"
#include "orv/MessageLoop.h"

namespace Orv {

struct EventTarget {
    WindowHandle window;  // null: the event is not for one of our windows
    CPoint origin;        // the window's client origin on the screen
};

struct TranslationState {
    std::function<EventTarget(Uint32 sdlWindowId)> lookup;
    WParam buttons = 0;  // MouseKey::Left/Right/Middle held, as the button events told
    bool shift = false, control = false, alt = false;
};

// Appends the messages the event stands for (none for events the library does not use). Paint requests
// come out as Msg::Paint with an empty rect, meaning the whole client area.
ORV_API void TranslateSdlEvent(const SDL_Event& event, TranslationState& state, std::vector<Message>& out);

// The virtual-key code of an SDL key; 0 for keys without one.
ORV_API unsigned VirtualKeyFromSdl(SDL_Keycode key);

}  // namespace Orv
