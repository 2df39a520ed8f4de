#pragma once

// Complex arithmetic with the language's errors and its choice of branch. A failure gives 0.

#include <complex>

#include "engine/platform/real.h"

namespace zor {

std::complex<Real> ComplexQuotient(std::complex<Real> dividend, std::complex<Real> divisor);
std::complex<Real> ComplexLn(std::complex<Real> z);
std::complex<Real> ComplexSqrt(std::complex<Real> z);
std::complex<Real> ComplexPower(std::complex<Real> base, std::complex<Real> exponent);

}  // namespace zor
