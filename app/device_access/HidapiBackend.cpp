/*
 * Puts hidapi behind the HidBackend interface. One shared Library starts hidapi when the backend
 * is built and shuts it down only when the backend and every handle it opened are gone, because
 * each HidapiHandle holds its own shared pointer to it. Every library call goes through the
 * HidapiCalls table, and an optional IoFaults can make open, write or read fail before hidapi is
 * asked. Init, exit, enumeration, opening and closing run under one process-wide mutex; reads and
 * writes do not take it.
 */
#include "device_access/HidapiBackend.h"

#include <algorithm>
#include <mutex>

namespace vantrel {

namespace {

// hidapi keeps one error text for the whole process, which init, exit, enumeration, opening and closing
// free and replace; the hotplug probe on the window thread and the worker call them at the same time.
// Reads and writes touch only their own device's state.
std::mutex& GlobalStateLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

struct HidapiBackend::Library {
    Library(HidapiCalls calls, std::shared_ptr<IoFaults> faults)
        : calls(std::move(calls)), faults(std::move(faults)) {
        std::lock_guard lock(GlobalStateLock());
        // ready stays false when there is no init entry or init returns nonzero; Enumerate and
        // Open then give nothing.
        ready = this->calls.init && this->calls.init() == 0;
    }
    ~Library() {
        std::lock_guard lock(GlobalStateLock());
        // Exit is paired only with an init that succeeded, and it runs when the last shared owner
        // drops the Library, so every handle has closed before it.
        if (ready && calls.exit) calls.exit();
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Without a fault injector no call is made to fail.
    bool Fails(IoFaults::Call call) const { return faults && faults->ShouldFail(call); }

    HidapiCalls calls;
    std::shared_ptr<IoFaults> faults;
    bool ready = false;
};

namespace {

class HidapiHandle final : public HidHandle {
public:
    HidapiHandle(std::shared_ptr<HidapiBackend::Library> library, hid_device* device)
        : library_(std::move(library)), device_(device) {}
    ~HidapiHandle() override {
        std::lock_guard lock(GlobalStateLock());
        // Closing frees and replaces hidapi's process-wide error text, so it takes the same lock
        // as enumeration and opening.
        library_->calls.close(device_);
    }
    HidapiHandle(const HidapiHandle&) = delete;
    HidapiHandle& operator=(const HidapiHandle&) = delete;

    int Write(std::span<const std::uint8_t> report) override {
        // Empty reports and reports longer than kHidReportLength get -1 and never reach the
        // device.
        if (report.empty() || report.size() > kHidReportLength) return -1;
        if (library_->Fails(IoFaults::Call::Write)) return -1;
        return library_->calls.write(device_, report.data(), report.size());
    }

    int Read(std::span<std::uint8_t> buffer, int timeoutMs) override {
        if (buffer.empty()) return 0;
        if (library_->Fails(IoFaults::Call::Read)) return -1;
        // hidapi reads whole reports; never let it write past what the caller gave.
        const std::size_t length = std::min(buffer.size(), kHidReportLength);
        const int read = library_->calls.readTimeout(device_, buffer.data(), length, timeoutMs);
        // Errors (negative) and timeouts (0) pass through unchanged; a larger count is cut to the
        // length that was handed in.
        return std::min(read, static_cast<int>(length));
    }

private:
    std::shared_ptr<HidapiBackend::Library> library_;
    hid_device* device_;
};

}  // namespace

HidapiCalls HidapiCalls::System() {
    HidapiCalls calls;
    calls.init = [] { return hid_init(); };
    calls.exit = [] { return hid_exit(); };
    calls.enumerate = [](unsigned short vendorId, unsigned short productId) {
        return hid_enumerate(vendorId, productId);
    };
    calls.freeEnumeration = [](hid_device_info* list) { hid_free_enumeration(list); };
    calls.openPath = [](const char* path) { return hid_open_path(path); };
    calls.write = [](hid_device* device, const unsigned char* data, std::size_t length) {
        return hid_write(device, data, length);
    };
    calls.readTimeout = [](hid_device* device, unsigned char* data, std::size_t length, int timeoutMs) {
        return hid_read_timeout(device, data, length, timeoutMs);
    };
    calls.close = [](hid_device* device) { hid_close(device); };
    return calls;
}

HidapiBackend::HidapiBackend(HidapiCalls calls, std::shared_ptr<IoFaults> faults)
    : library_(std::make_shared<Library>(std::move(calls), std::move(faults))) {}

HidapiBackend::~HidapiBackend() = default;

std::vector<HidInterfaceInfo> HidapiBackend::Enumerate() {
    std::vector<HidInterfaceInfo> found;
    // Returns before taking the lock when init failed.
    if (!library_->ready) return found;
    std::lock_guard lock(GlobalStateLock());
    // Zero for both identifiers lists every HID interface; callers filter by vendor and product
    // themselves.
    hid_device_info* list = library_->calls.enumerate(0, 0);
    for (const hid_device_info* record = list; record; record = record->next) {
        // A record without a path could never be opened, so it is left out.
        if (!record->path) continue;
        found.push_back(HidInterfaceInfo{record->path, record->vendor_id, record->product_id,
                                         record->release_number, record->usage_page, record->usage,
                                         record->interface_number});
    }
    // The list is freed under the lock it was made under, and only when there is one.
    if (list) library_->calls.freeEnumeration(list);
    return found;
}

std::unique_ptr<HidHandle> HidapiBackend::Open(const std::string& path) {
    // An injected open fault costs no lock and no device access.
    if (!library_->ready || library_->Fails(IoFaults::Call::Open)) return nullptr;
    hid_device* device = nullptr;
    {
        std::lock_guard lock(GlobalStateLock());
        // Only the hidapi call is locked; the handle is built after the lock is released.
        device = library_->calls.openPath(path.c_str());
    }
    if (!device) return nullptr;
    // The handle's share of the Library keeps hidapi loaded until the handle closes.
    return std::make_unique<HidapiHandle>(library_, device);
}

std::unique_ptr<HidBackend> MakeHidapiBackend() {
    return std::make_unique<HidapiBackend>();
}

}  // namespace vantrel
