// Input routing of native windows: activation and focus, enabled state, mouse capture, hover and leave
// tracking, cursors, caption dragging, and the filter the loop applies to every message it takes.

#include <SDL.h>

#include <map>
#include <mutex>

#include "orv/MessageLoop.h"
#include "orv/Window.h"
#include "platform/WindowInternal.h"

namespace Orv {

namespace {

// Activation and capture belong to the whole display, not to one window or thread.
struct InputState {
    std::mutex lock;
    WindowHandle active;
    WindowHandle capture;
};

InputState& TheInputState() {
    static InputState state;
    return state;
}

std::shared_ptr<NativeWindow> Find(WindowHandle h) {
    return FindWindow(h);
}

LResult SendTo(const std::shared_ptr<NativeWindow>& w, MessageId id, WParam wp = 0, LParam lp = 0) {
    return SendToWindow(w, id, wp, lp);
}

SDL_HitTestResult CaptionHitTest(SDL_Window*, const SDL_Point* area, void* data) {
    const auto window = Find(WindowHandle(std::uint32_t(reinterpret_cast<std::uintptr_t>(data))));
    if (window && window->captionTest && window->enabled && window->captionTest(CPoint(area->x, area->y)))
        return SDL_HITTEST_DRAGGABLE;
    return SDL_HITTEST_NORMAL;
}

// True when `window` is owned, directly or through other owned windows, by `owner`.
bool IsOwnedBy(WindowHandle window, WindowHandle owner) {
    for (int depth = 0; depth < 16 && !window.IsNull(); ++depth) {
        auto w = Find(window);
        if (!w) return false;
        if (w->owner == owner) return true;
        window = w->owner;
    }
    return false;
}

SDL_SystemCursor SdlCursor(CursorShape shape) {
    switch (shape) {
        case CursorShape::Arrow:
            return SDL_SYSTEM_CURSOR_ARROW;
        case CursorShape::Wait:
            return SDL_SYSTEM_CURSOR_WAIT;
        case CursorShape::Cross:
            return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case CursorShape::SizeWE:
            return SDL_SYSTEM_CURSOR_SIZEWE;
        case CursorShape::SizeNS:
            return SDL_SYSTEM_CURSOR_SIZENS;
        case CursorShape::Hand:
            return SDL_SYSTEM_CURSOR_HAND;
        case CursorShape::Help:
            return SDL_SYSTEM_CURSOR_ARROW;  // SDL has no help cursor
        case CursorShape::IBeam:
            return SDL_SYSTEM_CURSOR_IBEAM;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

struct CursorDeleter {
    void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
};

}  // namespace

void SetActiveWindow(WindowHandle next) {
    InputState& r = TheInputState();
    WindowHandle previous;
    {
        std::lock_guard lock(r.lock);
        if (r.active == next) return;
        previous = r.active;
        r.active = next;
    }
    if (auto w = Find(previous)) {
        SendTo(w, Msg::NcActivate, 0);
        SendTo(w, Msg::Activate, 0);
        SendTo(w, Msg::KillFocus);
    }
    if (auto w = Find(next)) {
        SendTo(w, Msg::NcActivate, 1);
        SendTo(w, Msg::Activate, 1);
        SendTo(w, Msg::SetFocus);
    }
}

bool WindowHandle::Enable(bool enable) const {
    auto w = Find(*this);
    if (!w) return false;
    if (w->enabled == enable) return true;
    w->enabled = enable;
    if (!enable && GetCapture() == *this) ReleaseCapture();
    SendTo(w, Msg::Enable, enable ? 1 : 0);
    return true;
}

bool WindowHandle::IsEnabled() const {
    auto w = Find(*this);
    return w && w->enabled;
}

bool WindowHandle::Activate() const {
    auto w = Find(*this);
    if (!w) return false;
    SDL_RaiseWindow(w->sdl.get());
    // Drivers without a window manager (offscreen, a bare X server) never report the focus, so the library
    // keeps its own notion of the active window and announces the change itself.
    SetActiveWindow(*this);
    return true;
}

WindowHandle WindowHandle::GetActive() {
    InputState& r = TheInputState();
    std::lock_guard lock(r.lock);
    return r.active;
}

bool WindowHandle::SetCapture() const {
    auto w = Find(*this);
    if (!w) return false;
    WindowHandle previous;
    {
        InputState& r = TheInputState();
        std::lock_guard lock(r.lock);
        previous = r.capture;
        r.capture = *this;
    }
    if (previous != *this) {
        if (auto p = Find(previous)) SendTo(p, Msg::CaptureChanged);
    }
    SDL_CaptureMouse(SDL_TRUE);  // unsupported drivers refuse; the library's own routing still follows it
    return true;
}

void WindowHandle::ReleaseCapture() {
    WindowHandle previous;
    {
        InputState& r = TheInputState();
        std::lock_guard lock(r.lock);
        previous = r.capture;
        r.capture = {};
    }
    if (previous.IsNull()) return;
    SDL_CaptureMouse(SDL_FALSE);
    if (auto p = Find(previous)) SendTo(p, Msg::CaptureChanged);
}

WindowHandle WindowHandle::GetCapture() {
    InputState& r = TheInputState();
    std::lock_guard lock(r.lock);
    return r.capture;
}

bool WindowHandle::TrackMouse(bool leave, unsigned hoverMs) const {
    auto w = Find(*this);
    if (!w) return false;
    w->trackLeave = leave;
    w->hoverMs = hoverMs;
    if (hoverMs == 0) KillLoopTimer(*w->loop, *this, 0, true);
    return true;
}

void WindowHandle::SetCursor(CursorShape shape) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    static std::map<CursorShape, std::unique_ptr<SDL_Cursor, CursorDeleter>> cache;
    auto& cursor = cache[shape];
    if (!cursor) cursor.reset(SDL_CreateSystemCursor(SdlCursor(shape)));
    if (cursor) SDL_SetCursor(cursor.get());
}

bool WindowHandle::SetCaptionTest(std::function<bool(CPoint)> isCaption) const {
    auto w = Find(*this);
    if (!w) return false;
    w->captionTest = std::move(isCaption);
    void* data = reinterpret_cast<void*>(std::uintptr_t(id_));
    return SDL_SetWindowHitTest(w->sdl.get(), w->captionTest ? CaptionHitTest : nullptr, data) == 0;
}

bool WindowHandle::BeginMoveDrag(CPoint screenPoint) const {
    auto w = Find(*this);
    if (!w) return false;
    w->dragging = true;
    w->dragStartMouse = screenPoint;
    w->dragStartWindow = GetWindowRect().TopLeft();
    return true;
}

bool MakeHoverMessage(WindowHandle window, Message& out) {
    auto w = Find(window);
    if (!w || w->hoverMs == 0 || !w->enabled) return false;
    w->hoverMs = 0;  // one hover per TrackMouse
    out = Message{};
    out.window = window;
    out.id = Msg::MouseHover;
    out.wParam = w->lastKeys;
    out.lParam = MakePointParam(w->lastMouse.x, w->lastMouse.y);
    return true;
}

bool FilterTakenMessage(Message& m) {
    auto w = Find(m.window);
    if (!w) return false;
    // A popup never owns the keyboard, but X servers without a window manager give it the focus as it
    // maps: its keys are its owner's (where the focused control is), as they would be under a desktop.
    if ((IsKeyMessage(m.id) || m.id == Msg::ImeComposition) && w->kind == WindowKind::PopupMenu) {
        if (auto owner = Find(w->owner)) {
            m.window = w->owner;
            w = owner;
        }
    }
    const WindowHandle capture = WindowHandle::GetCapture();
    if (IsMouseMessage(m.id) && m.id != Msg::MouseWheel && m.id != Msg::MouseLeave &&
        m.id != Msg::MouseHover && !capture.IsNull() && capture != m.window) {
        auto c = Find(capture);
        if (c) {
            const CPoint screen = m.window.ClientToScreen({ParamX(m.lParam), ParamY(m.lParam)});
            const CPoint client = capture.ScreenToClient(screen);
            m.window = capture;
            m.lParam = MakePointParam(client.x, client.y);
            w = c;
        }
    }
    if (IsInputMessage(m.id) && !w->enabled) return false;
    if (!FilterForPopups(m)) return false;
    switch (m.id) {
        case Msg::MouseMove: {
            if (w->dragging) {
                if (!(m.wParam & MouseKey::Left)) {
                    w->dragging = false;
                    return true;
                }
                const CPoint screen = m.window.ClientToScreen({ParamX(m.lParam), ParamY(m.lParam)});
                m.window.Move(w->dragStartWindow.x + screen.x - w->dragStartMouse.x,
                              w->dragStartWindow.y + screen.y - w->dragStartMouse.y);
                return false;
            }
            w->lastMouse = {ParamX(m.lParam), ParamY(m.lParam)};
            w->lastKeys = m.wParam;
            if (w->hoverMs) {
                LoopTimer t;
                t.window = m.window;
                t.hover = true;
                t.interval = std::chrono::milliseconds(w->hoverMs);
                t.due = Clock::now() + t.interval;
                SetLoopTimer(*w->loop, t);
            }
            return true;
        }
        case Msg::LButtonUp:
            if (w->dragging) {
                w->dragging = false;
                return false;
            }
            return true;
        case Msg::MouseLeave:
            if (!w->trackLeave) return false;
            w->trackLeave = false;
            w->hoverMs = 0;
            KillLoopTimer(*w->loop, m.window, 0, true);
            return true;
        case Msg::Activate: {
            // The driver's focus report; the library's own activation sends the full set of messages.
            if (m.wParam) {
                SetActiveWindow(m.window);
                return false;
            }
            // Popups never hold the display's focus themselves, so their owner losing it deactivates them
            // too.
            const WindowHandle active = WindowHandle::GetActive();
            if (active == m.window || IsOwnedBy(active, m.window)) SetActiveWindow({});
            return false;
        }
        case Msg::LButtonDown:
        case Msg::RButtonDown:
        case Msg::MButtonDown:
        case Msg::LButtonDblClk:
        case Msg::RButtonDblClk: {
            // A press activates the window it lands in, as on every desktop; popups leave the activation
            // with their owner (the popup stack has already closed them on a press outside).
            const WindowHandle active = WindowHandle::GetActive();
            if (active != m.window && w->kind != WindowKind::Tooltip && w->kind != WindowKind::PopupMenu)
                SetActiveWindow(m.window);
            return true;
        }
        case Msg::Size: {
            const CPoint size(ParamX(m.lParam), ParamY(m.lParam));
            if (m.wParam == SizeKind::Restored && size == w->lastSize) return false;
            if (m.wParam == SizeKind::Restored) w->lastSize = size;
            return true;
        }
        case Msg::Move: {
            const CPoint position(ParamX(m.lParam), ParamY(m.lParam));
            if (position == w->lastPosition) return false;
            w->lastPosition = position;
            return true;
        }
        default:
            return true;
    }
}

LResult DefaultWindowProc(const Message& m) {
    switch (m.id) {
        case Msg::Close:
            m.window.Destroy();
            return 0;
        case Msg::NcLButtonDown:
            if (m.wParam == HitTest::Caption) m.window.BeginMoveDrag({ParamX(m.lParam), ParamY(m.lParam)});
            return 0;
        default:
            return 0;
    }
}

ModalOwnerScope::ModalOwnerScope(WindowHandle owner) : owner_(owner), wasEnabled_(owner.IsEnabled()) {
    if (wasEnabled_) owner_.Enable(false);
}

ModalOwnerScope::~ModalOwnerScope() {
    if (!wasEnabled_) return;
    owner_.Enable(true);
    if (owner_.IsVisible()) owner_.Activate();
}
}  // namespace Orv
