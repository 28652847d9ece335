#include "sim/StandInBackend.h"

namespace vantrel::sim {

StandInHandle::StandInHandle(std::shared_ptr<StandIn> standIn, int id)
    : standIn_(std::move(standIn)), id_(id) {}

StandInHandle::~StandInHandle() {
    standIn_->HostClose(id_);
}

int StandInHandle::Write(std::span<const std::uint8_t> report) {
    return standIn_->HostWrite(id_, report);
}

int StandInHandle::Read(std::span<std::uint8_t> buffer, int timeoutMs) {
    return standIn_->HostRead(id_, buffer, timeoutMs);
}

StandInBackend::StandInBackend(std::shared_ptr<StandIn> standIn) : standIn_(std::move(standIn)) {}

std::vector<HidInterfaceInfo> StandInBackend::Enumerate() {
    return standIn_->HostEnumerate();
}

std::unique_ptr<HidHandle> StandInBackend::Open(const std::string& path) {
    const int id = standIn_->HostOpen(path);
    // A negative id means HostOpen refused the path, and the transport sees a null handle.
    if (id < 0) return nullptr;
    return std::make_unique<StandInHandle>(standIn_, id);
}

std::unique_ptr<HidBackend> StandIn::MakeBackend() {
    return std::make_unique<StandInBackend>(shared_from_this());
}

}  // namespace vantrel::sim
