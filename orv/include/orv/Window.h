#pragma once

#include <cstdint>
#include <functional>

#include "orv/Export.h"
#include "orv/Geometry.h"
#include "orv/Messages.h"
#include "orv/String.h"

namespace Orv {

class Bitmap;
struct Message;

// Receives every message dispatched to a window; what it does not handle goes to DefaultWindowProc.
using WindowProc = std::function<LResult(const Message&)>;

enum class WindowKind {
    Normal,     // a top-level window of its own
    Tool,       // a secondary window kept out of the task bar
    PopupMenu,  // menus and drop-downs: placed in screen coordinates, no decoration, no task-bar entry
    Tooltip,    // tips and bubbles; never takes the focus
};

enum class ShowCommand { Hide, Show, ShowNoActivate, Minimize, Maximize, Restore };

enum class CursorShape { Arrow, Wait, Cross, SizeWE, SizeNS, Hand, Help, IBeam };

// How a window is made. Windows have no native decoration: the library draws its own frame and caption.
struct WindowDesc {
    CString title;
    CRect rect;  // screen coordinates
    WindowKind kind = WindowKind::Normal;
    bool resizable = false;
    WindowProc proc;
};

// A reference to a native window, valid or not. Copies are cheap and never keep the window alive: once the
// window is destroyed every operation on any copy is a no-op returning its neutral value, so a handle held by
// a timer, a posted message or a closure can never reach freed memory. Identifiers are never reused.
// Everything except Post, Invalidate and IsWindow must be called on the thread that created the window.
class ORV_API WindowHandle {
public:
    constexpr WindowHandle() = default;
    constexpr explicit WindowHandle(std::uint32_t id) : id_(id) {}

    // Makes the window on the calling thread, hidden, and sends it Create. A null handle when the video
    // system is not running or SDL refuses the window.
    static WindowHandle Create(const WindowDesc& desc, WindowHandle owner = WindowHandle(0u));

    constexpr std::uint32_t id() const { return id_; }
    constexpr bool IsNull() const { return id_ == 0; }
    constexpr bool operator==(const WindowHandle&) const = default;
    bool IsWindow() const;  // the window exists (any thread)

    // Destroys the windows it owns first, then sends Destroy and NcDestroy and releases the native window.
    // Pending messages, timers and paint requests of the window are dropped. False for a dead handle.
    bool Destroy() const;
    void SetProc(WindowProc proc) const;
    WindowHandle Owner() const;

    bool Show(ShowCommand command) const;
    bool IsVisible() const;
    bool IsMinimized() const;
    bool IsMaximized() const;

    // Screen coordinates; the client rectangle always starts at (0, 0).
    bool SetWindowRect(const CRect& rect) const;
    bool Move(int x, int y) const;
    CRect GetWindowRect() const;
    CRect GetClientRect() const;
    CPoint ClientToScreen(CPoint p) const;
    CPoint ScreenToClient(CPoint p) const;

    bool SetTitle(const CString& title) const;
    CString GetTitle() const;
    bool SetIcon(const Bitmap& icon) const;  // a null bitmap is ignored

    // A disabled window receives no input messages; they are dropped when the loop takes them.
    bool Enable(bool enable) const;
    bool IsEnabled() const;

    // Makes this the active window and gives it the keyboard focus. The previous active window gets
    // NcActivate(0), Activate(0) and KillFocus; this one NcActivate(1), Activate(1) and SetFocus.
    bool Activate() const;
    static WindowHandle GetActive();

    // Mouse messages go to the capturing window, in its client coordinates, wherever the pointer is.
    bool SetCapture() const;
    static void ReleaseCapture();
    static WindowHandle GetCapture();

    // Arms one MouseLeave when the pointer leaves the window, and one MouseHover after the pointer rests
    // hoverMs inside it (0: no hover). Both disarm once delivered, as the classic tracking does.
    bool TrackMouse(bool leave, unsigned hoverMs) const;

    static void SetCursor(CursorShape shape);

    // Named values attached to the window; GetProperty gives 0 for a missing name.
    bool SetProperty(const CString& name, std::intptr_t value) const;
    std::intptr_t GetProperty(const CString& name) const;
    std::intptr_t RemoveProperty(const CString& name) const;

    // Lets the window manager drag the window by the points for which isCaption returns true. True when the
    // driver supports it; otherwise a press on the caption must be answered with NcLButtonDown(Caption),
    // and the default window procedure then moves the window itself while the left button stays down.
    bool SetCaptionTest(std::function<bool(CPoint client)> isCaption) const;
    bool BeginMoveDrag(CPoint screenPoint) const;

    // The off-screen bitmap the window is painted into, sized to the client area (resized on demand, with
    // undefined content after a resize). Null for a dead handle.
    Bitmap* BackBuffer() const;
    // Copies the rectangle of the back buffer to the window with one blit.
    bool Present(const CRect& rect) const;

    // Thread-safe: record a dirty rectangle; the window gets one Paint with the union of everything
    // invalidated since its last paint.
    bool Invalidate(const CRect& rect) const;
    bool InvalidateAll() const;

    // Send calls the window procedure at once (owner thread only; returns 0 from another thread or for a
    // dead window). Post queues the message on the owner's loop from any thread.
    LResult Send(MessageId id, WParam wParam = 0, LParam lParam = 0) const;
    bool Post(MessageId id, WParam wParam = 0, LParam lParam = 0) const;

    // Window timers: a Timer message with wParam = id every interval; at most one is pending per timer, and
    // none arrives after KillTimer. Setting an existing id restarts it with the new interval.
    bool SetTimer(WParam id, unsigned intervalMs) const;
    bool KillTimer(WParam id) const;

private:
    std::uint32_t id_ = 0;
};

// What happens to a message nobody handled: Close destroys the window, NcLButtonDown on the caption starts
// moving the window, everything else returns 0.
ORV_API LResult DefaultWindowProc(const Message& message);

// Disables the owner of a modal window while it lives, then enables and activates it again.
class ORV_API ModalOwnerScope {
public:
    explicit ModalOwnerScope(WindowHandle owner);
    ~ModalOwnerScope();
    ModalOwnerScope(const ModalOwnerScope&) = delete;
    ModalOwnerScope& operator=(const ModalOwnerScope&) = delete;

private:
    WindowHandle owner_;
    bool wasEnabled_ = false;
};

}  // namespace Orv
