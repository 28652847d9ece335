#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vantrel::protocol {

// An unsolicited report of the mouse: changes made on the mouse itself, its battery, the receiver's link.
//
//   byte 0   report ID 0x0C
//   byte 1   0xFE, the notification marker
//   byte 2   event: 2 receiver link, 5 battery; 3 and 4 (the DPI button, the rate switch) and any other
//            value carry no event of their own
//   byte 3   the event's value: link up (non-zero) or down; battery level in bits 0-6, bit 7 charging
//   byte 4-5 unused
//   byte 6   the DPI stage now active on the mouse
//   byte 7   the report rate now active: 1 = 125 Hz, 2 = 250 Hz, 3 = 500 Hz, 4 = 1000 Hz
//
// Bytes 6 and 7 ride along with every event, so every notification says where the mouse stands.
inline constexpr std::size_t kNotificationLength = 8;
inline constexpr std::uint8_t kNotificationMarker = 0xFE;
inline constexpr int kMinReportRateCode = 1;
inline constexpr int kMaxReportRateCode = 4;

enum class NotificationEvent {
    // Only the stage and rate are news.
    None,
    ReceiverLink,
    Battery,
};

struct Notification {
    NotificationEvent event = NotificationEvent::None;
    int dpiStage = 0;
    int reportRate = 0;
    // ReceiverLink: the mouse behind the receiver is reachable.
    bool linkUp = false;
    // Battery: percent as the mouse says it, which may be above 100 (the battery control draws it).
    int batteryLevel = 0;
    bool charging = false;
    bool operator==(const Notification&) const = default;
};

// What was read from the vendor interface, as far as it was read. Nothing when it is not a notification
// or cannot be trusted: shorter than the eight bytes above, a DPI stage at or past `stageCount`, or a
// report rate code outside 1-4. Such a report is ignored as a whole, as a late command answer or noise
// on the line would be: a stage or rate out of range would select a control item that does not exist
// and be stored as the profile's setting.
std::optional<Notification> ParseNotification(std::span<const std::uint8_t> received, int stageCount);

// Whether what was read is a notification at all, whatever it says: never the answer to a command.
bool IsNotification(std::span<const std::uint8_t> received);
// The receiver saying that its mouse is gone. Only the link bytes count: the mouse is not there to vouch
// for the stage and rate that ride along.
bool IsReceiverLinkDown(std::span<const std::uint8_t> received);

}  // namespace vantrel::protocol
