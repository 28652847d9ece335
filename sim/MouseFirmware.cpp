#include "sim/MouseFirmware.h"

#include <algorithm>

#include "sim/ByteCursor.h"

namespace vantrel::sim {

namespace {

// Data sizes per layout: the DPI table is 2 bytes plus 7 stages of 2, which is 16; performance is
// 3 rate bytes plus 8 single bytes, which is 11; light mode is 1 plus 10, which is 11.
constexpr std::uint8_t kDpiTableLength = 16;
constexpr std::uint8_t kPerformanceLength = 11;
constexpr std::uint8_t kLightModeLength = 11;
constexpr std::uint8_t kButtonMapLength = 20;
constexpr std::uint8_t kMacroChunkLength = 27;
// Reset carries no data; a length of 0xFF is its only check.
constexpr std::uint8_t kResetLength = 0xFF;

bool IsKnown(std::uint8_t command) {
    switch (command) {
        case kSetButtonMap:
        case kResetDevice:
        case kSetLightMode:
        case kWriteMacroArea:
        case kSetPerformance:
        case kSetDpiTable:
            return true;
        default:
            return false;
    }
}

HidReport Answer(std::uint8_t command, bool taken, std::uint16_t offset) {
    HidReport answer{};
    ByteWriter(answer)
        .U8(kReportId)
        .U8(IsKnown(command) ? command : 0)
        .U8(taken ? kAnswerTaken : kAnswerRefused)
        .U16(offset);
    return answer;
}

}  // namespace

CommandOutcome MouseFirmware::Receive(std::span<const std::uint8_t> report) {
    CommandOutcome outcome;
    // Empty reports and reports with another report ID leave isCommand false, so no answer is
    // sent.
    if (report.empty() || report[0] != kReportId) return outcome;
    outcome.isCommand = true;
    // A report shorter than the interface's length arrives padded with zeros, as the bus delivers it.
    HidReport padded{};
    std::copy_n(report.begin(), std::min(report.size(), padded.size()), padded.begin());
    ByteReader reader(padded);
    reader.U8();
    const std::uint8_t command = reader.U8();
    const std::uint8_t length = reader.U8();
    const std::uint16_t offset = reader.U16();
    // data is everything after the 5 header bytes, whatever length declares; each Take method
    // decides how much of it to read.
    const std::span<const std::uint8_t> data = reader.Bytes(padded.size() - reader.position());
    // A report longer than the interface's length is cut short by copy_n above, reaches no Take
    // method and is answered as refused.
    if (report.size() <= padded.size()) {
        switch (command) {
            case kSetDpiTable:
                outcome.taken = TakeDpiTable(length, offset, data);
                break;
            case kSetPerformance:
                outcome.taken = TakePerformance(length, offset, data);
                break;
            case kSetLightMode:
                outcome.taken = TakeLightMode(length, offset, data);
                break;
            case kSetButtonMap:
                outcome.taken = TakeButtonMap(length, offset, data);
                break;
            case kWriteMacroArea:
                outcome.taken = TakeMacroChunk(length, offset, data);
                break;
            case kResetDevice:
                outcome.taken = TakeReset(length, offset);
                break;
            default:
                break;
        }
    }
    outcome.answer = Answer(command, outcome.taken, offset);
    return outcome;
}

bool MouseFirmware::TakeDpiTable(std::uint8_t length, std::uint16_t offset,
                                 std::span<const std::uint8_t> data) {
    if (length != kDpiTableLength || offset != 0) return false;
    ByteReader reader(data);
    DpiTable table;
    table.stageByte = reader.U8();
    table.activeStage = reader.U8();
    for (std::uint16_t& value : table.values) value = reader.U16();
    if (!reader.ok()) return false;
    state_.dpi = table;
    // The active stage is taken as sent, with no range check.
    state_.activeDpiStage = table.activeStage;
    return true;
}

bool MouseFirmware::TakePerformance(std::uint8_t length, std::uint16_t offset,
                                    std::span<const std::uint8_t> data) {
    if (length != kPerformanceLength || offset != 0) return false;
    ByteReader reader(data);
    PerformanceSettings settings;
    for (std::uint8_t& rate : settings.reportRate) rate = reader.U8();
    settings.fixed3 = reader.U8();
    settings.reserved4 = reader.U8();
    settings.responseTime = reader.U8();
    settings.sleepLight = reader.U8();
    settings.esportsMode = reader.U8();
    settings.reserved8 = reader.U8();
    settings.liftoff = reader.U8();
    settings.reserved10 = reader.U8();
    if (!reader.ok()) return false;
    state_.performance = settings;
    state_.activeReportRate = settings.reportRate[0];
    return true;
}

bool MouseFirmware::TakeLightMode(std::uint8_t length, std::uint16_t offset,
                                  std::span<const std::uint8_t> data) {
    if (length != kLightModeLength || offset != 0) return false;
    ByteReader reader(data);
    LightSettings light;
    light.mode = reader.U8();
    for (std::uint8_t& byte : light.rest) byte = reader.U8();
    if (!reader.ok()) return false;
    state_.light = light;
    return true;
}

bool MouseFirmware::TakeButtonMap(std::uint8_t length, std::uint16_t offset,
                                  std::span<const std::uint8_t> data) {
    if (length != kButtonMapLength || offset != 0) return false;
    // The report declares five slots but the host fills up to fifteen; the mouse keeps every one.
    ByteReader reader(data);
    // All 15 slots, 60 bytes, are read even though length is 20, so slots past the fifth take
    // whatever follows in the padded report.
    std::array<ButtonSlot, kButtonSlots> slots{};
    for (ButtonSlot& slot : slots) {
        for (std::uint8_t& byte : slot) byte = reader.U8();
    }
    if (!reader.ok()) return false;
    state_.buttons = slots;
    return true;
}

bool MouseFirmware::TakeMacroChunk(std::uint8_t length, std::uint16_t offset,
                                   std::span<const std::uint8_t> data) {
    // Example: offset 3990 with length 20 ends at 4010, past the 4000-byte area, and is refused.
    if (length > kMacroChunkLength || std::size_t{offset} + length > kMacroAreaSize) return false;
    MacroArea& area = state_.macros;
    // An upload always starts at the beginning of the area; the previous one is then void.
    if (offset == 0) area = MacroArea{};
    // Example: 27-byte chunks at 0 and 27 leave received at 54; a next chunk at 81 clears
    // contiguous for the rest of the upload.
    if (offset != area.received) area.contiguous = false;
    // Only the declared bytes count: the last chunk carries stale bytes after them.
    ByteReader reader(data);
    const auto chunk = reader.Bytes(length);
    std::copy(chunk.begin(), chunk.end(), area.bytes.begin() + offset);
    area.received = std::max(area.received, std::size_t{offset} + length);
    ++area.chunks;
    // Only the latest chunk decides: a final chunk of exactly 27 bytes leaves complete false, and
    // a 0-length chunk at offset 0 empties the area and marks it complete.
    area.complete = length < kMacroChunkLength;
    return true;
}

bool MouseFirmware::TakeReset(std::uint8_t length, std::uint16_t offset) {
    if (length != kResetLength || offset != 0) return false;
    MouseState fresh = MouseState::FactoryDefaults();
    // The battery is not a setting.
    fresh.batteryLevel = state_.batteryLevel;
    fresh.charging = state_.charging;
    // The reset count carries over instead of starting again at 0.
    fresh.resets = state_.resets + 1;
    state_ = fresh;
    return true;
}

HidReport MouseFirmware::Notification(std::uint8_t event, std::uint8_t value) const {
    HidReport report{};
    ByteWriter(report)
        .U8(kReportId)
        .U8(kNotificationMarker)
        .U8(event)
        .U8(value)
        .U8(0)
        .U8(0)
        .U8(state_.activeDpiStage)
        .U8(state_.activeReportRate);
    return report;
}

HidReport MouseFirmware::PressDpiButton() {
    // Stages the host sent as 0 (out of range) are skipped.
    for (int step = 1; step <= kDpiStages; ++step) {
        // Example: stage 6 with stage 0 set gives (6 + 1) % 7 = 0; the modulo also keeps a stage
        // above 6 sent by the host inside the table.
        const int stage = (state_.activeDpiStage + step) % kDpiStages;
        // Step 7 comes back to the current stage, so if all seven values are 0 the stage stays
        // unchanged.
        if (state_.dpi.values[stage] != 0) {
            state_.activeDpiStage = static_cast<std::uint8_t>(stage);
            break;
        }
    }
    return Notification(kEventDpiButton, state_.activeDpiStage);
}

HidReport MouseFirmware::SwitchReportRate() {
    const std::uint8_t rate = state_.activeReportRate;
    // Cycles 1, 2, 3, 4, 1; any other value, such as 0 or 5, restarts at 1.
    state_.activeReportRate = rate >= 1 && rate < 4 ? rate + 1 : 1;
    return Notification(kEventReportRateSwitch, state_.activeReportRate);
}

HidReport MouseFirmware::SetBattery(int level, bool charging) {
    // Clamping to 0x7F keeps bit 7 free for the charging flag: level 150 while charging is stored
    // as 127 and sent as 0xFF.
    state_.batteryLevel = static_cast<std::uint8_t>(std::clamp(level, 0, 0x7F));
    state_.charging = charging;
    return Notification(kEventBattery,
                        static_cast<std::uint8_t>(state_.batteryLevel | (charging ? 0x80 : 0)));
}

}  // namespace vantrel::sim
