#pragma once

#include <string>

namespace vantrel {

// The outcome of writing or reading a profile or macro file: on failure `reason` is a sentence for the
// user naming what was wrong, and nothing was changed.
struct ExchangeResult {
    bool ok = false;
    std::wstring reason{};
    // The macro an import added; 0 otherwise.
    int macroId = 0;

    static ExchangeResult Success(int macroId = 0) { return {true, {}, macroId}; }
    static ExchangeResult Failure(std::wstring reason) { return {false, std::move(reason), 0}; }
};

}  // namespace vantrel
