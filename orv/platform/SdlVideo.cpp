/*
 * Starts SDL's video subsystem at most once and answers questions about the primary display. The
 * started flag gates the rest: VideoDriverName gives an empty name and QueryPrimaryScreen fails
 * until StartVideo succeeds, and again after StopVideo.
 */
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "orv/Display.h"

namespace Orv {

namespace {

bool started = false;

bool Headless(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

// Unless SDL_VIDEODRIVER names a driver, X11 is tried first and then SDL's own choice; a headless
// driver reached that way counts as no display, while one named in the variable is accepted.
bool StartVideo(std::string& error) {
    if (started) return true;
    // Presenting through software OpenGL costs several milliseconds a frame and loses the 32-bit visual.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    const bool explicitDriver = requested && *requested;
    if (!explicitDriver) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!ok && !explicitDriver) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "");  // no X server: let SDL try the rest (Wayland)
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (ok && !explicitDriver && Headless(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ok = false;
    }
    if (!ok) {
        error =
            "no display found (DISPLAY and WAYLAND_DISPLAY lead nowhere); set SDL_VIDEODRIVER=offscreen to "
            "run "
            "without one";
        return false;
    }
    started = true;
    return true;
}

void StopVideo() {
    if (!started) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    started = false;
}

std::string VideoDriverName() {
    const char* name = started ? SDL_GetCurrentVideoDriver() : nullptr;
    return name ? name : "";
}

bool QueryPrimaryScreen(ScreenInfo& info) {
    if (!started) return false;
    SDL_Rect bounds{};
    // Display 0 is taken as primary; when no positive horizontal DPI is available, 96 is reported.
    if (SDL_GetDisplayBounds(0, &bounds) != 0) return false;
    info.width = bounds.w;
    info.height = bounds.h;
    float hdpi = 0;
    info.horizontalDpi = SDL_GetDisplayDPI(0, nullptr, &hdpi, nullptr) == 0 && hdpi > 0
                             ? static_cast<int>(std::lround(hdpi))
                             : 96;
    return true;
}

}  // namespace Orv
