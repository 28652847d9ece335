/*
 * Checks that PlanMacroUpload splits a macro area into steps of 27 bytes, ending with a shorter
 * step. Each step carries its offset, its length, a 10 ms pause and a ready report. The area is
 * capped at 4000 bytes, and the report pads with zeros.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "protocol/MacroUploadPlan.h"

namespace vantrel::protocol {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Fills the bytes with 1, 2, 3 and so on, wrapping to 0 after 255, so a chunk copied from the
// wrong offset shows up as a mismatch.
Bytes Counting(std::size_t length) {
    Bytes area(length);
    std::iota(area.begin(), area.end(), std::uint8_t{1});
    return area;
}

TEST(MacroUploadPlan, ChunksOfTwentySevenBytesEndWithAShortOne) {
    struct Case {
        std::size_t length;
        std::size_t chunks;
        std::uint8_t lastLength;
    };
    // 4000 = 148 x 27 + 4, giving 149 chunks. 4100 gives the same split because only 4000 bytes
    // are planned. An empty area still yields one chunk of length 0.
    const Case cases[] = {
        {128, 5, 20},    // the empty index: 4 x 27 + 20
        {136, 6, 1},     //
        {216, 9, 0},     // 8 x 27: an empty chunk still tells the mouse the upload is over
        {4000, 149, 4},  // a full area
        {4100, 149, 4},  // nothing past the mouse's 4000 bytes
        {0, 1, 0},       //
    };
    for (const Case& c : cases) {
        const Bytes area = Counting(c.length);
        const std::vector<MacroUploadStep> steps = PlanMacroUpload(area);
        ASSERT_EQ(steps.size(), c.chunks) << c.length;
        const std::size_t sent = std::min<std::size_t>(c.length, 4000);
        for (std::size_t k = 0; k < steps.size(); ++k) {
            const MacroUploadStep& step = steps[k];
            const Report& report = step.report;
            const bool last = k + 1 == steps.size();
            const std::size_t offset = 27 * k;
            const std::size_t length = last ? c.lastLength : 27;
            EXPECT_EQ(step.offset, offset);
            EXPECT_EQ(step.length, length);
            EXPECT_EQ(step.pauseAfter, 10ms);
            // The header is the report ID 0x0C, the command 0x51, the length, then the offset low
            // byte first. For example, the last chunk of 136 bytes is at offset 135, giving 0x87
            // 0x00 and length 1.
            EXPECT_EQ(
                Bytes(report.begin(), report.begin() + 5),
                (Bytes{0x0C, 0x51, static_cast<std::uint8_t>(length),
                       static_cast<std::uint8_t>(offset & 0xFF), static_cast<std::uint8_t>(offset >> 8)}))
                << c.length << " chunk " << k;
            // 27 bytes of the area from the offset, zeros past its end, then nothing.
            for (std::size_t i = 0; i < 27; ++i) {
                // Past the sent bytes the data is zero: that same chunk carries area[135] followed
                // by 26 zeros.
                const std::uint8_t expected = offset + i < sent ? area[offset + i] : 0;
                EXPECT_EQ(report[5 + i], expected) << c.length << " chunk " << k << " byte " << i;
            }
            for (std::size_t i = 32; i < kReportLength; ++i) EXPECT_EQ(report[i], 0);
        }
    }
}

}  // namespace
}  // namespace vantrel::protocol
