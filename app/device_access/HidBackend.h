#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "protocol/Report.h"

namespace vantrel {

// Every report of the vendor interface, both ways: the report ID in byte 0 and 64 bytes of payload. The
// protocol owns the layout; the transport only carries it.
inline constexpr std::size_t kHidReportLength = protocol::kReportLength;
using HidReport = protocol::Report;

// One HID top-level collection as enumeration describes it.
struct HidInterfaceInfo {
    std::string path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    // bcdDevice; shown to the user as the device version.
    std::uint16_t releaseNumber = 0;
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    // -1 where the bus has no interface numbers.
    int interfaceNumber = -1;
    bool operator==(const HidInterfaceInfo&) const = default;
};

// One open interface; destroying it closes it. Used by one thread at a time.
class HidHandle {
public:
    virtual ~HidHandle() = default;
    // Sends one output report (report ID first). Returns the number of bytes written, -1 on failure (the
    // device is gone, or refuses the report).
    virtual int Write(std::span<const std::uint8_t> report) = 0;
    // Waits at most timeoutMs for one input report and copies as much of it as fits. Returns the number
    // of bytes copied, 0 when nothing came in time, -1 on failure (the device is gone). Bytes of the
    // buffer past the returned length are left as they were.
    virtual int Read(std::span<std::uint8_t> buffer, int timeoutMs) = 0;
};

// Where HID interfaces come from: the system's HID library, or the stand-in mouse.
class HidBackend {
public:
    virtual ~HidBackend() = default;
    // Every HID collection present now, in the system's order. Empty when there are none or the HID
    // library is unusable.
    virtual std::vector<HidInterfaceInfo> Enumerate() = 0;
    // Opens one interface for reading and writing; null when it cannot be opened. The handle may
    // outlive the backend.
    virtual std::unique_ptr<HidHandle> Open(const std::string& path) = 0;
};

}  // namespace vantrel
