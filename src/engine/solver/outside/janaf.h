#pragma once

#include <span>
#include <string_view>

#include "engine/platform/real.h"

namespace zor {

// CALL JANAF('Substance',T:CP,H,S): an ideal gas at T in K, in J/mol-K, J/mol and J/mol-K. The data file is
// looked for in the current folder, then in the program's.
void CallJanaf(std::string_view substance, std::span<const Real> inputs, std::span<Real> outputs);

}  // namespace zor
