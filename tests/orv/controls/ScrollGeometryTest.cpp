/*
 * Checks the plain thumb arithmetic. ComputeScrollThumb turns a track length, range, page and
 * position into whether a bar is needed, the page it uses (automatic when 0 is passed), the
 * clamped position, and the thumb's offset and length. ScrollPositionFromOffset maps a thumb
 * offset back to a position. The tables include zero, negative and INT_MAX inputs, and each case
 * also checks that the thumb stays inside the track.
 */
#include <gtest/gtest.h>

#include <climits>

#include "orv/ScrollGeometry.h"

namespace Orv {
namespace {

TEST(ScrollGeometryTest, ThumbStaysInsideTheTrackForEveryRangeAndTrack) {
    struct Case {
        const char* name;
        int track, range, page, position;
        bool needed;
        int expectPage, expectPosition, offset, length;
    };
    // Worked example: 300 × 400 / 1000 gives a 120-pixel thumb, and position 1000 puts it at 400 −
    // 120 = 280. The short-page cases expect lengths of 100 on a 200 track, 50 on 100 and 15 on
    // 30, above what page × track / range gives.
    const Case cases[] = {
        {"range 0 needs no bar", 200, 0, 0, 50, false, 200, 0, 0, 200},
        {"range 1 fits in the automatic page", 200, 1, 0, 1, false, 200, 0, 0, 200},
        {"page as large as the range", 200, 1000, 1000, 400, false, 1000, 0, 0, 200},
        {"short page gets the minimum thumb", 200, 1000, 100, 500, true, 100, 500, 50, 100},
        {"thumb from page times track over range", 400, 1000, 300, 1000, true, 300, 1000, 280, 120},
        {"range of ten tracks takes a tenth as page", 100, 5000, 0, 2500, true, 500, 2500, 25, 50},
        {"huge range at its end", 400, INT_MAX, 0, INT_MAX, true, INT_MAX / 10, INT_MAX, 300, 100},
        {"huge range and page", 400, INT_MAX, INT_MAX - 1, 7, true, INT_MAX - 1, 7, 0, 399},
        {"track shorter than the minimum thumb", 30, 1000, 10, 1000, true, 10, 1000, 15, 15},
        {"track of 0", 0, 1000, 10, 600, true, 10, 600, 0, 0},
        {"negative track", -5, 1000, 10, 600, true, 10, 600, 0, 0},
        {"position below 0", 400, 1000, 300, -10, true, 300, 0, 0, 120},
        {"position beyond the range", 400, 1000, 300, 5000, true, 300, 1000, 280, 120},
        {"negative range", 400, -3, 0, 2, false, 400, 0, 0, 400},
    };
    // A page of INT_MAX − 1 over INT_MAX still expects a 399-pixel thumb. The product track × page
    // therefore has to be formed without overflowing int.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScrollThumb t = ComputeScrollThumb(c.track, c.range, c.page, c.position);
        EXPECT_EQ(t.needed, c.needed);
        EXPECT_EQ(t.page, c.expectPage);
        EXPECT_EQ(t.automatic, c.page == 0);
        EXPECT_EQ(t.position, c.expectPosition);
        EXPECT_EQ(t.offset, c.offset);
        EXPECT_EQ(t.length, c.length);
        EXPECT_GE(t.offset, 0);
        // Clamping a negative track to 0 keeps this bound meaningful in the track-of-0 and
        // negative-track cases.
        EXPECT_LE(t.offset + t.length, std::max(c.track, 0));
    }
}

TEST(ScrollGeometryTest, OffsetMapsBackToThePosition) {
    struct Case {
        const char* name;
        int offset, track, length, range, position;
    };
    // The position is offset / (track − length) × range, clamped: 50 of a free 100 over 1000 gives
    // 500. When the thumb fills the track the free length is 0, and the expected result is 0.
    const Case cases[] = {
        {"middle", 50, 200, 100, 1000, 500},
        {"end", 100, 200, 100, 1000, 1000},
        {"before the start", -20, 200, 100, 1000, 0},
        {"past the end", 500, 200, 100, 1000, 1000},
        {"huge range", 300, 400, 100, INT_MAX, INT_MAX},
        {"thumb fills the track", 0, 100, 100, 1000, 0},
        {"range 0", 10, 200, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScrollPositionFromOffset(c.offset, c.track, c.length, c.range), c.position);
    }
}

}  // namespace
}  // namespace Orv
