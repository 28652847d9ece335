// Native windows on SDL behind WindowHandle. In order: the registry of windows; creation and destruction;
// placement, visibility and state; properties; the back buffer and its presentation; posting, invalidation
// and timers. Input routing lives in WindowInput.cpp.

#include <SDL.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <unordered_map>

#include "orv/Bitmap.h"
#include "orv/MessageLoop.h"
#include "orv/Window.h"
#include "platform/CairoTypes.h"
#include "platform/WindowInternal.h"

namespace Orv {

namespace {

// Identifier to record, for every thread.
struct Registry {
    // The lock covers only the two maps and nextId; the fields of a record are not guarded by it.
    std::mutex lock;
    std::unordered_map<std::uint32_t, std::shared_ptr<NativeWindow>> windows;
    // Maps SDL's own window ID to the library's id so native events can find their record; Destroy
    // erases the entry.
    std::unordered_map<Uint32, std::uint32_t> bySdlId;
    // Ids start at 1 and only grow.
    std::uint32_t nextId = 1;
};

// A function-local static, built on first use and shared by every thread.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Records are reached through the owner thread's handle only; other threads get nothing but the loop.
std::shared_ptr<NativeWindow> Find(WindowHandle h) {
    // A null handle is answered without taking the lock.
    if (h.IsNull()) return nullptr;
    Registry& r = TheRegistry();
    std::lock_guard lock(r.lock);
    auto it = r.windows.find(h.id());
    // The caller gets its own shared_ptr, so the record stays alive even if Destroy erases it from
    // the map meanwhile.
    return it == r.windows.end() ? nullptr : it->second;
}

LResult SendTo(const std::shared_ptr<NativeWindow>& w, MessageId id, WParam wp = 0, LParam lp = 0) {
    Message m;
    m.window = WindowHandle(w->id);
    m.id = id;
    m.wParam = wp;
    m.lParam = lp;
    // Synchronous: the procedure runs now through the calling thread's loop, and its result is
    // returned.
    return MessageLoop::Current().Dispatch(m);
}

// Every window starts hidden; Show makes it visible.
Uint32 SdlFlags(const WindowDesc& d) {
    // The library draws every frame and caption itself.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
    if (d.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // Every kind except Normal is kept off the taskbar.
    switch (d.kind) {
        case WindowKind::Normal:
            break;
        case WindowKind::Tool:
            flags |= SDL_WINDOW_UTILITY | SDL_WINDOW_SKIP_TASKBAR;
            break;
        case WindowKind::PopupMenu:
            flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
            break;
        case WindowKind::Tooltip:
            flags |= SDL_WINDOW_TOOLTIP | SDL_WINDOW_SKIP_TASKBAR;
            break;
    }
    return flags;
}

}  // namespace

LResult SendToWindow(const std::shared_ptr<NativeWindow>& window, MessageId id, WParam wParam,
                     LParam lParam) {
    return SendTo(window, id, wParam, lParam);
}

std::shared_ptr<NativeWindow> FindWindow(WindowHandle handle) {
    return Find(handle);
}

// Returns an empty target when the SDL id is unknown or the window has already released its SDL
// window.
EventTarget TargetForSdlWindow(Uint32 sdlWindowId) {
    Registry& r = TheRegistry();
    std::shared_ptr<NativeWindow> w;
    {
        std::lock_guard lock(r.lock);
        auto it = r.bySdlId.find(sdlWindowId);
        if (it == r.bySdlId.end()) return {};
        auto found = r.windows.find(it->second);
        if (found == r.windows.end()) return {};
        w = found->second;
    }
    if (!w || !w->sdl) return {};
    EventTarget t;
    t.window = WindowHandle(w->id);
    // The origin is the window's screen position, read after the registry lock is released.
    SDL_GetWindowPosition(w->sdl.get(), &t.origin.x, &t.origin.y);
    return t;
}

// Order matters: the SDL window first, then the record, then registration, and NcCreate and Create
// are sent synchronously before the handle is returned.
WindowHandle WindowHandle::Create(const WindowDesc& desc, WindowHandle owner) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return {};
    const std::string title = ToUtf8(desc.title);
    // Width and height are clamped to at least 1, so an empty rectangle gives a 1x1 window.
    SDL_Window* sdl =
        SDL_CreateWindow(title.c_str(), desc.rect.left, desc.rect.top, std::max(1, desc.rect.Width()),
                         std::max(1, desc.rect.Height()), SdlFlags(desc));
    if (!sdl) return {};
    auto w = std::make_shared<NativeWindow>();
    w->sdl.reset(sdl);
    w->loop = CurrentLoopCore();
    w->proc = desc.proc;
    w->owner = owner;
    w->kind = desc.kind;
    w->title = desc.title;
    WakeEventType();  // registered before any other thread may need it
    Registry& r = TheRegistry();
    {
        std::lock_guard lock(r.lock);
        // The id is assigned under the lock, so concurrent creations never share one.
        w->id = r.nextId++;
        r.windows[w->id] = w;
        r.bySdlId[SDL_GetWindowID(sdl)] = w->id;
    }
    {
        std::lock_guard lock(w->loop->lock);
        // Marks the creating thread's loop core, under that core's own lock, as one that has
        // native windows.
        w->loop->pumpsNative = true;
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl, &width, &height);
    // Seeds lastSize with the real size, so the driver's first Restored size event of the same
    // size is dropped by the input filter.
    w->lastSize = {width, height};
    SendTo(w, Msg::NcCreate);
    SendTo(w, Msg::Create);
    return WindowHandle(w->id);
}

bool WindowHandle::IsWindow() const {
    return Find(*this) != nullptr;
}

// Owned windows go first, then capture and activation are cleared, then Destroy and NcDestroy are
// sent while the handle still resolves; only after that is the record unregistered.
bool WindowHandle::Destroy() const {
    auto w = Find(*this);
    // The destroying flag stops re-entry, whether from a procedure calling Destroy during its
    // Destroy message or from a repeated visit in the recursion.
    if (!w || w->destroying) return false;
    w->destroying = true;
    Registry& r = TheRegistry();
    std::vector<WindowHandle> owned;
    {
        std::lock_guard lock(r.lock);
        for (auto& [id, other] : r.windows)
            if (other->owner == *this) owned.push_back(WindowHandle(id));
    }
    // Owned windows are collected under the lock but destroyed after it is released, because
    // Destroy takes the same non-recursive mutex again.
    for (WindowHandle o : owned) o.Destroy();
    if (GetCapture() == *this) ReleaseCapture();
    if (GetActive() == *this) SetActiveWindow({});
    NotePopupGone(*this);
    SendTo(w, Msg::Destroy);
    SendTo(w, Msg::NcDestroy);
    {
        // The record is erased after NcDestroy, so the procedure can still use its handle while
        // handling both messages.
        std::lock_guard lock(r.lock);
        r.windows.erase(id_);
        if (w->sdl) r.bySdlId.erase(SDL_GetWindowID(w->sdl.get()));
    }
    ForgetWindow(*w->loop, *this);
    // The local shared_ptr keeps the record alive past the erase until this call returns.
    w->sdl.reset();
    return true;
}

void WindowHandle::SetProc(WindowProc proc) const {
    if (auto w = Find(*this)) w->proc = std::move(proc);
}

WindowHandle WindowHandle::Owner() const {
    auto w = Find(*this);
    return w ? w->owner : WindowHandle();
}

bool WindowHandle::Show(ShowCommand command) const {
    auto w = Find(*this);
    if (!w) return false;
    SDL_Window* s = w->sdl.get();
    switch (command) {
        case ShowCommand::Hide:
            SDL_HideWindow(s);
            if (w->kind == WindowKind::PopupMenu) {
                NotePopupGone(*this);
                // Where the popup had been handed the keyboard (no window manager), it goes back to the
                // owner rather than to nobody.
                auto owner = Find(w->owner);
                // A null keyboard focus also counts, so the owner gets the focus back when nobody
                // holds it.
                SDL_Window* keyboard = SDL_GetKeyboardFocus();
                if (owner && (keyboard == s || keyboard == nullptr) &&
                    (SDL_GetWindowFlags(owner->sdl.get()) & SDL_WINDOW_SHOWN))
                    SDL_SetWindowInputFocus(owner->sdl.get());
            }
            // Hiding the active window leaves no window active; the activation is not passed on.
            if (GetActive() == *this) SetActiveWindow({});
            break;
        case ShowCommand::Show:
        case ShowCommand::ShowNoActivate:
            // Only Show activates, and only Normal and Tool windows; ShowNoActivate never does.
            SDL_ShowWindow(s);
            // Menus and drop-downs never take the activation: their owner keeps it (and its look), and the
            // popup stack closes them.
            if (w->kind == WindowKind::PopupMenu)
                NotePopupShown(*this);
            else if (command == ShowCommand::Show && w->kind != WindowKind::Tooltip)
                Activate();
            break;
        case ShowCommand::Minimize:
            SDL_MinimizeWindow(s);
            break;
        case ShowCommand::Maximize:
            SDL_MaximizeWindow(s);
            break;
        case ShowCommand::Restore:
            // Shown first, so Restore also brings back a hidden window.
            SDL_ShowWindow(s);
            SDL_RestoreWindow(s);
            break;
    }
    return true;
}

bool WindowHandle::IsVisible() const {
    auto w = Find(*this);
    return w && (SDL_GetWindowFlags(w->sdl.get()) & SDL_WINDOW_SHOWN);
}
bool WindowHandle::IsMinimized() const {
    auto w = Find(*this);
    return w && (SDL_GetWindowFlags(w->sdl.get()) & SDL_WINDOW_MINIMIZED);
}
bool WindowHandle::IsMaximized() const {
    auto w = Find(*this);
    return w && (SDL_GetWindowFlags(w->sdl.get()) & SDL_WINDOW_MAXIMIZED);
}

// Example: moving a 300x200 window from (100,100) to (120,100) sends only Move, because the size
// matches lastSize.
bool WindowHandle::SetWindowRect(const CRect& rect) const {
    auto w = Find(*this);
    if (!w) return false;
    SDL_SetWindowPosition(w->sdl.get(), rect.left, rect.top);
    SDL_SetWindowSize(w->sdl.get(), std::max(1, rect.Width()), std::max(1, rect.Height()));
    // The library lays out in its Size handler and expects it to have run when the call returns, as the
    // classic move does; the driver's own size event for this change is dropped later as a repeat.
    const CRect now = GetWindowRect();
    // lastPosition starts far off screen, so the first placement always sends Move.
    if (now.TopLeft() != w->lastPosition) {
        w->lastPosition = now.TopLeft();
        SendTo(w, Msg::Move, 0, MakePointParam(now.left, now.top));
    }
    const CPoint size(now.Width(), now.Height());
    if (size != w->lastSize) {
        w->lastSize = size;
        SendTo(w, Msg::Size, SizeKind::Restored, MakePointParam(size.x, size.y));
    }
    return true;
}

// Keeps the current size and shifts only the top-left corner.
bool WindowHandle::Move(int x, int y) const {
    const CRect r = GetWindowRect();
    return SetWindowRect({x, y, x + r.Width(), y + r.Height()});
}

CRect WindowHandle::GetWindowRect() const {
    auto w = Find(*this);
    if (!w) return {};
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(w->sdl.get(), &x, &y);
    SDL_GetWindowSize(w->sdl.get(), &width, &height);
    return {x, y, x + width, y + height};
}

CRect WindowHandle::GetClientRect() const {
    auto w = Find(*this);
    if (!w) return {};
    int width = 0, height = 0;
    SDL_GetWindowSize(w->sdl.get(), &width, &height);
    return {0, 0, width, height};
}

// Windows are borderless, so the client origin is the window's top-left: client (10,10) of a
// window at (200,50) is screen (210,60).
CPoint WindowHandle::ClientToScreen(CPoint p) const {
    const CRect r = GetWindowRect();
    return {p.x + r.left, p.y + r.top};
}

CPoint WindowHandle::ScreenToClient(CPoint p) const {
    const CRect r = GetWindowRect();
    return {p.x - r.left, p.y - r.top};
}

bool WindowHandle::SetTitle(const CString& title) const {
    auto w = Find(*this);
    if (!w) return false;
    w->title = title;
    SDL_SetWindowTitle(w->sdl.get(), ToUtf8(title).c_str());
    return true;
}

CString WindowHandle::GetTitle() const {
    auto w = Find(*this);
    return w ? w->title : CString();
}

bool WindowHandle::SetIcon(const Bitmap& icon) const {
    auto w = Find(*this);
    if (!w || icon.IsNull()) return false;
    // SDL wants straight alpha; the bitmap is premultiplied.
    std::vector<std::uint32_t> pixels;
    // Pixels are copied into a tight buffer, so the pitch is Width*4: a 16x16 icon gives 256
    // entries and a pitch of 64.
    pixels.reserve(std::size_t(icon.Width()) * icon.Height());
    for (int y = 0; y < icon.Height(); ++y)
        for (int x = 0; x < icon.Width(); ++x) pixels.push_back(icon.Pixel(x, y));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), icon.Width(), icon.Height(), 32,
                                                              icon.Width() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    SDL_SetWindowIcon(w->sdl.get(), surface);
    // The surface only borrows the vector's memory, so it is freed before the vector goes out of
    // scope.
    SDL_FreeSurface(surface);
    return true;
}

