// The popup stack and popup placement. Menus and drop-downs are override-redirect windows under X11: the
// window manager never focuses them and their owner keeps the keyboard, so the rules that close them are
// applied here, to every message the loop takes, before any window sees it.

#include <SDL.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "orv/Popup.h"
#include "platform/WindowInternal.h"

namespace Orv {

namespace {

struct PopupState {
    std::mutex lock;
    std::vector<WindowHandle> open;  // bottom first
    // Buttons whose press closed a popup: their release is swallowed as well, so the control under the
    // pointer sees neither half of the click.
    WParam swallowedButtons = 0;
};

PopupState& ThePopups() {
    static PopupState state;
    return state;
}

bool IsOwnedBy(WindowHandle window, WindowHandle owner) {
    for (int depth = 0; depth < 16 && !window.IsNull(); ++depth) {
        const WindowHandle next = window.Owner();
        if (next == owner) return true;
        window = next;
    }
    return false;
}

WParam ButtonOf(MessageId id) {
    switch (id) {
        case Msg::LButtonDown:
        case Msg::LButtonDblClk:
        case Msg::LButtonUp:
            return MouseKey::Left;
        case Msg::RButtonDown:
        case Msg::RButtonDblClk:
        case Msg::RButtonUp:
            return MouseKey::Right;
        case Msg::MButtonDown:
        case Msg::MButtonUp:
            return MouseKey::Middle;
        default:
            return 0;
    }
}

bool IsPress(MessageId id) {
    return id == Msg::LButtonDown || id == Msg::RButtonDown || id == Msg::MButtonDown ||
           id == Msg::LButtonDblClk || id == Msg::RButtonDblClk;
}

bool IsRelease(MessageId id) {
    return id == Msg::LButtonUp || id == Msg::RButtonUp || id == Msg::MButtonUp;
}

bool IsOpen(WindowHandle window) {
    if (window.IsNull()) return false;
    PopupState& s = ThePopups();
    std::lock_guard lock(s.lock);
    return std::find(s.open.begin(), s.open.end(), window) != s.open.end();
}

// The window holding the keyboard now, as the driver last told SDL (events still queued included).
WindowHandle KeyboardFocusWindow() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return {};
    SDL_Window* focus = SDL_GetKeyboardFocus();
    return focus ? TargetForSdlWindow(SDL_GetWindowID(focus)).window : WindowHandle();
}

}  // namespace

void NotePopupShown(WindowHandle popup) {
    PopupState& s = ThePopups();
    std::lock_guard lock(s.lock);
    std::erase(s.open, popup);
    s.open.push_back(popup);
}

void NotePopupGone(WindowHandle popup) {
    PopupState& s = ThePopups();
    std::lock_guard lock(s.lock);
    std::erase(s.open, popup);
}

bool FilterForPopups(const Message& m) {
    PopupState& s = ThePopups();
    WindowHandle top;
    {
        std::lock_guard lock(s.lock);
        if (IsRelease(m.id) && (s.swallowedButtons & ButtonOf(m.id))) {
            s.swallowedButtons &= ~ButtonOf(m.id);
            return false;
        }
        if (s.open.empty()) return true;
        top = s.open.back();
        if (IsPress(m.id)) {
            // A press inside any open popup is the popup's own business.
            if (std::find(s.open.begin(), s.open.end(), m.window) != s.open.end()) return true;
            s.swallowedButtons |= ButtonOf(m.id);
        }
    }
    if (IsPress(m.id)) {
        ClosePopup(top);
        return false;
    }
    if ((m.id == Msg::KeyDown || m.id == Msg::SysKeyDown) && m.wParam == Vk::Escape) {
        ClosePopup(top);
        return false;
    }
    if (m.id == Msg::Activate) {
        // Some X servers without a window manager hand the keyboard to a menu as it maps. That is no
        // activation: the owner keeps it, and its loss to its own popup closes nothing.
        if (m.wParam != 0) return !IsOpen(m.window);
        if (IsOpen(KeyboardFocusWindow())) return true;
        // The driver's report that a window lost the keyboard: the popups it owns go with it.
        if (top == m.window || IsOwnedBy(top, m.window)) ClosePopup(top);
    }
    return true;
}

bool ClosePopup(WindowHandle popup) {
    if (!popup.IsWindow()) return false;
    popup.Show(ShowCommand::Hide);
    return popup.Post(Msg::Close);
}

WindowHandle TopPopup() {
    PopupState& s = ThePopups();
    std::lock_guard lock(s.lock);
    return s.open.empty() ? WindowHandle() : s.open.back();
}

std::size_t OpenPopupCount() {
    PopupState& s = ThePopups();
    std::lock_guard lock(s.lock);
    return s.open.size();
}

CRect PlacePopup(const CRect& anchor, CPoint size, const CRect& usable) {
    const int width = std::max(0, size.x);
    const int height = std::max(0, size.y);
    CRect r(anchor.left, anchor.bottom, anchor.left + width, anchor.bottom + height);
    if (r.bottom > usable.bottom && anchor.top - height >= usable.top)
        r.OffsetRect(0, anchor.top - height - r.top);
    if (r.right > usable.right && anchor.right - width >= usable.left)
        r.OffsetRect(anchor.right - width - r.left, 0);
    // Still outside (an anchor near a corner of a small area): pushed in, the top-left corner kept visible.
    if (r.right > usable.right) r.OffsetRect(usable.right - r.right, 0);
    if (r.bottom > usable.bottom) r.OffsetRect(0, usable.bottom - r.bottom);
    if (r.left < usable.left) r.OffsetRect(usable.left - r.left, 0);
    if (r.top < usable.top) r.OffsetRect(0, usable.top - r.top);
    return r;
}

bool QueryUsableArea(CPoint point, CRect& area) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const int displays = SDL_GetNumVideoDisplays();
    int chosen = 0;
    for (int i = 0; i < displays; ++i) {
        SDL_Rect b{};
        if (SDL_GetDisplayBounds(i, &b) == 0 && point.x >= b.x && point.x < b.x + b.w && point.y >= b.y &&
            point.y < b.y + b.h) {
            chosen = i;
            break;
        }
    }
    SDL_Rect u{};
    if (SDL_GetDisplayUsableBounds(chosen, &u) != 0 || u.w <= 0 || u.h <= 0) return false;
    area = CRect(u.x, u.y, u.x + u.w, u.y + u.h);
    return true;
}

CRect PlacePopupOnScreen(const CRect& anchor, CPoint size) {
    CRect usable;
    if (!QueryUsableArea(anchor.TopLeft(), usable))
        return CRect(anchor.left, anchor.bottom, anchor.left + size.x, anchor.bottom + size.y);
    return PlacePopup(anchor, size, usable);
}

}  // namespace Orv
