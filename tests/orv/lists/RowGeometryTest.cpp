/*
 * Checks the row geometry helpers against worked cases. VisibleRows turns a row count, row height,
 * window height, scroll position and scroll range into the first and last row shown and a pixel
 * offset. RowAt maps a y in the window to a row of that span. RowsHeight gives the rows' total
 * height.
 */
#include <gtest/gtest.h>

#include <climits>

#include "orv/RowGeometry.h"

namespace {

using namespace Orv;

TEST(RowGeometry, VisibleRowsForEmptyFittingScrolledAndHugeLists) {
    struct Case {
        const char* what;
        int count, rowHeight, height, position, range;
        int first, last, offset;
    };
    // Offset is the scroll position scaled from its range onto the rows' height less the window's.
    // For example, half way: 600 px of rows in a 295 px window leaves 305 px; 300 of 600 gives
    // 152, so rows 152/30 = 5 through (152+295-1)/30 = 14.
    const Case cases[] = {
        {"empty list shows no row", 0, 30, 300, 0, 0, 0, -1, 0},
        {"window of no height", 5, 30, 0, 0, 150, 0, -1, 0},
        {"rows that fit", 3, 30, 300, 0, 90, 0, 2, 0},
        {"range 0 never divides", 20, 30, 300, 50, 0, 0, 9, 0},
        {"top of a long list", 20, 30, 300, 0, 600, 0, 9, 0},
        {"end of a long list", 20, 30, 300, 600, 600, 10, 19, 300},
        {"half way, a row cut at both ends", 20, 30, 295, 300, 600, 5, 14, 152},
        {"position beyond the range is clamped", 20, 30, 300, 5000, 600, 10, 19, 300},
        {"negative position is clamped", 20, 30, 300, -5, 600, 0, 9, 0},
        {"rows of no height count as one pixel", 5, 0, 3, 0, 5, 0, 2, 0},
        {"a million rows at the end", 1000000, 30, 300, 30000000, 30000000, 999990, 999999, 29999700},
        {"a million rows, range near INT_MAX", 1000000, 30, 300, INT_MAX / 2, INT_MAX, 499994, 500004,
         14999849},
    };
    for (const Case& c : cases) {
        const RowSpan rows = VisibleRows(c.count, c.rowHeight, c.height, c.position, c.range);
        EXPECT_EQ(rows.first, c.first) << c.what;
        EXPECT_EQ(rows.last, c.last) << c.what;
        EXPECT_EQ(rows.offset, c.offset) << c.what;
    }
}

// RowAt gives -1 for any y outside the window, below the last row or in an empty list.
TEST(RowGeometry, RowAtAnswersOnlyForRowsThatShow) {
    const RowSpan empty = VisibleRows(0, 30, 300, 0, 0);
    EXPECT_EQ(RowAt(empty, 30, 300, 0), -1);  // an empty list has no row 0
    const RowSpan few = VisibleRows(3, 30, 300, 0, 90);
    EXPECT_EQ(RowAt(few, 30, 300, 0), 0);
    EXPECT_EQ(RowAt(few, 30, 300, 89), 2);
    EXPECT_EQ(RowAt(few, 30, 300, 90), -1);  // below the last row
    EXPECT_EQ(RowAt(few, 30, 300, -1), -1);
    EXPECT_EQ(RowAt(few, 30, 300, 300), -1);
    const RowSpan scrolled = VisibleRows(20, 30, 300, 600, 600);
    EXPECT_EQ(RowAt(scrolled, 30, 300, 0), 10);
    EXPECT_EQ(RowAt(scrolled, 30, 300, 299), 19);
}

// Counts of zero or less give 0; INT_MAX rows of 30 px would overflow an int, so the total pins at
// INT_MAX.
TEST(RowGeometry, ContentHeightSaturates) {
    EXPECT_EQ(RowsHeight(0, 30), 0);
    EXPECT_EQ(RowsHeight(-4, 30), 0);
    EXPECT_EQ(RowsHeight(10, 30), 300);
    EXPECT_EQ(RowsHeight(INT_MAX, 30), INT_MAX);
}

}  // namespace
