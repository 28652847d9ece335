/*
 * Decodes unsolicited reports read from the vendor interface. ParseNotification checks length,
 * marker, DPI stage and rate code before it reads the event byte. IsNotification and
 * IsReceiverLinkDown answer narrower questions and take shorter input.
 */
#include "NotificationParser.h"

#include "Report.h"

namespace vantrel::protocol {

namespace {

constexpr std::uint8_t kEventReceiverLink = 2;
constexpr std::uint8_t kEventBattery = 5;
constexpr std::uint8_t kBatteryLevelMask = 0x7F;
constexpr std::uint8_t kChargingBit = 0x80;

}  // namespace

std::optional<Notification> ParseNotification(std::span<const std::uint8_t> received, int stageCount) {
    // After this check every index up to 7 is in range.
    if (received.size() < kNotificationLength) return std::nullopt;
    if (!IsNotification(received)) return std::nullopt;
    Notification notification;
    notification.dpiStage = received[6];
    notification.reportRate = received[7];
    // A stageCount of 0 or less refuses every notification.
    if (notification.dpiStage >= stageCount) return std::nullopt;
    if (notification.reportRate < kMinReportRateCode || notification.reportRate > kMaxReportRateCode)
        return std::nullopt;
    const std::uint8_t value = received[3];
    switch (received[2]) {
        case kEventReceiverLink:
            notification.event = NotificationEvent::ReceiverLink;
            notification.linkUp = value != 0;
            break;
        case kEventBattery:
            notification.event = NotificationEvent::Battery;
            // For example 0x85 gives level 5, charging.
            notification.batteryLevel = value & kBatteryLevelMask;
            notification.charging = (value & kChargingBit) != 0;
            break;
        // Events 3, 4 and unknown codes keep None, yet their stage and rate are still returned.
        default:
            break;
    }
    return notification;
}

bool IsNotification(std::span<const std::uint8_t> received) {
    return received.size() >= 2 && received[0] == kReportId && received[1] == kNotificationMarker;
}

bool IsReceiverLinkDown(std::span<const std::uint8_t> received) {
    // Needs only four bytes, and does not look at stage or rate.
    return received.size() >= 4 && IsNotification(received) && received[2] == kEventReceiverLink &&
           received[3] == 0;
}

}  // namespace vantrel::protocol
