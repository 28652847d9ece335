#pragma once

// The native window record behind a WindowHandle. Only the owner thread touches its fields; the registry
// (and its lock) only maps identifiers to records.

#include <SDL.h>

#include <map>
#include <memory>

#include "orv/Bitmap.h"
#include "orv/Window.h"
#include "platform/LoopCore.h"

namespace Orv {

struct SdlWindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

struct NativeWindow {
    std::uint32_t id = 0;
    std::shared_ptr<LoopCore> loop;  // never changes after creation
    std::unique_ptr<SDL_Window, SdlWindowDeleter> sdl;
    WindowProc proc;
    WindowHandle owner;
    WindowKind kind = WindowKind::Normal;
    bool enabled = true;
    bool destroying = false;
    CString title;
    std::map<CString, std::intptr_t> properties;
    Bitmap backBuffer;
    // Set while backBuffer draws straight into the pixels of the window's own surface (at this address).
    void* surfacePixels = nullptr;
    std::function<bool(CPoint)> captionTest;
    // Mouse tracking.
    bool trackLeave = false;
    unsigned hoverMs = 0;
    CPoint lastMouse;
    WParam lastKeys = 0;
    // Moving the window ourselves while the caption is held (no hit-test support in the driver).
    bool dragging = false;
    CPoint dragStartMouse;
    CPoint dragStartWindow;
    // The last size and position reported, so the driver's own echo of a change we announced is dropped.
    CPoint lastSize{-1, -1};
    CPoint lastPosition{-1 << 20, -1 << 20};
};

std::shared_ptr<NativeWindow> FindWindow(WindowHandle handle);
// Calls the window's procedure now, on the calling thread.
LResult SendToWindow(const std::shared_ptr<NativeWindow>& window, MessageId id, WParam wParam = 0,
                     LParam lParam = 0);
// Moves the activation and sends the old and the new active window their messages; null deactivates.
void SetActiveWindow(WindowHandle next);
EventTarget TargetForSdlWindow(Uint32 sdlWindowId);

// Applied when the owner thread takes a message off its queue: readdressing to the capture, dropping input
// for disabled windows, tracking hover and leave, activation and caption drags. False: the message is
// consumed here and the loop goes on.
bool FilterTakenMessage(Message& message);
// The popup stack (Popups.cpp): a PopupMenu window joins when shown and leaves when hidden or destroyed.
void NotePopupShown(WindowHandle popup);
void NotePopupGone(WindowHandle popup);
// Applies the closing rules of the open popups to a taken message; false when the message closed a popup
// and must not be delivered.
bool FilterForPopups(const Message& message);
// The hover timer of TrackMouse ran out.
bool MakeHoverMessage(WindowHandle window, Message& out);

}  // namespace Orv
