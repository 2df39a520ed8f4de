#include "engine/analysis/fits/linear_regression.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/analysis/fits/least_squares.h"
#include "engine/core/errors.h"
#include "engine/core/sentinels.h"

namespace zor {
namespace {

bool IsBlankValue(Real value) { return !std::isfinite(value) || value > 0.99999L * kNotSet; }

}  // namespace

std::optional<RegressionResult> LinearRegression(std::span<const Real> y, const std::vector<std::vector<Real>>& x,
                                                 const std::vector<std::string>& names) {
  ClearError();
  const size_t k = x.size();
  if (k == 0 || k > kMaxRegressors) {
    FailWithText(fmt::format("Choose from 1 to {} independent columns.", kMaxRegressors));
    return std::nullopt;
  }
  RegressionResult result;
  std::vector<std::vector<Real>> columns(k);
  for (size_t row = 0; row < y.size(); ++row) {
    bool blank = IsBlankValue(y[row]);
    for (size_t j = 0; j < k && !blank; ++j) blank = IsBlankValue(x[j][row]);
    if (blank) {
      ++result.RowsLeftOut;
      continue;
    }
    result.Measured.push_back(y[row]);
    for (size_t j = 0; j < k; ++j) columns[j].push_back(x[j][row]);
  }
  const size_t n = result.Measured.size();
  result.RowsUsed = static_cast<int>(n);
  if (n <= k + 1) {
    FailWithText(fmt::format("A regression on {} columns needs more than {} complete rows; there are {}.", k, k + 1, n));
    return std::nullopt;
  }

  const auto mean = [n](const std::vector<Real>& v) {
    Real sum = 0;
    for (const Real value : v) sum += value;
    return sum / static_cast<Real>(n);
  };
  const Real y_mean = mean(result.Measured);
  std::vector<Real> means(k);
  ColumnMatrix centred;
  for (size_t j = 0; j < k; ++j) {
    means[j] = mean(columns[j]);
    for (Real& value : columns[j]) value -= means[j];
    centred.Columns.push_back(columns[j]);
  }
  std::vector<Real> right = result.Measured;
  Real spread = 0;
  for (Real& value : right) {
    value -= y_mean;
    spread += value * value;
  }
  int dependent = -1;
  const std::optional<LinearSolution> solution = SolveLeastSquares(std::move(centred), right, &dependent);
  if (!solution) {
    FailWithText(fmt::format("The column {} depends on the others chosen; leave it out.",
                             dependent >= 0 && dependent < static_cast<int>(names.size()) ? names[dependent] : "?"));
    return std::nullopt;
  }

  const Real variance = solution->ResidualSquares / static_cast<Real>(n - k - 1);
  Real constant = y_mean;
  for (size_t j = 0; j < k; ++j) constant -= solution->X[j] * means[j];
  // Var(b0) = s^2 (1/n + m' (X'X)^-1 m), and (X'X)^-1 = R^-1 R^-T, so m' (X'X)^-1 m = |R^-T m|^2.
  Real spread_of_means = 0;
  for (size_t i = 0; i < k; ++i) {
    Real dot = 0;
    for (size_t j = 0; j <= i; ++j) dot += solution->InverseR[j][i] * means[j];
    spread_of_means += dot * dot;
  }
  result.Coefficients.push_back(constant);
  result.StandardErrors.push_back(std::sqrt(variance * (1 / static_cast<Real>(n) + spread_of_means)));
  for (size_t j = 0; j < k; ++j) {
    result.Coefficients.push_back(solution->X[j]);
    result.StandardErrors.push_back(std::sqrt(variance * solution->InverseDiagonal[j]));
  }
  result.RSquared = spread > 0 ? 1 - solution->ResidualSquares / spread : 1;
  result.ResidualDeviation = std::sqrt(variance);
  for (size_t row = 0; row < n; ++row) {
    Real predicted = constant;
    for (size_t j = 0; j < k; ++j) predicted += result.Coefficients[j + 1] * (columns[j][row] + means[j]);
    result.Predicted.push_back(predicted);
  }
  return result;
}

}  // namespace zor
