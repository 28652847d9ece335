#pragma once

#include <string>

#include "update/UpdateProblem.h"

namespace vantrel {

// The sentence telling the user `problem` in the current language, its detail filled in.
std::wstring UpdateProblemText(const update::UpdateProblem& problem);

}  // namespace vantrel
