/*
 * Turns each SDL event into zero or more of the library's messages, appended to the caller's
 * vector. TranslateSdlEvent resolves the SDL window id through the state's lookup, drops events
 * whose target is null, and hands window, button and key events to helpers that choose the message
 * id and pack wParam and lParam. TranslationState carries held mouse buttons and modifier keys
 * from one call to the next, so events must be translated in the order SDL delivered them: key
 * events set the modifiers that later mouse messages report.
 */
#include "platform/SdlEvents.h"

#include <algorithm>

namespace Orv {

namespace {

struct KeyPair {
    SDL_Keycode sdl;
    unsigned vk;
};

// Keys whose codes are not letters, digits or function keys. Left and right modifiers both give the
// generic code, as the classic key messages do.
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, Vk::Back},
    {SDLK_TAB, Vk::Tab},
    {SDLK_RETURN, Vk::Return},
    {SDLK_KP_ENTER, Vk::Return},
    {SDLK_LSHIFT, Vk::Shift},
    {SDLK_RSHIFT, Vk::Shift},
    {SDLK_LCTRL, Vk::Control},
    {SDLK_RCTRL, Vk::Control},
    {SDLK_LALT, Vk::Menu},
    {SDLK_RALT, Vk::Menu},
    {SDLK_PAUSE, Vk::Pause},
    {SDLK_CAPSLOCK, Vk::Capital},
    {SDLK_ESCAPE, Vk::Escape},
    {SDLK_SPACE, Vk::Space},
    {SDLK_PAGEUP, Vk::Prior},
    {SDLK_PAGEDOWN, Vk::Next},
    {SDLK_END, Vk::End},
    {SDLK_HOME, Vk::Home},
    {SDLK_LEFT, Vk::Left},
    {SDLK_UP, Vk::Up},
    {SDLK_RIGHT, Vk::Right},
    {SDLK_DOWN, Vk::Down},
    {SDLK_PRINTSCREEN, Vk::Snapshot},
    {SDLK_INSERT, Vk::Insert},
    {SDLK_DELETE, Vk::Delete},
    {SDLK_LGUI, Vk::LWin},
    {SDLK_RGUI, Vk::RWin},
    {SDLK_APPLICATION, Vk::Apps},
    {SDLK_KP_0, Vk::Numpad0},
    {SDLK_KP_1, Vk::Numpad0 + 1},
    {SDLK_KP_2, Vk::Numpad0 + 2},
    {SDLK_KP_3, Vk::Numpad0 + 3},
    {SDLK_KP_4, Vk::Numpad0 + 4},
    {SDLK_KP_5, Vk::Numpad0 + 5},
    {SDLK_KP_6, Vk::Numpad0 + 6},
    {SDLK_KP_7, Vk::Numpad0 + 7},
    {SDLK_KP_8, Vk::Numpad0 + 8},
    {SDLK_KP_9, Vk::Numpad0 + 9},
    {SDLK_KP_MULTIPLY, Vk::Multiply},
    {SDLK_KP_PLUS, Vk::Add},
    {SDLK_KP_MINUS, Vk::Subtract},
    {SDLK_KP_PERIOD, Vk::Decimal},
    {SDLK_KP_DIVIDE, Vk::Divide},
    {SDLK_NUMLOCKCLEAR, Vk::NumLock},
    {SDLK_SCROLLLOCK, Vk::Scroll},
    {SDLK_SEMICOLON, Vk::Oem1},
    {SDLK_EQUALS, Vk::OemPlus},
    {SDLK_COMMA, Vk::OemComma},
    {SDLK_MINUS, Vk::OemMinus},
    {SDLK_PERIOD, Vk::OemPeriod},
    {SDLK_SLASH, Vk::Oem2},
    {SDLK_BACKQUOTE, Vk::Oem3},
    {SDLK_LEFTBRACKET, Vk::Oem4},
    {SDLK_BACKSLASH, Vk::Oem5},
    {SDLK_RIGHTBRACKET, Vk::Oem6},
    {SDLK_QUOTE, Vk::Oem7},
};

// Held buttons plus Shift and Control, taken from the modifiers the last key event recorded; Alt
// is never reported in mouse flags.
WParam MouseFlags(const TranslationState& s, WParam buttons) {
    return buttons | (s.shift ? MouseKey::Shift : 0) | (s.control ? MouseKey::Control : 0);
}

