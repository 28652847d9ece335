/*
 * Splits a macro area, cut to kMacroAreaLimit, into consecutive WriteMacroArea reports of
 * kMacroChunkLength data bytes each, keeping each report with its offset and data length in one
 * step.
 */
#include "MacroUploadPlan.h"

#include <algorithm>

#include "MacroArea.h"
#include "ReportWriter.h"

namespace vantrel::protocol {

std::vector<MacroUploadStep> PlanMacroUpload(std::span<const std::uint8_t> area) {
    const std::size_t length = std::min(area.size(), kMacroAreaLimit);
    std::vector<MacroUploadStep> steps;
    // The extra slot holds the short or empty closing chunk.
    steps.reserve(length / kMacroChunkLength + 1);
    for (std::size_t offset = 0;; offset += kMacroChunkLength) {
        // offset never passes length, since the loop only goes on after a full chunk; for a
        // 54-byte area the offsets are 0, 27 and 54, and the last has count 0.
        const std::size_t count = std::min(kMacroChunkLength, length - offset);
        MacroUploadStep& step = steps.emplace_back();
        step.offset = static_cast<std::uint16_t>(offset);
        step.length = static_cast<std::uint8_t>(count);
        ReportWriter writer(Command::WriteMacroArea, step.length, step.offset);
        // The report always carries 27 data bytes; past count they are 0.
        for (std::size_t i = 0; i < kMacroChunkLength; ++i) writer.U8(i < count ? area[offset + i] : 0);
        step.report = writer.report();
        if (count < kMacroChunkLength) break;
    }
    return steps;
}

}  // namespace vantrel::protocol
