#pragma once

#include <cstddef>
#include <cstdint>

#include "Report.h"

namespace vantrel::protocol {

// Builds one report field by field in wire order, so every byte that goes to the mouse is written by
// name and no struct layout is ever cast onto the wire. The header is written on construction and the
// data follows it; multi-byte values are little-endian.
//
// Nothing is ever written outside the report: data past its 60 bytes is dropped and clears ok(). The
// declared data length is not a limit, because the button map fills slots past the five it declares.
class ReportWriter {
public:
    ReportWriter(Command command, std::uint8_t dataLength, std::uint16_t offset = 0);

    ReportWriter& U8(std::uint8_t value);
    ReportWriter& U16(std::uint16_t value);

    // False when some data did not fit.
    bool ok() const { return ok_; }
    // Data bytes written so far, counting the dropped ones.
    std::size_t dataWritten() const { return position_ - kHeaderLength; }
    const Report& report() const { return report_; }

private:
    Report report_{};
    std::size_t position_ = kHeaderLength;
    bool ok_ = true;
};

}  // namespace vantrel::protocol