bool WindowHandle::SetProperty(const CString& name, std::intptr_t value) const {
    auto w = Find(*this);
    if (!w) return false;
    w->properties[name] = value;
    return true;
}

// A missing name reads as 0, the same as a stored 0.
std::intptr_t WindowHandle::GetProperty(const CString& name) const {
    auto w = Find(*this);
    if (!w) return 0;
    auto it = w->properties.find(name);
    return it == w->properties.end() ? 0 : it->second;
}

// Returns the removed value, or 0 when the name was absent.
std::intptr_t WindowHandle::RemoveProperty(const CString& name) const {
    auto w = Find(*this);
    if (!w) return 0;
    auto it = w->properties.find(name);
    if (it == w->properties.end()) return 0;
    const std::intptr_t value = it->second;
    w->properties.erase(it);
    return value;
}

namespace {

// Requires 32-bit pixels, no locking and a pitch equal to cairo's ARGB32 stride: 800 pixels wide
// means a pitch of 3200.
bool BitmapLayout(const SDL_Surface& surface) {
    const Uint32 format = surface.format->format;
    return (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) &&
           !SDL_MUSTLOCK(&surface) &&
           surface.pitch == cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, surface.w);
}

// The window's own surface as the bitmap to draw into, when its pixels are laid out as a bitmap's: a
// second window-sized buffer would cost 4 MB and a copy of every frame. Null when they are not.
Bitmap* SurfaceBitmap(NativeWindow& w, const CRect& client) {
    SDL_Surface* surface = SDL_GetWindowSurface(w.sdl.get());
    if (!surface || !BitmapLayout(*surface) || surface->w != client.Width() || surface->h != client.Height())
        return nullptr;
    // The existing wrapper is reused while the surface keeps its pixel address and size; a new
    // surface after a resize gets wrapped again.
    if (w.surfacePixels == surface->pixels && w.backBuffer.Width() == surface->w &&
        w.backBuffer.Height() == surface->h)
        return &w.backBuffer;
    // The cairo surface points at SDL's pixels without owning them.
    CairoSurfacePtr pixels(cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels),
                                                               CAIRO_FORMAT_ARGB32, surface->w, surface->h,
                                                               surface->pitch));
    if (cairo_surface_status(pixels.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    // A bitmap whose surface is swapped for one over the window's pixels, which SDL owns.
    Bitmap wrapped(1, 1);
    // The placeholder bitmap only provides the object whose surface is swapped for the wrapper.
    if (wrapped.IsNull()) return nullptr;
    wrapped.Surface()->surface = std::move(pixels);
    w.backBuffer = std::move(wrapped);
    w.surfacePixels = surface->pixels;
    return &w.backBuffer;
}

}  // namespace

