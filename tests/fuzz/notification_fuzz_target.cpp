/*
 * Parses one input with several stage counts, checking that two parses agree, that a report one
 * byte short of full length is refused, and that any accepted report matches its bytes: header,
 * stage, rate and the event chosen by byte 2. A broken check prints to standard error and aborts.
 */
#include "fuzz/notification_fuzz_target.h"

#include <cstdio>
#include <cstdlib>
#include <span>

#include "protocol/NotificationParser.h"

namespace {

using vantrel::protocol::Notification;
using vantrel::protocol::NotificationEvent;
using vantrel::protocol::ParseNotification;

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "notification fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace

void RunNotificationFuzzInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    // With 0 or -1 no stage is in range, so any report accepted with those counts fails the stage
    // check.
    for (const int stageCount : {0, 1, 4, 6, 7, 256, -1}) {
        const auto parsed = ParseNotification(bytes, stageCount);
        Check(parsed == ParseNotification(bytes, stageCount), "two parses of the same bytes differ");
        // Cutting one byte removes the rate byte, so the shortened report must always be refused.
        if (size >= vantrel::protocol::kNotificationLength)
            Check(!ParseNotification(bytes.first(vantrel::protocol::kNotificationLength - 1), stageCount),
                  "a report cut before its rate byte was accepted");
        if (!parsed) continue;
        const Notification& n = *parsed;
        Check(size >= vantrel::protocol::kNotificationLength, "a short report was accepted");
        Check(bytes[0] == 0x0C && bytes[1] == 0xFE, "a report that is no notification was accepted");
        Check(n.dpiStage >= 0 && n.dpiStage < stageCount && n.dpiStage == bytes[6], "stage out of range");
        Check(n.reportRate >= 1 && n.reportRate <= 4 && n.reportRate == bytes[7], "rate out of range");
        switch (bytes[2]) {
            case 2:
                Check(n.event == NotificationEvent::ReceiverLink && n.linkUp == (bytes[3] != 0),
                      "link event");
                break;
            case 5:
                // Byte 3 holds the level in its low seven bits and charging in its top bit.
                Check(n.event == NotificationEvent::Battery && n.batteryLevel == (bytes[3] & 0x7F) &&
                          n.charging == ((bytes[3] & 0x80) != 0),
                      "battery event");
                break;
            default:
                Check(n.event == NotificationEvent::None, "an event from a code that has none");
        }
    }
}
