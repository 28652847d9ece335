#pragma once

#include "exchange/ExchangeRequest.h"

namespace vantrel {

// Performs a profile or macro file operation asked for from a shell, on the selected model's active
// profile, as the window's buttons do, and returns the exit code: 0 done, 1 refused or failed (one line
// on standard error names the first problem; nothing was changed). When a copy of the program is running
// it performs the operation itself, so its window shows the result and its store keeps one writer;
// otherwise the model's store is opened here, without any display.
int RunExchangeCommand(ExchangeRequest request);

}  // namespace vantrel
