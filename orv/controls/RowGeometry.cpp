/*
 * This is plain arithmetic for equal-height rows scrolled by a bar position in the range 0 to
 * range, done in 64 bits so that large counts cannot overflow. Negative counts and heights count
 * as zero, and row heights below one count as one.
 */
#include "orv/RowGeometry.h"

#include <algorithm>
#include <climits>

namespace Orv {

int RowsHeight(int count, int rowHeight) {
    const std::int64_t height = std::int64_t(std::max(count, 0)) * std::max(rowHeight, 1);
    return int(std::min<std::int64_t>(height, INT_MAX));
}

RowSpan VisibleRows(int count, int rowHeight, int height, int position, int range) {
    RowSpan rows;
    count = std::max(count, 0);
    rowHeight = std::max(rowHeight, 1);
    height = std::max(height, 0);
    if (count == 0 || height == 0) return rows;
    const std::int64_t hidden = std::int64_t(RowsHeight(count, rowHeight)) - height;
    // Example: 10 rows of 20 in a 50-high view hide 150 pixels. Position 50 of range 100 gives
    // offset 75, first row 75 / 20 = 3, and last row (75 + 49) / 20 = 6.
    if (hidden > 0 && range > 0) rows.offset = int(hidden * std::clamp(position, 0, range) / range);
    rows.first = std::min(rows.offset / rowHeight, count - 1);
    rows.last = int(std::min<std::int64_t>(count - 1, (std::int64_t(rows.offset) + height - 1) / rowHeight));
    return rows;
}

int RowAt(const RowSpan& rows, int rowHeight, int height, int y) {
    if (rows.Empty() || y < 0 || y >= height) return -1;
    const int row = int((std::int64_t(rows.offset) + y) / std::max(rowHeight, 1));
    return row >= rows.first && row <= rows.last ? row : -1;
}

}  // namespace Orv
