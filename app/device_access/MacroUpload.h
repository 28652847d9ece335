#pragma once

#include <span>
#include <stop_token>
#include <vector>

#include "device_access/HidDeviceManager.h"
#include "protocol/MacroArea.h"
#include "store/ConfigStore.h"

namespace vantrel {

enum class MacroUploadOutcome {
    // Every chunk was answered.
    Sent,
    // A stop was requested; the chunks after it were not sent. The mouse's area is then incomplete and
    // the next upload replaces it.
    Stopped,
    // A chunk went unanswered twice, there is no mouse, or the store could not be read.
    Failed,
};

struct MacroUploadResult {
    MacroUploadOutcome outcome = MacroUploadOutcome::Failed;
    int chunksSent = 0;
    int chunksPlanned = 0;
    // The macros the mouse now has, for the button map that must follow.
    std::vector<protocol::MacroOnMouse> placed;
    // The macros left out because they did not fit, for the macro page to name; the others were sent.
    std::vector<protocol::RefusedMacro> refused;
};

// Writes an encoded area to the mouse: each chunk as one transaction (retried once), then the pause the
// mouse needs. The stop token is looked at before every chunk and the pauses end early on it. Fills
// the outcome and the chunk counts only.
MacroUploadResult SendMacroArea(HidDeviceManager& device, std::span<const std::uint8_t> area,
                                std::stop_token stop);

// Task 8: encodes every macro of the store and sends the area. With no open store nothing is sent:
// an empty area would wipe the macros the mouse has. Afterwards the caller sends the button map with
// the result's placed macros.
MacroUploadResult UploadMacros(HidDeviceManager& device, ConfigStore& store, std::stop_token stop);

}  // namespace vantrel
