#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "device_access/HidBackend.h"
#include "sim/MouseState.h"

namespace vantrel::sim {

inline constexpr std::uint8_t kReportId = 0x0C;
inline constexpr std::uint8_t kNotificationMarker = 0xFE;

// The commands the mouse takes (byte 1 of a report).
enum Command : std::uint8_t {
    kSetButtonMap = 0x08,
    kResetDevice = 0x1F,
    kSetLightMode = 0x21,
    kWriteMacroArea = 0x51,
    kSetPerformance = 0x61,
    kSetDpiTable = 0x63,
};

// Event codes of notifications (byte 2). The DPI button and the report-rate switch use the two codes the
// host takes no action on: bytes 6 and 7 of every notification already carry their result.
enum NotificationEvent : std::uint8_t {
    kEventReceiverLink = 2,
    kEventDpiButton = 3,
    kEventReportRateSwitch = 4,
    kEventBattery = 5,
};

// Byte 2 of an answer.
enum AnswerStatus : std::uint8_t {
    kAnswerTaken = 0,
    kAnswerRefused = 1,
};

// What one output report did.
struct CommandOutcome {
    // False for a report that does not carry our report ID: the mouse ignores it and does not answer.
    bool isCommand = false;
    // The command was well formed and changed the mouse.
    bool taken = false;
    HidReport answer{};
};

// The mouse's firmware: decodes the six commands into its state and builds the reports it sends. It
// has no notion of time or threads; the stand-in device around it decides when reports travel.
//
// Answers: 0C, the command (0 for an unknown one, so that 0xFE only ever marks notifications), a status
// (0 taken, 1 refused), the command's offset bytes echoed. The host relies on nothing in them.
// A command whose length or offset does not fit its layout is refused and changes nothing.
class MouseFirmware {
public:
    explicit MouseFirmware(MouseState state = MouseState::FactoryDefaults()) : state_(std::move(state)) {}

    CommandOutcome Receive(std::span<const std::uint8_t> report);

    // The mouse's own controls; each returns the notification that tells the host.
    HidReport PressDpiButton();
    HidReport SwitchReportRate();
    HidReport SetBattery(int level, bool charging);
    HidReport ReceiverLink(bool up) const { return Notification(kEventReceiverLink, up ? 1 : 0); }

    // 0C FE event value 00 00 stage rate: the active DPI stage and report rate ride along every time.
    HidReport Notification(std::uint8_t event, std::uint8_t value) const;

    const MouseState& state() const { return state_; }

private:
    bool TakeDpiTable(std::uint8_t length, std::uint16_t offset, std::span<const std::uint8_t> data);
    bool TakePerformance(std::uint8_t length, std::uint16_t offset, std::span<const std::uint8_t> data);
    bool TakeLightMode(std::uint8_t length, std::uint16_t offset, std::span<const std::uint8_t> data);
    bool TakeButtonMap(std::uint8_t length, std::uint16_t offset, std::span<const std::uint8_t> data);
    bool TakeMacroChunk(std::uint8_t length, std::uint16_t offset, std::span<const std::uint8_t> data);
    bool TakeReset(std::uint8_t length, std::uint16_t offset);

    MouseState state_;
};

}  // namespace vantrel::sim