// Prefers drawing straight into the window surface; otherwise a private bitmap the size of the
// client area. The pointer refers into the record and is replaced whenever the size or the mode
// changes.
Bitmap* WindowHandle::BackBuffer() const {
    auto w = Find(*this);
    if (!w) return nullptr;
    const CRect client = GetClientRect();
    if (Bitmap* direct = SurfaceBitmap(*w, client)) return direct;
    // A buffer that was direct is always replaced, so a private buffer never points at SDL's
    // pixels.
    if (w->surfacePixels || w->backBuffer.Width() != client.Width() ||
        w->backBuffer.Height() != client.Height()) {
        w->backBuffer = Bitmap(client.Width(), client.Height());
        w->surfacePixels = nullptr;
    }
    return &w->backBuffer;
}

namespace {

// ORV_TRACE_FRAMES=FD has every presented frame announced on that file descriptor as
// "orv-frame SECONDS.NANOSECONDS WIDTHxHEIGHT" on the monotonic clock, so a benchmark outside the
// process can time start-up and redraws up to what reached the screen.
int FrameTraceFd() {
    static const int fd = [] {
        const char* value = std::getenv("ORV_TRACE_FRAMES");
        if (!value || !*value) return -1;
        char* end = nullptr;
        const long number = std::strtol(value, &end, 10);
        // Only a whole decimal from 0 to 1023 is accepted: "3" enables fd 3, while "3x" or "-1"
        // turn tracing off.
        return (*end == '\0' && number >= 0 && number < 1024) ? int(number) : -1;
    }();
    return fd;
}

void TraceFrame(int width, int height) {
    const int fd = FrameTraceFd();
    if (fd < 0) return;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    char line[96];
    const int length = std::snprintf(line, sizeof line, "orv-frame %lld.%09ld %dx%d\n",
                                     static_cast<long long>(now.tv_sec), now.tv_nsec, width, height);
    // A failed write is ignored, so frame presentation never depends on tracing.
    if (length > 0 && ::write(fd, line, std::size_t(length)) < 0) return;
}

// Copies the part `r` of a private back buffer into the window's surface.
bool CopyToSurface(const Bitmap& back, SDL_Surface& surface, const CRect& r) {
    // A surface that needs locking but cannot be locked makes the copy fail without touching any
    // pixels.
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) return false;
    // Byte offset of the rectangle's corner: left 10 and top 2 with a pitch of 3200 give 6440.
    auto* dst = static_cast<std::uint8_t*>(surface.pixels) + std::size_t(r.top) * surface.pitch + r.left * 4;
    const auto* src = reinterpret_cast<const std::uint8_t*>(back.Row(r.top) + r.left);
    const Uint32 format = surface.format->format;
    // The window surface is normally XRGB8888, byte for byte the bitmap's layout: copy rows. Anything
    // else is converted, never assumed.
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        // Each row copies only Width*4 bytes, because the buffer's stride and the surface's pitch
        // may differ.
        for (int y = 0; y < r.Height(); ++y)
            std::memcpy(dst + std::size_t(y) * surface.pitch, src + std::size_t(y) * back.Stride(),
                        std::size_t(r.Width()) * 4);
    } else {
        // Here the destination offset uses the surface's own bytes per pixel rather than 4.
        SDL_ConvertPixels(r.Width(), r.Height(), SDL_PIXELFORMAT_ARGB8888, src, back.Stride(), format,
                          static_cast<std::uint8_t*>(surface.pixels) + std::size_t(r.top) * surface.pitch +
                              r.left * surface.format->BytesPerPixel,
                          surface.pitch);
    }
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
    return true;
}

}  // namespace

