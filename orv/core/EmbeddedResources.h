#pragma once

#include <cstdint>
#include <span>

namespace Orv {

// The library's own resources, compiled into liborv.so from orv/resources at build time.
enum : unsigned {
    kResScrollHorizontal = 101,
    kResScrollVertical = 102,
    kResFontLight = 111,
    kResFontRegular = 112,
    kResFontSemibold = 117,
};

// The bytes of one embedded resource; empty when there is none with that identifier.
std::span<const std::uint8_t> FindEmbeddedResource(unsigned id);

}  // namespace Orv
