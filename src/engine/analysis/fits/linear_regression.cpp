/*
 * Fits one column as a constant plus a weighted sum of others and puts the result into words.
 * Table cells go through RegressTable into LinearRegression, which drops incomplete rows,
 * subtracts the means, has SolveLeastSquares find the slopes and then works the constant and the
 * errors back out of the means. DescribeRegression only formats a finished result. Coefficients
 * and standard errors share one order throughout: the constant at 0, column j of x at j + 1.
 */
#include "engine/analysis/fits/linear_regression.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/analysis/fits/least_squares.h"
#include "engine/core/errors.h"
#include "engine/core/sentinels.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

// The limit lies a little under kNotSet, so that a sentinel changed by rounding still counts as
// blank, as do infinities and NaN.
bool IsBlankValue(Real value) { return !std::isfinite(value) || value > 0.99999L * kNotSet; }

}  // namespace

std::optional<RegressionResult> LinearRegression(std::span<const Real> y,
                                                 const std::vector<std::vector<Real>>& x,
                                                 const std::vector<std::string>& names) {
  ClearError();
  const size_t k = x.size();
  if (k == 0 || k > kMaxRegressors) {
    FailWithText(fmt::format("Choose from 1 to {} independent columns.", kMaxRegressors));
    return std::nullopt;
  }
  RegressionResult result;
  std::vector<std::vector<Real>> columns(k);
  // One blank drops the whole row, which keeps y and the columns aligned. Each x[j] must reach as
  // far as y, since it is indexed by y's rows.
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
  // The k slopes and the constant use up k + 1 rows, and the variance below divides by what is
  // left. With k = 2, 3 rows are refused and 4 leave a divisor of 1; without this test the
  // unsigned n - k - 1 could be zero or wrap round.
  if (n <= k + 1) {
    FailWithText(fmt::format("A regression on {} columns needs more than {} complete rows; there are {}.", k,
                             k + 1, n));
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
  // From here on `columns` holds deviations from the means, so whoever needs the original values
  // must add means[j] again.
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
    FailWithText(
        fmt::format("The column {} depends on the others chosen; leave it out.",
                    dependent >= 0 && dependent < static_cast<int>(names.size()) ? names[dependent] : "?"));
    return std::nullopt;
  }

  const Real variance = solution->ResidualSquares / static_cast<Real>(n - k - 1);
  // The fitted plane passes through the means, which gives the constant that centring removed. For
  // x = 1, 2, 3 and y = 3, 5, 7 the slope is 2 and the constant 5 - 2 * 2 = 1.
  Real constant = y_mean;
  for (size_t j = 0; j < k; ++j) constant -= solution->X[j] * means[j];
  // Var(b0) = s^2 (1/n + m' (X'X)^-1 m), and (X'X)^-1 = R^-1 R^-T, so m' (X'X)^-1 m = |R^-T m|^2.
  Real spread_of_means = 0;
  for (size_t i = 0; i < k; ++i) {
    Real dot = 0;
    // Row i of R^-T is column i of R^-1, whose entries below the diagonal are zero, so j stops at
    // i.
    for (size_t j = 0; j <= i; ++j) dot += solution->InverseR[j][i] * means[j];
    spread_of_means += dot * dot;
  }
  result.Coefficients.push_back(constant);
  result.StandardErrors.push_back(std::sqrt(variance * (1 / static_cast<Real>(n) + spread_of_means)));
  for (size_t j = 0; j < k; ++j) {
    result.Coefficients.push_back(solution->X[j]);
    result.StandardErrors.push_back(std::sqrt(variance * solution->InverseDiagonal[j]));
  }
  // A constant y has no spread to explain; the fit then counts as perfect instead of dividing by
  // zero.
  result.RSquared = spread > 0 ? 1 - solution->ResidualSquares / spread : 1;
  result.ResidualDeviation = std::sqrt(variance);
  for (size_t row = 0; row < n; ++row) {
    Real predicted = constant;
    for (size_t j = 0; j < k; ++j) predicted += result.Coefficients[j + 1] * (columns[j][row] + means[j]);
    result.Predicted.push_back(predicted);
  }
  return result;
}

std::optional<RegressionResult> RegressTable(const TableRec& table, int y_column,
                                             const std::vector<int>& x_columns, int first, int last) {
  // Rows outside the table are cut off. A range that ends up empty gives empty columns, which
  // LinearRegression refuses for too few rows.
  first = std::max(first, 1);
  last = std::min(last, table.Rows);
  const auto values = [&](int column) {
    std::vector<Real> cells;
    for (int row = first; row <= last; ++row) {
      const Real value = table.Column(column).Cell(row).Value;
      // Blank cells become the one sentinel that LinearRegression tests for.
      cells.push_back(IsBlank(value) ? kNotSet : value);
    }
    return cells;
  };
  std::vector<std::vector<Real>> x;
  std::vector<std::string> names;
  for (const int column : x_columns) {
    x.push_back(values(column));
    names.emplace_back(ColumnHeaderName(table.Column(column)));
  }
  return LinearRegression(values(y_column), x, names);
}

std::vector<std::string> DescribeRegression(const RegressionResult& result, std::string_view y_name,
                                            const std::vector<std::string>& x_names, int digits) {
  // The precision comes from the second argument and means significant digits: 0.123456 with 4
  // digits gives 0.1235.
  const auto number = [digits](Real x) { return fmt::format("{:.{}G}", x, digits); };
  std::string equation = fmt::format("{} = a0", y_name);
  for (size_t j = 0; j < x_names.size(); ++j) equation += fmt::format(" + a{}*{}", j + 1, x_names[j]);
  std::vector<std::string> lines = {equation};
  for (size_t j = 0; j < result.Coefficients.size(); ++j) {
    lines.push_back(fmt::format("a{} = {}   (standard error {})", j, number(result.Coefficients[j]),
                                number(result.StandardErrors[j])));
  }
  lines.push_back("R^2 = " + number(result.RSquared));
  lines.push_back("Residual standard deviation = " + number(result.ResidualDeviation));
  lines.push_back(fmt::format("Rows used: {}", result.RowsUsed));
  if (result.RowsLeftOut > 0)
    lines.push_back(fmt::format("Rows left out for a blank: {}", result.RowsLeftOut));
  return lines;
}

}  // namespace zor
