#include "engine/solver/condition_estimate.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zor {
namespace {

Real OneNorm(std::span<const Real> vector) {
  Real sum = 0;
  for (const Real value : vector) sum += std::abs(value);
  return sum;
}

int LargestAt(std::span<const Real> vector) {
  const auto largest = std::max_element(vector.begin(), vector.end(),
                                        [](Real a, Real b) { return std::abs(a) < std::abs(b); });
  return static_cast<int>(largest - vector.begin());
}

Real Sign(Real value) { return value >= 0 ? 1 : -1; }

}  // namespace

// The estimate climbs the convex function |A^-1 x|_1 over the unit ball of the 1-norm, whose maximum lies at
// a unit vector: from the vector of equal weights, each step moves to the unit vector that the gradient
// (A^-T applied to the signs of A^-1 x) favours, until the signs repeat or the estimate stops growing, at
// most five times. An alternating vector of growing weights then guards against the matrices that lead the
// climb astray.
Real EstimateInverseOneNorm(int size, const std::function<void(std::span<Real>)>& solve,
                            const std::function<void(std::span<Real>)>& solve_transposed) {
  constexpr int kMaxSteps = 5;
  if (size <= 0) return 0;
  std::vector<Real> x(size, Real{1} / size);
  solve(x);
  if (size == 1) return std::abs(x[0]);
  Real estimate = OneNorm(x);
  std::vector<Real> signs(size);
  for (int i = 0; i < size; ++i) signs[i] = Sign(x[i]);
  std::vector<Real> gradient = signs;
  solve_transposed(gradient);
  int at = LargestAt(gradient);
  for (int step = 2; step <= kMaxSteps; ++step) {
    std::fill(x.begin(), x.end(), 0);
    x[at] = 1;
    solve(x);
    // Each column's norm is a lower bound of the inverse's, so none found is lost.
    const Real before = estimate;
    const Real column = OneNorm(x);
    estimate = std::max(before, column);
    bool same_signs = true;
    for (int i = 0; i < size && same_signs; ++i) same_signs = Sign(x[i]) == signs[i];
    if (same_signs || column <= before) break;
    for (int i = 0; i < size; ++i) signs[i] = Sign(x[i]);
    gradient = signs;
    solve_transposed(gradient);
    const int last = at;
    at = LargestAt(gradient);
    if (std::abs(gradient[last]) == std::abs(gradient[at])) break;
  }
  for (int i = 0; i < size; ++i) x[i] = (i % 2 == 0 ? 1 : -1) * (1 + Real(i) / (size - 1));
  solve(x);
  return std::max(estimate, 2 * OneNorm(x) / (3 * Real(size)));
}

}  // namespace zor
