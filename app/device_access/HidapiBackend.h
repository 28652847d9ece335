#pragma once

#include <hidapi.h>

#include <cstddef>
#include <functional>
#include <memory>

#include "device_access/HidBackend.h"
#include "device_access/IoFaults.h"

namespace vantrel {

// The entry points of hidapi this backend uses, called only through this table so that tests can put
// fakes in their place and never reach a real device.
struct HidapiCalls {
    std::function<int()> init;
    std::function<int()> exit;
    std::function<hid_device_info*(unsigned short vendorId, unsigned short productId)> enumerate;
    std::function<void(hid_device_info*)> freeEnumeration;
    std::function<hid_device*(const char* path)> openPath;
    std::function<int(hid_device*, const unsigned char* data, std::size_t length)> write;
    std::function<int(hid_device*, unsigned char* data, std::size_t length, int timeoutMs)> readTimeout;
    std::function<void(hid_device*)> close;

    // The real library (hidraw).
    static HidapiCalls System();
};

// hidapi's hidraw backend. The library is initialised on construction; when that fails, enumeration
// finds nothing. It is released when the backend and every handle it opened are gone, so a handle
// closed late never runs into a released library.
class HidapiBackend final : public HidBackend {
public:
    explicit HidapiBackend(HidapiCalls calls = HidapiCalls::System(),
                           std::shared_ptr<IoFaults> faults = nullptr);
    ~HidapiBackend() override;
    HidapiBackend(const HidapiBackend&) = delete;
    HidapiBackend& operator=(const HidapiBackend&) = delete;

    std::vector<HidInterfaceInfo> Enumerate() override;
    std::unique_ptr<HidHandle> Open(const std::string& path) override;

    // The loaded library and its calls, shared by the backend and its handles; not for callers.
    struct Library;

private:
    std::shared_ptr<Library> library_;
};

std::unique_ptr<HidBackend> MakeHidapiBackend();

}  // namespace vantrel
