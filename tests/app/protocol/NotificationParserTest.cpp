/*
 * Checks ParseNotification, which either reads a whole report, given the mouse's stage count, or
 * returns nullopt. A report is read only with at least eight bytes, ID 0x0C and 0xFE in byte 1.
 * Byte 2 picks the event and byte 3 its value. Bytes 6 and 7 give the DPI stage and the rate.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "protocol/NotificationParser.h"

namespace vantrel::protocol {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Event = NotificationEvent;

TEST(NotificationParser, ReportsAreReadOrRefusedAsAWhole) {
    struct Case {
        const char* name;
        Bytes bytes;
        int stageCount;
        std::optional<Notification> expected;
    };
    // Battery byte 0xE4 splits into charging (0x80) and level 0x64 = 100. 0x7F gives level 127,
    // not charging. The DPI button, the rate switch and unknown events give Event::None but keep
    // their stage and rate. Stage 4 with four stages, any stage with none, and rates 0 and 5
    // refuse the report.
    const Case cases[] = {
        {"battery 100 % charging, stage 2, 500 Hz",
         {0x0C, 0xFE, 0x05, 0xE4, 0x00, 0x00, 0x02, 0x03},
         6,
         Notification{Event::Battery, 2, 3, false, 100, true}},
        {"battery level past 100 passed on",
         {0x0C, 0xFE, 0x05, 0x7F, 0, 0, 0, 1},
         6,
         Notification{Event::Battery, 0, 1, false, 127, false}},
        {"link up", {0x0C, 0xFE, 0x02, 0x01, 0, 0, 2, 3}, 6, Notification{Event::ReceiverLink, 2, 3, true}},
        {"link down",
         {0x0C, 0xFE, 0x02, 0x00, 0, 0, 2, 3},
         6,
         Notification{Event::ReceiverLink, 2, 3, false}},
        {"DPI button", {0x0C, 0xFE, 0x03, 0x04, 0, 0, 4, 4}, 6, Notification{Event::None, 4, 4}},
        {"rate switch", {0x0C, 0xFE, 0x04, 0x01, 0, 0, 0, 1}, 1, Notification{Event::None, 0, 1}},
        {"unknown event", {0x0C, 0xFE, 0x09, 0xFF, 0xFF, 0xFF, 1, 2}, 6, Notification{Event::None, 1, 2}},
        {"bytes past the eighth are ignored",
         {0x0C, 0xFE, 0x05, 0x10, 0, 0, 1, 2, 0xAA, 0xBB},
         6,
         Notification{Event::Battery, 1, 2, false, 16, false}},
        {"empty", {}, 6, std::nullopt},
        {"seven bytes", {0x0C, 0xFE, 0x05, 0xE4, 0, 0, 2}, 6, std::nullopt},
        {"command answer", {0x0C, 0x63, 0x00, 0x00, 0, 0, 2, 3}, 6, std::nullopt},
        {"other report ID", {0x0B, 0xFE, 0x05, 0xE4, 0, 0, 2, 3}, 6, std::nullopt},
        {"stage at the count", {0x0C, 0xFE, 0x05, 0xE4, 0, 0, 4, 3}, 4, std::nullopt},
        {"stage 255", {0x0C, 0xFE, 0x05, 0xE4, 0, 0, 0xFF, 3}, 6, std::nullopt},
        {"no stages", {0x0C, 0xFE, 0x05, 0xE4, 0, 0, 0, 3}, 0, std::nullopt},
        {"rate 0", {0x0C, 0xFE, 0x05, 0xE4, 0, 0, 2, 0}, 6, std::nullopt},
        {"rate 5", {0x0C, 0xFE, 0x05, 0xE4, 0, 0, 2, 5}, 6, std::nullopt},
    };
    for (const Case& c : cases) {
        // Labels every failure inside this iteration with the case name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseNotification(c.bytes, c.stageCount), c.expected);
    }
}

}  // namespace
}  // namespace vantrel::protocol
