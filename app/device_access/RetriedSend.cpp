#include "device_access/RetriedSend.h"

namespace vantrel {

bool SendRetriedOnce(HidDeviceManager& device, const protocol::Report& report) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The transaction overwrites its buffer with the answer, so each attempt starts from the report.
        HidReport transaction = report;
        if (device.SendReport(transaction)) return true;
    }
    return false;
}

}  // namespace vantrel