// In place, presenting only flushes cairo and tells SDL which area changed; otherwise the area is
// copied into the surface first.
bool WindowHandle::Present(const CRect& rect) const {
    auto w = Find(*this);
    if (!w || w->backBuffer.IsNull()) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(w->sdl.get());
    if (!surface) return false;
    const Bitmap& back = w->backBuffer;
    // Drawn in place, the pixels are already there, unless the surface changed since.
    if (w->surfacePixels) {
        // The surface was replaced since the buffer was wrapped, so what was drawn is not in its
        // pixels and nothing is presented.
        if (w->surfacePixels != surface->pixels) return false;
        cairo_surface_flush(back.Surface()->surface.get());
    }
    // Clipped to both the buffer and the surface: (-5,0,50,50) on a 40x40 window becomes
    // (0,0,40,40).
    const CRect r = CRect::Intersect(CRect::Intersect(rect, {0, 0, back.Width(), back.Height()}),
                                     {0, 0, surface->w, surface->h});
    // An empty area counts as success, and nothing is traced.
    if (r.IsRectEmpty()) return true;
    if (!w->surfacePixels && !CopyToSurface(back, *surface, r)) return false;
    const SDL_Rect area{r.left, r.top, r.Width(), r.Height()};
    // A frame is traced only when SDL accepted the update.
    const bool presented = SDL_UpdateWindowSurfaceRects(w->sdl.get(), &area, 1) == 0;
    if (presented) TraceFrame(surface->w, surface->h);
    return presented;
}

