/*
 * The constructor fills the five header bytes; U8 appends data at position_, dropping any byte
 * past the report and clearing ok_ instead of writing it.
 */
#include "ReportWriter.h"

namespace vantrel::protocol {

ReportWriter::ReportWriter(Command command, std::uint8_t dataLength, std::uint16_t offset) {
    report_[0] = kReportId;
    report_[1] = static_cast<std::uint8_t>(command);
    report_[2] = dataLength;
    // Offset little-endian: 0x0136 goes as 0x36, 0x01.
    report_[3] = static_cast<std::uint8_t>(offset & 0xFF);
    report_[4] = static_cast<std::uint8_t>(offset >> 8);
}

ReportWriter& ReportWriter::U8(std::uint8_t value) {
    if (position_ < report_.size()) {
        report_[position_] = value;
    } else {
        ok_ = false;
    }
    // Advances even for a dropped byte, so dataWritten counts it.
    ++position_;
    return *this;
}

ReportWriter& ReportWriter::U16(std::uint16_t value) {
    // Low byte first.
    return U8(static_cast<std::uint8_t>(value & 0xFF)).U8(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace vantrel::protocol
