#pragma once

#include "orv/Color.h"
#include "orv/Export.h"
#include "orv/String.h"

namespace Orv {

class MWindow;
struct Message;

// Settings shared by every window of the process. The application sets them at start-up, before any
// window exists; windows and controls read them when they are built, so later changes only reach
// windows built later.
class ORV_API Manager {
public:
    // The application module: where "application" resources are looked up (a dlopen handle).
    using ModuleHandle = void*;

    static void SetInstance(ModuleHandle instance);
    static ModuleHandle GetInstance();

    // Registry of open windows; membership only.
    static void AddWnd(MWindow* window);
    static void DeleteWnd(MWindow* window);
    static bool HasWnd(const MWindow* window);

    // Gets and dispatches this thread's messages until Quit; returns the Quit's exit code. A Close that
    // arrives while Alt and F4 are held is dropped, so Alt+F4 does not close windows in this loop.
    static int MessageLoop();
    // True exactly for the Close that Alt+F4 produced; every other message, the keys themselves included,
    // is dispatched. Follows the Alt and F4 key state through the key messages it is shown, so it must see
    // every message of the thread.
    static bool PreTranslateMessage(const Message& message);

    static void SetSelectColor(Argb color);
    static Argb GetSelectColor();

    static void SetFont(const CString& name, int size);
    static void SetFontName(const CString& name);
    static CString GetFontName();
    static int GetFontWidth();

    static void SetDeviceName(const CString& name);
    static CString GetDeviceName();

    // Name of the theme folder below the program's skins folder, with its trailing separator.
    static CString GetTheme();
};

}  // namespace Orv