bool WindowHandle::Invalidate(const CRect& rect) const {
    auto w = Find(*this);
    return w && InvalidateOnCore(*w->loop, *this, rect);
}

bool WindowHandle::InvalidateAll() const {
    return Invalidate(CRect());
}

LResult WindowHandle::Send(MessageId id, WParam wParam, LParam lParam) const {
    auto w = Find(*this);
    // Only a thread running the window's own loop may send; any other gets 0 without the procedure
    // running, the same value a procedure may return.
    if (!w || w->loop != CurrentLoopCore()) return 0;
    return SendTo(w, id, wParam, lParam);
}

bool WindowHandle::Post(MessageId id, WParam wParam, LParam lParam) const {
    auto w = Find(*this);
    if (!w) return false;
    Message m;
    m.window = *this;
    m.id = id;
    m.wParam = wParam;
    m.lParam = lParam;
    // Posting goes through the owner's loop core, so any thread may call it.
    return PostToCore(*w->loop, std::move(m));
}

bool WindowHandle::SetTimer(WParam id, unsigned intervalMs) const {
    auto w = Find(*this);
    if (!w) return false;
    LoopTimer t;
    t.window = *this;
    t.id = id;
    // The interval is at least 1 ms, so 0 becomes 1, and the first tick comes one interval from
    // now.
    t.interval = std::chrono::milliseconds(std::max(1u, intervalMs));
    t.due = Clock::now() + t.interval;
    SetLoopTimer(*w->loop, t);
    return true;
}

bool WindowHandle::KillTimer(WParam id) const {
    auto w = Find(*this);
    return w && KillLoopTimer(*w->loop, *this, id, false);
}

}  // namespace Orv
