#pragma once

#include <cstdint>

#include "orv/Export.h"

namespace Orv {

// Which rows of a list of equal rows show through a window of `height` pixels, the content being scrolled
// by a bar whose position runs over 0 ... range. Kept apart from the lists so that empty lists, rows that
// fit, ranges of 0 and huge lists can be checked without a window.
struct RowSpan {
    int first = 0;
    int last = -1;   // last < first: no row shows (an empty list)
    int offset = 0;  // pixels of content scrolled out above the window
    bool Empty() const { return last < first; }
};

// The content's height in pixels, saturated at INT_MAX.
ORV_API int RowsHeight(int count, int rowHeight);
// Rows of no height count as one pixel high; negative counts and heights as 0.
ORV_API RowSpan VisibleRows(int count, int rowHeight, int height, int position, int range);
// The row under y (pixels from the window's top), -1 when y lies outside the window's rows.
ORV_API int RowAt(const RowSpan& rows, int rowHeight, int height, int y);

}  // namespace Orv
