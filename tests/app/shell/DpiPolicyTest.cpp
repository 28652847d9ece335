/*
 * Checks that MonitorScaleFromDpi turns a DPI into a scale percent, and that ShouldBeDpiAware asks
 * its callback for that scale only on a 1920x1080 screen.
 */
#include <gtest/gtest.h>

#include "shell/DpiPolicy.h"

namespace vantrel {
namespace {

TEST(DpiPolicy, MapsMonitorDpiToScale) {
    // At or below 100 the scale is 100; 120 gives 125; 144 to 192 keep their value; above 192 it
    // falls back to 100.
    const std::pair<int, int> cases[] = {{72, 100},  {96, 100},  {100, 100}, {120, 125}, {144, 144},
                                         {168, 168}, {192, 192}, {193, 100}, {240, 100}};
    for (auto [dpi, scale] : cases) EXPECT_EQ(MonitorScaleFromDpi(dpi), scale) << dpi;
}

TEST(DpiPolicy, DecidesFromTheScreenAndAsksForTheScaleOnlyAt1920x1080) {
    struct Case {
        int width, height, dpi;
        bool aware, asked;
    };
    // At 1920x1080 only a scale of 144 turns awareness on; small screens are aware and large ones
    // are not, both without asking.
    const Case cases[] = {
        {1366, 768, 96, true, false},    // lower than 800
        {1280, 1024, 96, true, false},   // narrower than 1400
        {1920, 1080, 120, false, true},  // 125 %
        {1920, 1080, 144, true, true},   {1920, 1080, 96, false, true},
        {2560, 1440, 192, false, false}, {3840, 2160, 192, false, false},
    };
    for (const auto& c : cases) {
        bool asked = false;
        // The lambda records whether it was called, which shows when the decision needed the
        // monitor scale.
        const bool aware = ShouldBeDpiAware(c.width, c.height, [&] {
            asked = true;
            return MonitorScaleFromDpi(c.dpi);
        });
        EXPECT_EQ(aware, c.aware) << c.width << "x" << c.height << "@" << c.dpi;
        EXPECT_EQ(asked, c.asked) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace vantrel
