/*
 * Hands each libFuzzer input unchanged to RunNotificationFuzzInput and always returns 0.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz/notification_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunNotificationFuzzInput(data, size);
    return 0;
}
