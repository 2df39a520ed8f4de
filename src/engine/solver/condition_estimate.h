#pragma once

#include <functional>
#include <span>

#include "engine/platform/real.h"

namespace zor {

// An estimate of the 1-norm of the inverse of a matrix of order `size` from a few solves with factors that
// are already at hand: `solve` replaces a vector with A^-1 times it, `solve_transposed` with A^-T times it.
// The estimate never exceeds the norm and is mostly equal to it. Hager's method in Higham's form: W. W.
// Hager, "Condition estimates", SIAM J. Sci. Stat. Comput. 5 (1984) 311; N. J. Higham, "FORTRAN codes for
// estimating the one-norm of a real or complex matrix, with applications to condition estimation", ACM
// TOMS 14 (1988) 381, Algorithm 4.1.
Real EstimateInverseOneNorm(int size, const std::function<void(std::span<Real>)>& solve,
                            const std::function<void(std::span<Real>)>& solve_transposed);

}  // namespace zor
