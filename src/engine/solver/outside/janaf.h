#pragma once

#include <span>
#include <string_view>

#include "engine/platform/real.h"

namespace zor {

// An ideal gas at T in K, in J/mol-K, J/mol and J/mol-K. The data file is looked for in the current folder,
// then in the program's.
inline constexpr std::string_view kJanafTemplate = "CALL JANAF('Substance',T:CP,H,S)";
void CallJanaf(std::string_view substance, std::span<const Real> inputs, std::span<Real> outputs);

}  // namespace zor
