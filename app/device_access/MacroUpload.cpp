/*
 * Turns the stored macros into a macro-area image and sends it chunk by chunk, retrying each chunk
 * once and then waiting its planned pause. A stop token can end the run between chunks or during a
 * pause. UploadMacros adds the image's placed and refused lists to the send result.
 */
#include "device_access/MacroUpload.h"

#include <condition_variable>
#include <mutex>

#include "device_access/RetriedSend.h"
#include "device_access/StoredMacros.h"
#include "protocol/MacroUploadPlan.h"

namespace vantrel {

namespace {

// Sleeps for the pause unless a stop is requested meanwhile; false when it was.
bool Pause(std::chrono::milliseconds pause, const std::stop_token& stop) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // The predicate is always false, so the wait ends only on the timeout or a stop request; the
    // local mutex guards nothing shared.
    wake.wait_for(lock, stop, pause, [] { return false; });
    return !stop.stop_requested();
}

}  // namespace

MacroUploadResult SendMacroArea(HidDeviceManager& device, std::span<const std::uint8_t> area,
                                std::stop_token stop) {
    const std::vector<protocol::MacroUploadStep> steps = protocol::PlanMacroUpload(area);
    MacroUploadResult result;
    result.chunksPlanned = static_cast<int>(steps.size());
    for (const protocol::MacroUploadStep& step : steps) {
        if (stop.stop_requested()) {
            result.outcome = MacroUploadOutcome::Stopped;
            return result;
        }
        if (!SendRetriedOnce(device, step.report)) {
            result.outcome = MacroUploadOutcome::Failed;
            return result;
        }
        ++result.chunksSent;
        if (!Pause(step.pauseAfter, stop)) {
            // A stop during the pause after the last chunk still leaves the mouse a whole area.
            result.outcome = result.chunksSent == result.chunksPlanned ? MacroUploadOutcome::Sent
                                                                       : MacroUploadOutcome::Stopped;
            return result;
        }
    }
    // An area planned as no steps ends here as Sent with zero chunks.
    result.outcome = MacroUploadOutcome::Sent;
    return result;
}

MacroUploadResult UploadMacros(HidDeviceManager& device, ConfigStore& store, std::stop_token stop) {
    // The result defaults to Failed with no chunks, so a closed store reports Failed without
    // touching the mouse.
    if (!store.IsDatabaseOpen()) return {};
    const protocol::MacroAreaImage image = protocol::EncodeMacroArea(ReadStoredMacros(store));
    MacroUploadResult result = SendMacroArea(device, image.bytes, std::move(stop));
    result.placed = image.placed;
    result.refused = image.refused;
    return result;
}

}  // namespace vantrel
