/*
 * These tests check TranslateSdlEvent, which turns one SDL event into zero or more messages
 * appended to an output vector. A TranslationState is passed to every call, and its lookup maps an
 * SDL window id to a target window and that window's client origin on the screen. The helper
 * functions build each kind of SDL event aimed at SDL window 7. A table test compares each
 * resulting message's window, id, wParam and low 32 bits of lParam. Further tests cover state
 * carried from one event to the next, text and input-method composition, dropped files, and events
 * that produce nothing.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "../../../orv/platform/SdlEvents.h"

namespace Orv {
namespace {

// SDL window 7 stands for our window 42, whose client area starts at (100, 200) on the screen.
constexpr Uint32 kSdlWindow = 7;
const WindowHandle kWindow(42);

// Any SDL id other than kSdlWindow gets a default EventTarget, which the last test relies on to
// get no messages. Each table case calls this for a fresh state, so buttons or modifiers held in
// one case do not leak into the next.
TranslationState State() {
    TranslationState s;
    s.lookup = [](Uint32 id) { return id == kSdlWindow ? EventTarget{kWindow, {100, 200}} : EventTarget{}; };
    return s;
}

// The event starts zeroed, so fields a kind does not use stay 0. d1 and d2 carry the position for
// a move and the size for a size change.
SDL_Event WindowEvent(Uint8 kind, int d1 = 0, int d2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = kSdlWindow;
    e.window.event = kind;
    e.window.data1 = d1;
    e.window.data2 = d2;
    return e;
}

// buttons is SDL's held-button mask, which the translator turns into MouseKey flags in wParam.
SDL_Event Motion(int x, int y, Uint32 buttons = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = kSdlWindow;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = buttons;
    return e;
}

// clicks is SDL's click count. The table shows that 2 gives a double-click message while 3 gives a
// plain press again.
SDL_Event Button(bool down, Uint8 button, int clicks, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = kSdlWindow;
    e.button.button = button;
    e.button.clicks = Uint8(clicks);
    e.button.x = x;
    e.button.y = y;
    return e;
}

// mx and my are client coordinates, but the expected lParam is a screen point. For example, (5, 6)
// plus the client origin (100, 200) gives (105, 206). A flipped direction negates the delta.
SDL_Event Wheel(int y, int mx, int my, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = kSdlWindow;
    e.wheel.y = y;
    e.wheel.mouseX = mx;
    e.wheel.mouseY = my;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

// repeat marks an auto-repeated press. The table expects KeyParam::Repeated to be set in lParam
// for such presses.
SDL_Event Key(bool down, SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = kSdlWindow;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

struct Expected {
    MessageId id;
    WParam wParam;
    LParam lParam;
};

// what labels every failure message, so a failing row can be found in the table.
struct Case {
    const char* what;
    SDL_Event event;
    std::vector<Expected> messages;
};

TEST(EventTranslation, EachSdlEventBecomesItsMessages) {
    const LParam at_5_6 = MakePointParam(5, 6);
    // The wheel delta goes in the high word of wParam at 120 per notch, with negative deltas
    // stored as 16-bit two's complement: two notches towards the user gives -240. Side buttons put
    // 1 or 2 in the high word. Every key release expects both the Repeated and Released bits, and
    // Alt with a letter becomes a system key only when Ctrl is not also held.
    const Case cases[] = {
        {"shown", WindowEvent(SDL_WINDOWEVENT_SHOWN), {{Msg::ShowWindow, 1, 0}}},
        {"hidden", WindowEvent(SDL_WINDOWEVENT_HIDDEN), {{Msg::ShowWindow, 0, 0}}},
        {"exposed asks for a whole paint", WindowEvent(SDL_WINDOWEVENT_EXPOSED), {{Msg::Paint, 0, 0}}},
        {"moved", WindowEvent(SDL_WINDOWEVENT_MOVED, -10, 20), {{Msg::Move, 0, MakePointParam(-10, 20)}}},
        {"resized",
         WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480),
         {{Msg::Size, SizeKind::Restored, MakePointParam(640, 480)}}},
        {"minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), {{Msg::Size, SizeKind::Minimized, 0}}},
        {"pointer left", WindowEvent(SDL_WINDOWEVENT_LEAVE), {{Msg::MouseLeave, 0, 0}}},
        {"focus gained", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), {{Msg::Activate, 1, 0}}},
        {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), {{Msg::Activate, 0, 0}}},
        {"close button", WindowEvent(SDL_WINDOWEVENT_CLOSE), {{Msg::Close, 0, 0}}},
        {"pointer entered: nothing", WindowEvent(SDL_WINDOWEVENT_ENTER), {}},
        {"move", Motion(5, 6), {{Msg::MouseMove, 0, at_5_6}}},
        {"move with the left button held",
         Motion(5, 6, SDL_BUTTON_LMASK),
         {{Msg::MouseMove, MouseKey::Left, at_5_6}}},
        {"move at negative client coordinates",
         Motion(-3, -4),
         {{Msg::MouseMove, 0, MakePointParam(-3, -4)}}},
        {"left press", Button(true, SDL_BUTTON_LEFT, 1, 5, 6), {{Msg::LButtonDown, MouseKey::Left, at_5_6}}},
        {"left double-click",
         Button(true, SDL_BUTTON_LEFT, 2, 5, 6),
         {{Msg::LButtonDblClk, MouseKey::Left, at_5_6}}},
        {"third click is a press again",
         Button(true, SDL_BUTTON_LEFT, 3, 5, 6),
         {{Msg::LButtonDown, MouseKey::Left, at_5_6}}},
        {"right press",
         Button(true, SDL_BUTTON_RIGHT, 1, 5, 6),
         {{Msg::RButtonDown, MouseKey::Right, at_5_6}}},
        {"right double-click",
         Button(true, SDL_BUTTON_RIGHT, 2, 5, 6),
         {{Msg::RButtonDblClk, MouseKey::Right, at_5_6}}},
        {"middle press",
         Button(true, SDL_BUTTON_MIDDLE, 1, 5, 6),
         {{Msg::MButtonDown, MouseKey::Middle, at_5_6}}},
        {"back side button",
         Button(true, SDL_BUTTON_X1, 1, 5, 6),
         {{Msg::XButtonDown, WParam(1) << 16, at_5_6}}},
        {"forward side button released",
         Button(false, SDL_BUTTON_X2, 1, 5, 6),
         {{Msg::XButtonUp, WParam(2) << 16, at_5_6}}},
        {"wheel away from the user, screen point",
         Wheel(1, 5, 6),
         {{Msg::MouseWheel, WParam(120) << 16, MakePointParam(105, 206)}}},
        {"two notches towards the user",
         Wheel(-2, 0, 0),
         {{Msg::MouseWheel, WParam(std::uint16_t(-240)) << 16, MakePointParam(100, 200)}}},
        {"flipped wheel",
         Wheel(1, 0, 0, true),
         {{Msg::MouseWheel, WParam(std::uint16_t(-120)) << 16, MakePointParam(100, 200)}}},
        {"letter", Key(true, SDLK_a), {{Msg::KeyDown, 'A', 1}}},
        {"letter released",
         Key(false, SDLK_a),
         {{Msg::KeyUp, 'A', 1 | KeyParam::Repeated | KeyParam::Released}}},
        {"auto-repeat", Key(true, SDLK_a, KMOD_NONE, true), {{Msg::KeyDown, 'A', 1 | KeyParam::Repeated}}},
        {"Alt+letter is a system key", Key(true, SDLK_x, KMOD_LALT), {{Msg::SysKeyDown, 'X', 1}}},
        {"Ctrl+Alt+letter is not", Key(true, SDLK_x, KMOD_LALT | KMOD_LCTRL), {{Msg::KeyDown, 'X', 1}}},
        {"F10 is a system key", Key(true, SDLK_F10), {{Msg::SysKeyDown, Vk::F1 + 9, 1}}},
        {"F4", Key(true, SDLK_F4, KMOD_LALT), {{Msg::SysKeyDown, Vk::F1 + 3, 1}}},
        {"right shift is shift", Key(true, SDLK_RSHIFT, KMOD_RSHIFT), {{Msg::KeyDown, Vk::Shift, 1}}},
        {"key without a code: nothing", Key(true, SDLK_AUDIOPLAY), {}},
    };
    for (const Case& c : cases) {
        TranslationState s = State();
        std::vector<Message> out;
        TranslateSdlEvent(c.event, s, out);
        // An ASSERT is used here so that the loop below never indexes past either vector.
        ASSERT_EQ(out.size(), c.messages.size()) << c.what;
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].window, kWindow) << c.what;
            EXPECT_EQ(out[i].id, c.messages[i].id) << c.what;
            EXPECT_EQ(out[i].wParam, c.messages[i].wParam) << c.what;
            // Only the low 32 bits of lParam are compared, so nothing the translator sets above
            // them affects the result.
            EXPECT_EQ(out[i].lParam & 0xFFFFFFFF, c.messages[i].lParam & 0xFFFFFFFF) << c.what;
        }
    }
}

// One state is shared across all four calls, so held buttons accumulate. The left press gives
// Left|Shift, the right press adds Right, and the left release leaves Right|Shift. Message 0 is
// the Shift key-down.
TEST(EventTranslation, MouseFlagsCarryHeldButtonsAndModifiers) {
    TranslationState s = State();
    std::vector<Message> out;
    TranslateSdlEvent(Key(true, SDLK_LSHIFT, KMOD_LSHIFT), s, out);
    TranslateSdlEvent(Button(true, SDL_BUTTON_LEFT, 1, 1, 1), s, out);
    TranslateSdlEvent(Button(true, SDL_BUTTON_RIGHT, 1, 1, 1), s, out);
    TranslateSdlEvent(Button(false, SDL_BUTTON_LEFT, 1, 1, 1), s, out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1].wParam, MouseKey::Left | MouseKey::Shift);
    EXPECT_EQ(out[2].wParam, MouseKey::Left | MouseKey::Right | MouseKey::Shift);
    EXPECT_EQ(out[3].wParam, MouseKey::Right | MouseKey::Shift);  // the released button is no longer held
}

// The UTF-8 text is decoded into one Char message per character, with the code point in wParam.
// Two characters therefore give two messages.
TEST(EventTranslation, TextAndDroppedFilesCarryTheirText) {
    TranslationState s = State();
    std::vector<Message> out;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = kSdlWindow;
    std::strcpy(text.text.text, "a\xC3\xA9");  // "aé"
    TranslateSdlEvent(text, s, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].id, Msg::Char);
    EXPECT_EQ(out[0].wParam, WParam(L'a'));
    EXPECT_EQ(out[1].wParam, WParam(0xE9));

    // An input method's composition arrives whole, with its cursor, for the focused field to show.
    out.clear();
    // The whole composition string arrives in a single message, with edit.start passed through as
    // wParam and the text converted to a wide string.
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    edit.edit.windowID = kSdlWindow;
    std::strcpy(edit.edit.text, "\xE3\x81\x8B\xE3\x81\xAA");  // "かな"
    edit.edit.start = 1;
    TranslateSdlEvent(edit, s, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].id, Msg::ImeComposition);
    EXPECT_EQ(out[0].wParam, WParam(1));
    EXPECT_EQ(out[0].text, L"\u304B\u306A");

    // The dropped path, including its space, must arrive whole in the message's text.
    out.clear();
    char path[] = "/tmp/macro file.xml";
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    drop.drop.windowID = kSdlWindow;
    drop.drop.file = path;
    TranslateSdlEvent(drop, s, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].id, Msg::DropFiles);
    EXPECT_EQ(out[0].text, L"/tmp/macro file.xml");
}

// An unknown window id finds no target, and SDL_QUIT produces no message from the translator
// either.
TEST(EventTranslation, EventsForOtherWindowsAreIgnored) {
    TranslationState s = State();
    std::vector<Message> out;
    SDL_Event e = Motion(1, 1);
    e.motion.windowID = 99;
    TranslateSdlEvent(e, s, out);
    SDL_Event q{};
    q.type = SDL_QUIT;
    TranslateSdlEvent(q, s, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace Orv
