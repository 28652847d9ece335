#pragma once

#include <string>

#include "orv/Export.h"

namespace Orv {

struct ScreenInfo {
    int width = 0;
    int height = 0;
    int horizontalDpi = 96;
};

// Connects to the display once per process. The X11 driver is preferred (through XWayland on Wayland
// sessions) because windows must be placed at screen positions; SDL_VIDEODRIVER still decides when set.
// Fails with a message, instead of silently rendering nowhere, when no display can be reached and no
// headless driver was asked for.
ORV_API bool StartVideo(std::string& error);
ORV_API void StopVideo();
// Name of the video driver in use ("x11", "wayland", "offscreen"); empty before StartVideo.
ORV_API std::string VideoDriverName();

// Size and DPI of the primary screen; false when the video system is not running.
ORV_API bool QueryPrimaryScreen(ScreenInfo& info);

}  // namespace Orv
