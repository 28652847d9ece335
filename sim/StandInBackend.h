#pragma once

#include <memory>

#include "device_access/HidBackend.h"
#include "sim/StandIn.h"

namespace vantrel::sim {

// The transport's view of the stand-in: what the system's HID library would list and open.
class StandInBackend final : public HidBackend {
public:
    explicit StandInBackend(std::shared_ptr<StandIn> standIn);

    std::vector<HidInterfaceInfo> Enumerate() override;
    std::unique_ptr<HidHandle> Open(const std::string& path) override;

private:
    std::shared_ptr<StandIn> standIn_;
};

class StandInHandle final : public HidHandle {
public:
    StandInHandle(std::shared_ptr<StandIn> standIn, int id);
    ~StandInHandle() override;
    StandInHandle(const StandInHandle&) = delete;
    StandInHandle& operator=(const StandInHandle&) = delete;

    int Write(std::span<const std::uint8_t> report) override;
    int Read(std::span<std::uint8_t> buffer, int timeoutMs) override;

private:
    std::shared_ptr<StandIn> standIn_;
    int id_;
};

}  // namespace vantrel::sim
