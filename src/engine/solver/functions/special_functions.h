#pragma once

#include "engine/platform/real.h"

namespace zor {

// Fails at the poles: 0 and the negative integers.
Real Gamma(Real x);

// Of the nearest integer; 1 for anything below 1.
Real Factorial(Real x);

Real Erf(Real x);
Real Erfc(Real x);

// The probability that a normally distributed quantity lies between x1 and x2; negative when x2 < x1.
Real NormalProbability(Real x1, Real x2, Real mean, Real sigma);

// In radians. They agree with the language's pi, so that TAN(90) is infinite and ARCCOS(-1) is 180.
Real GuardedTan(Real x);
Real GuardedArcSin(Real x);
Real GuardedArcCos(Real x);

}  // namespace zor