// Side buttons in SDL's mask are dropped, matching ButtonEvent, which keeps them out of the
// held-button flags.
WParam ButtonsFromSdlMask(Uint32 mask) {
    return ((mask & SDL_BUTTON_LMASK) ? MouseKey::Left : 0) |
           ((mask & SDL_BUTTON_RMASK) ? MouseKey::Right : 0) |
           ((mask & SDL_BUTTON_MMASK) ? MouseKey::Middle : 0);
}

void Push(std::vector<Message>& out, WindowHandle w, MessageId id, WParam wp = 0, LParam lp = 0) {
    Message m;
    m.window = w;
    m.id = id;
    m.wParam = wp;
    m.lParam = lp;
    out.push_back(std::move(m));
}

// Only the window event kinds listed make a message; any other kind adds nothing. Focus gained and
// lost become Msg::Activate with 1 and 0, the value FilterForPopups checks.
void WindowEvent(const SDL_WindowEvent& e, WindowHandle w, std::vector<Message>& out) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SHOWN:
            Push(out, w, Msg::ShowWindow, 1);
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            Push(out, w, Msg::ShowWindow, 0);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            Push(out, w, Msg::Paint);
            break;
        case SDL_WINDOWEVENT_MOVED:
            Push(out, w, Msg::Move, 0, MakePointParam(e.data1, e.data2));
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Push(out, w, Msg::Size, SizeKind::Restored, MakePointParam(e.data1, e.data2));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            Push(out, w, Msg::Size, SizeKind::Minimized);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            Push(out, w, Msg::MouseLeave);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Push(out, w, Msg::Activate, 1);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Push(out, w, Msg::Activate, 0);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Push(out, w, Msg::Close);
            break;
        default:
            break;
    }
}

// The three main buttons get press, release or double-click ids and update s.buttons; side buttons
// take their own path, and any other button adds nothing.
void ButtonEvent(const SDL_MouseButtonEvent& e, WindowHandle w, TranslationState& s,
                 std::vector<Message>& out) {
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    WParam bit = 0;
    MessageId downId = 0, upId = 0, dblId = 0;
    switch (e.button) {
        case SDL_BUTTON_LEFT:
            bit = MouseKey::Left, downId = Msg::LButtonDown, upId = Msg::LButtonUp,
            dblId = Msg::LButtonDblClk;
            break;
        case SDL_BUTTON_RIGHT:
            bit = MouseKey::Right, downId = Msg::RButtonDown, upId = Msg::RButtonUp,
            dblId = Msg::RButtonDblClk;
            break;
        case SDL_BUTTON_MIDDLE:
            // The middle button has no double-click id here, so dblId is the ordinary press and a
            // middle double-click comes out as MButtonDown.
            bit = MouseKey::Middle, downId = Msg::MButtonDown, upId = Msg::MButtonUp,
            dblId = Msg::MButtonDown;
            break;
        case SDL_BUTTON_X1:
        case SDL_BUTTON_X2: {
            // Side buttons are no part of the held-button flags; they only say which one it was.
            const WParam which = e.button == SDL_BUTTON_X1 ? 1 : 2;
            // The side button number goes in the high word: X2 with Shift held gives
            // MouseKey::Shift | 2 << 16.
            Push(out, w, down ? Msg::XButtonDown : Msg::XButtonUp, MouseFlags(s, s.buttons) | which << 16,
                 MakePointParam(e.x, e.y));
            return;
        }
        default:
            return;
    }
    // Updated before the message is made, so a press reports its own button as held and a release
    // no longer does.
    s.buttons = down ? (s.buttons | bit) : (s.buttons & ~bit);
    // A second click within the system's interval is a double-click; a third starts over.
    const MessageId id = !down ? upId : (e.clicks == 2 ? dblId : downId);
    Push(out, w, id, MouseFlags(s, s.buttons), MakePointParam(e.x, e.y));
}

