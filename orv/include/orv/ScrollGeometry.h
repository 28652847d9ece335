#pragma once

#include "orv/Export.h"

namespace Orv {

// Where a scroll bar's thumb lies on its track. Kept apart from the bars so that the arithmetic can be
// checked for every range and track without a window: ranges of 0 and 1, ranges near INT_MAX and tracks
// shorter than the minimum thumb must neither divide by zero nor overflow nor leave the track.
struct ScrollThumb {
    int page = 0;  // the page in position units, computed when it was given as 0
    bool automatic = false;
    bool needed = false;  // the page is smaller than the range: there is something to scroll
    int position = 0;     // clamped into 0 ... range; 0 when nothing is to be scrolled
    int offset = 0;       // thumb start from the track start, 0 ... track - length
    int length = 0;       // thumb length, 0 ... track
};

// Thumbs below this length are hard to hit, so short pages get it unless the track is too short.
inline constexpr int kMinimumThumb = 100;

// page 0 asks for an automatic page: the track length, or a tenth of the range when the range exceeds ten
// tracks. Negative inputs count as 0.
ORV_API ScrollThumb ComputeScrollThumb(int track, int range, int page, int position);

// The position that belongs to a thumb moved to offset; the inverse of ComputeScrollThumb.
ORV_API int ScrollPositionFromOffset(int offset, int track, int thumbLength, int range);

}  // namespace Orv
