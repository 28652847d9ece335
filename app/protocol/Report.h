#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vantrel::protocol {

// One report of the mouse's vendor interface, either way: 65 bytes, report ID first.
//
//   byte 0      report ID, always 0x0C
//   byte 1      command
//   byte 2      number of data bytes that follow (0xFF for the factory reset)
//   bytes 3-4   offset of the data in the mouse's table, little-endian
//   bytes 5-64  data; every byte past what a command uses is 0
//
// There is no checksum and no sequence number, so a byte the program did not mean to send is taken
// by the mouse as it is.
inline constexpr std::size_t kReportLength = 65;
using Report = std::array<std::uint8_t, kReportLength>;

inline constexpr std::uint8_t kReportId = 0x0C;
inline constexpr std::size_t kHeaderLength = 5;
inline constexpr std::size_t kDataCapacity = kReportLength - kHeaderLength;

// Byte 1 of a report the program sends.
enum class Command : std::uint8_t {
    SetButtonMap = 0x08,
    ResetDevice = 0x1F,
    SetLightMode = 0x21,
    WriteMacroArea = 0x51,
    SetPerformance = 0x61,
    SetDpiTable = 0x63,
};

}  // namespace vantrel::protocol
