#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "Report.h"

namespace vantrel::protocol {

inline constexpr std::size_t kMacroChunkLength = 27;
// The mouse needs this long after each chunk before it takes the next one.
inline constexpr std::chrono::milliseconds kMacroChunkPause{10};

// One 0x51 report of an upload and the pause that follows it.
struct MacroUploadStep {
    std::uint16_t offset = 0;
    // Data bytes the mouse takes from this chunk.
    std::uint8_t length = 0;
    Report report{};
    std::chrono::milliseconds pauseAfter = kMacroChunkPause;
};

// The chunks of an area, in order: 27 bytes each, the last one shorter, and when the area ends on a
// chunk boundary an empty one at its end, because a short chunk is what tells the mouse the upload is
// over. Each report carries 27 bytes from its offset; those past the area are 0. An area over 4000
// bytes is cut there: the mouse has no more room.
std::vector<MacroUploadStep> PlanMacroUpload(std::span<const std::uint8_t> area);

}  // namespace vantrel::protocol
