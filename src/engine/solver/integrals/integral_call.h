#pragma once

#include "engine/solver/evaluation.h"

namespace zor {

// INTEGRAL within an equation: hands the integrand to the call's term and pushes the integral so far. The
// stack holds a sub-code, the integrand, the variable's number and the call's marker, and unless the term
// is table-based the two limits and the step.
void RunIntegral(Evaluation& evaluation);

}  // namespace zor
