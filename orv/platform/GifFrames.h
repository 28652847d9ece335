#pragma once

#include <cstdint>
#include <span>

namespace Orv {

// Number of images in a GIF stream, counted from its block structure without decoding any pixels; 0 when
// the bytes are not a GIF or the structure breaks off before the first image. gdk-pixbuf animates GIFs
// but does not say how many frames one loop holds, and that count is what controls show.
int CountGifFrames(std::span<const std::uint8_t> bytes);

}  // namespace Orv
