/*
 * Hands each libFuzzer input unchanged to RunExchangeFuzzInput and always returns 0.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz/exchange_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunExchangeFuzzInput(data, size);
    return 0;
}