// The modifiers are recorded for every key event, even one whose key has no virtual code and so
// produces no message.
void KeyEvent(const SDL_KeyboardEvent& e, WindowHandle w, TranslationState& s, std::vector<Message>& out) {
    const Uint16 mod = e.keysym.mod;
    s.shift = mod & KMOD_SHIFT;
    s.control = mod & KMOD_CTRL;
    s.alt = mod & KMOD_ALT;
    const unsigned vk = VirtualKeyFromSdl(e.keysym.sym);
    if (vk == 0) return;
    const bool down = e.type == SDL_KEYDOWN;
    // Keys pressed with Alt (and without Ctrl), Alt itself and F10 are system keys.
    const bool system = (s.alt && !s.control) || vk == Vk::Menu || vk == Vk::F1 + 9;
    // Alt+F gives SysKeyDown; Ctrl+Alt+F gives KeyDown, because Control cancels the Alt rule; F10
    // alone is Vk::F1 + 9 and gives SysKeyDown.
    const MessageId id =
        down ? (system ? Msg::SysKeyDown : Msg::KeyDown) : (system ? Msg::SysKeyUp : Msg::KeyUp);
    // A repeat count of one in the low bits and the scancode's low byte from bit 16: scancode 0x1E
    // gives 0x001E0001.
    LParam lp = 1 | LParam(e.keysym.scancode & 0xFF) << 16;
    // A release sets both Repeated and Released; a down event sets Repeated only when SDL marks it
    // as an auto-repeat.
    if (!down) lp |= KeyParam::Repeated | KeyParam::Released;
    if (down && e.repeat) lp |= KeyParam::Repeated;
    Push(out, w, id, vk, lp);
}

}  // namespace

// Letters map to uppercase ASCII, so SDLK_c gives 'C', and digits to ASCII digits; F13 to F24
// continue after F12, so SDLK_F13 gives Vk::F1 + 12. Everything else is a linear search of kKeys,
// and 0 means no code.
unsigned VirtualKeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return unsigned('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return unsigned('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return Vk::F1 + unsigned(key - SDLK_F1);
    if (key >= SDLK_F13 && key <= SDLK_F24) return Vk::F1 + 12 + unsigned(key - SDLK_F13);
    for (const KeyPair& k : kKeys)
        if (k.sdl == key) return k.vk;
    return 0;
}

void TranslateSdlEvent(const SDL_Event& event, TranslationState& s, std::vector<Message>& out) {
    // Without a lookup every target is null, so no message is produced at all.
    auto target = [&s](Uint32 windowId) { return s.lookup ? s.lookup(windowId) : EventTarget{}; };
    switch (event.type) {
        case SDL_WINDOWEVENT: {
            const EventTarget t = target(event.window.windowID);
            if (!t.window.IsNull()) WindowEvent(event.window, t.window, out);
            break;
        }
        case SDL_MOUSEMOTION: {
            const EventTarget t = target(event.motion.windowID);
            // Set before the null check, so the held-button flags follow SDL even while the
            // pointer moves outside our windows.
            s.buttons = ButtonsFromSdlMask(event.motion.state);
            if (!t.window.IsNull())
                Push(out, t.window, Msg::MouseMove, MouseFlags(s, s.buttons),
                     MakePointParam(event.motion.x, event.motion.y));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const EventTarget t = target(event.button.windowID);
            if (!t.window.IsNull()) ButtonEvent(event.button, t.window, s, out);
            break;
        }
        case SDL_MOUSEWHEEL: {
            const EventTarget t = target(event.wheel.windowID);
            if (t.window.IsNull() || event.wheel.y == 0) break;
            int notches = event.wheel.y;
            // Negating a flipped report keeps one sign for one physical direction.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            // 120 units a notch, stored as 16 bits: one notch the other way, -1, gives -120, which
            // is 0xFF88 in the high word.
            const WParam delta = std::uint16_t(std::int16_t(notches * 120));
            Push(out, t.window, Msg::MouseWheel, MouseFlags(s, s.buttons) | delta << 16,
                 MakePointParam(t.origin.x + event.wheel.mouseX, t.origin.y + event.wheel.mouseY));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const EventTarget t = target(event.key.windowID);
            if (!t.window.IsNull()) KeyEvent(event.key, t.window, s, out);
            break;
        }
        case SDL_TEXTINPUT: {
            const EventTarget t = target(event.text.windowID);
            if (t.window.IsNull()) break;
            // One Char message per wchar_t that FromUtf8 yields for the committed text.
            for (wchar_t c : FromUtf8(event.text.text)) Push(out, t.window, Msg::Char, WParam(c));
            break;
        }
        case SDL_TEXTEDITING: {
            const EventTarget t = target(event.edit.windowID);
            if (t.window.IsNull()) break;
            // wParam is the composition cursor start, clamped at zero; the composition string
            // rides in the message's text.
            Push(out, t.window, Msg::ImeComposition, WParam(std::max(event.edit.start, 0)));
            out.back().text = FromUtf8(event.edit.text);
            break;
        }
        case SDL_DROPFILE: {
            const EventTarget t = target(event.drop.windowID);
            if (t.window.IsNull() || !event.drop.file) break;
            Push(out, t.window, Msg::DropFiles);
            out.back().text = PathFromBytes(event.drop.file);
            break;
        }
        default:
            break;
    }
}

}  // namespace Orv
