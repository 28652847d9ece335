#pragma once

// The arithmetic the device sliders share (DPISlider, LightSlider): where a position sits on a track and
// which position a pointer offset names. Internal to the library; pure, so the tests check it directly.

#include <algorithm>
#include <cstdint>

namespace Orv::track {

// The pixel offset from the track's left end of `position` (0 ... span) on a track `width` pixels wide,
// rounded to the nearest pixel and kept on the track. A range of 0 or a track of no width puts every
// position at the left end: nothing is divided by zero.
inline int OffsetOf(std::int64_t position, int width, std::int64_t span) {
    if (span <= 0 || width <= 0) return 0;
    // Computed in long double: a span of the whole int range times a screen width passes 64 bits' reach
    // only far beyond any real slider, but the control must not overflow even there.
    const long double p = std::clamp<std::int64_t>(position, 0, span);
    return int(std::clamp<long double>(p * width / span + 0.5L, 0, width));
}

// The position (0 ... span) a pointer `along` pixels from the track's left end names, rounded to the
// nearest position so that OffsetOf and PositionAt undo each other (a press on the thumb's centre keeps the
// position). Pointers beyond either end give that end. Returns `current` for a range of 0 or a track of no
// width, where no pixel names a position.
inline std::int64_t PositionAt(std::int64_t along, int width, std::int64_t span, std::int64_t current) {
    if (span <= 0 || width <= 0) return current;
    along = std::clamp<std::int64_t>(along, 0, width);
    return std::clamp<std::int64_t>(std::int64_t((long double)along * span / width + 0.5L), 0, span);
}

}  // namespace Orv::track
