/*
 * Thin SDL wrappers for the text-input area and the clipboard; until SDL's video subsystem is
 * initialised, each does nothing or returns empty or false.
 */
#include "orv/TextInput.h"

#include <SDL.h>

#include <memory>

namespace Orv {

TextInputClient::~TextInputClient() = default;

void SetTextInputArea(const CRect& rect) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Rect area{rect.left, rect.top, rect.Width(), rect.Height()};
    SDL_SetTextInputRect(&area);
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

std::string GetClipboardText() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return {};
    // The string SDL hands back is released with SDL_free when this pointer leaves scope.
    std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), &SDL_free);
    return text ? std::string(text.get()) : std::string();
}

bool SetClipboardText(const std::string& utf8) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

}  // namespace Orv
