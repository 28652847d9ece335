/*
 * Packs and unpacks 32-bit colours and converts between the library's ARGB layout and COLORREF by
 * shifting each 8-bit channel into its byte.
 */
#pragma once

#include <cstdint>

namespace Orv {

// Colours in the library are 0xAARRGGBB; a few setters take the system's COLORREF order 0x00BBGGRR.
using Argb = std::uint32_t;
using ColorRef = std::uint32_t;

constexpr Argb MakeArgb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Argb(a) << 24 | Argb(r) << 16 | Argb(g) << 8 | Argb(b);
}
constexpr std::uint8_t AlphaOf(Argb c) {
    return std::uint8_t(c >> 24);
}
constexpr std::uint8_t RedOf(Argb c) {
    return std::uint8_t(c >> 16);
}
constexpr std::uint8_t GreenOf(Argb c) {
    return std::uint8_t(c >> 8);
}
constexpr std::uint8_t BlueOf(Argb c) {
    return std::uint8_t(c);
}

// Red goes to the low byte, so MakeColorRef(0x12, 0x34, 0x56) gives 0x00563412.
constexpr ColorRef MakeColorRef(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return ColorRef(r) | ColorRef(g) << 8 | ColorRef(b) << 16;
}
// Red is read from the low byte and blue from the third; the result is opaque unless another alpha
// is passed.
constexpr Argb ArgbFromColorRef(ColorRef c, std::uint8_t alpha = 0xFF) {
    return MakeArgb(alpha, std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16));
}
// The alpha is dropped, so converting back yields alpha 0xFF by default.
constexpr ColorRef ColorRefFromArgb(Argb c) {
    return MakeColorRef(RedOf(c), GreenOf(c), BlueOf(c));
}

}  // namespace Orv
