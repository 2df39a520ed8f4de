#pragma once

#include <cmath>
#include <limits>
#include <string>

#include "engine/equations/module.h"
#include "engine/platform/real_bits.h"

// Guesses and limits, which may be linked to the values of other variables.

namespace zor {

// The name for messages: "x in module Pump" for the main program's copy of a module's variable.
std::string VariableDisplayName(const VariableRec& variable);

// Brings the linked guess and limits up to date. Fails when the limits are inverted, and moves a guess that
// lies outside them, with a warning. A linked guess always becomes the value; any other with `use_guess`.
bool CheckGuessLimits(ModuleRec& module, int number, bool use_guess);

// The same for every unknown of every active set, each of which starts from its guess.
bool CheckAllGuessLimits();

// Keeps a variable off a limit of exactly 0, where its logarithm or reciprocal would fail.
inline constexpr Real kLimitMargin = 1E-100L;

// Takes the linked limits' values (out of line: few variables have them), and reports equal limits.
void UpdateLinkedLimits(const ModuleRec& module, VariableRec& variable);
void FailEqualLimits(const VariableRec& variable);

// Whether x lies strictly within the variable's limits as they are, unlinked. Most limits are open, which
// their bits show, and a number within the range of double then lies within them: a difference quotient
// asks this of every step, and an 80-bit load of each limit would cost it more than the rest of the test.
inline const RealBits kOpenLowerLimit = BitsOf(-kInfinity);
inline const RealBits kOpenUpperLimit = BitsOf(kInfinity);
inline bool IsStrictlyWithinLimits(const VariableRec& variable, Real x) {
  if (BitsOf(variable.LowerLimit) == kOpenLowerLimit && BitsOf(variable.UpperLimit) == kOpenUpperLimit &&
      std::abs(x) < std::numeric_limits<double>::max()) {
    return true;
  }
  return variable.LowerLimit < x && x < variable.UpperLimit;
}

// Brings x within the variable's limits, and tells whether it had to. A value that meets equal limits is an
// error. Inline: every difference quotient clamps its step.
inline bool ClampToLimits(const ModuleRec& module, VariableRec& variable, Real& x) {
  if (variable.IsString) return false;
  if (variable.LowerLimitLink != 0 || variable.UpperLimitLink != 0) UpdateLinkedLimits(module, variable);
  if (x < variable.LowerLimit) {
    x = variable.LowerLimit + kLimitMargin;
    return true;
  }
  if (x > variable.UpperLimit) {
    x = variable.UpperLimit - kLimitMargin;
    return true;
  }
  if (variable.LowerLimit == variable.UpperLimit) FailEqualLimits(variable);
  return false;
}
inline bool ClampToLimits(ModuleRec& module, int number, Real& x) {
  return ClampToLimits(module, module.Variables[number], x);
}

}  // namespace zor
