#include "orv/ScrollGeometry.h"

#include <algorithm>
#include <cstdint>

namespace Orv {

ScrollThumb ComputeScrollThumb(int track, int range, int page, int position) {
    track = std::max(track, 0);
    range = std::max(range, 0);
    ScrollThumb thumb;
    thumb.page = std::max(page, 0);
    if (thumb.page == 0) {
        thumb.page = static_cast<std::int64_t>(track) * 10 < range ? range / 10 : track;
        thumb.automatic = true;
    }
    // Deciding first means every division below has a range of at least 1.
    thumb.needed = thumb.page < range;
    if (!thumb.needed) {
        thumb.length = track;
        return thumb;
    }
    std::int64_t length = static_cast<std::int64_t>(thumb.page) * track / range;
    if (length < kMinimumThumb) {
        // Leave some track to move in; on a very short track the thumb still keeps half of it.
        const int minimum = track - 50 > kMinimumThumb ? kMinimumThumb : std::max(track - 50, track / 2);
        length = std::max<std::int64_t>(length, minimum);
    }
    thumb.length = static_cast<int>(std::clamp<std::int64_t>(length, 0, track));
    thumb.position = std::clamp(position, 0, range);
    const int free = track - thumb.length;
    thumb.offset = static_cast<int>(static_cast<std::int64_t>(thumb.position) * free / range);
    return thumb;
}

int ScrollPositionFromOffset(int offset, int track, int thumbLength, int range) {
    const int free = track - thumbLength;
    if (free <= 0 || range <= 0) return 0;
    offset = std::clamp(offset, 0, free);
    return static_cast<int>(static_cast<std::int64_t>(offset) * range / free);
}

}  // namespace Orv
