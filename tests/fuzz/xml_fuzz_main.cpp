/*
 * libFuzzer entry point: passes each input to the XML fuzz target.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz/xml_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunXmlFuzzInput(data, size);
    return 0;
}
