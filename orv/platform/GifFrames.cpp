#include "platform/GifFrames.h"

#include <cstring>

namespace Orv {

namespace {

// Skips a chain of data sub-blocks (length byte, bytes, ..., zero length); false when it runs off the end.
bool SkipSubBlocks(std::span<const std::uint8_t> b, std::size_t& at) {
    while (at < b.size()) {
        const std::size_t length = b[at++];
        if (length == 0) return true;
        at += length;
    }
    return false;
}

std::size_t ColorTableSize(std::uint8_t packed) {
    return (packed & 0x80) ? 3u * (std::size_t(1) << ((packed & 0x07) + 1)) : 0;
}

}  // namespace

int CountGifFrames(std::span<const std::uint8_t> b) {
    if (b.size() < 13 || (std::memcmp(b.data(), "GIF87a", 6) != 0 && std::memcmp(b.data(), "GIF89a", 6) != 0))
        return 0;
    std::size_t at = 13 + ColorTableSize(b[10]);
    int frames = 0;
    while (at < b.size()) {
        const std::uint8_t kind = b[at++];
        if (kind == 0x3B) break;  // trailer
        if (kind == 0x21) {       // extension: label, then sub-blocks
            if (at >= b.size()) break;
            ++at;
            if (!SkipSubBlocks(b, at)) break;
        } else if (kind == 0x2C) {  // image descriptor, optional local colour table, LZW size, sub-blocks
            if (at + 9 > b.size()) break;
            at += 9 + ColorTableSize(b[at + 8]);
            if (at >= b.size()) break;
            ++at;
            if (!SkipSubBlocks(b, at)) break;
            ++frames;
        } else {
            break;
        }
    }
    return frames;
}

}  // namespace Orv
