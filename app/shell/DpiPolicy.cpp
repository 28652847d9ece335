/*
 * Maps a monitor's DPI to a scale indicator and decides from the screen size whether the program
 * scales its window itself.
 */
#include "shell/DpiPolicy.h"

namespace vantrel {

int MonitorScaleFromDpi(int dpi) {
    switch (dpi) {
        case 120:
            return 125;
        case 144:
        case 168:
        case 192:
            return dpi;
        default:
            return 100;
    }
}

bool ShouldBeDpiAware(int width, int height, const std::function<int()>& monitorScale) {
    // A 1366 x 768 screen returns true here, whatever its scale.
    if (width < 1400 || height < 800) return true;
    return width == 1920 && height == 1080 && monitorScale && monitorScale() > 125;
}

}  // namespace vantrel
