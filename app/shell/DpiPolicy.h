#pragma once

#include <functional>

namespace vantrel {

// Scale indicator of a monitor from its horizontal DPI: 96 or less -> 100, 120 -> 125, and 144, 168 and
// 192 stand for themselves; any other value -> 100.
int MonitorScaleFromDpi(int horizontalDpi);

// Whether the program takes charge of its own scaling: on small screens (narrower than 1400 or lower
// than 800) and on a 1920 x 1080 screen whose scale is above 125. The scale is asked for only in that
// one case, since asking may cost a round trip to the display.
bool ShouldBeDpiAware(int screenWidth, int screenHeight, const std::function<int()>& monitorScale);

}  // namespace vantrel
