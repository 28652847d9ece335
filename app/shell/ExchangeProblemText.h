#pragma once

#include <string>

#include "exchange/ExchangeResult.h"

namespace vantrel {

// The sentence telling the user `problem` in the current language, its detail filled in.
std::wstring ExchangeProblemText(const ExchangeProblem& problem);

}  // namespace vantrel
