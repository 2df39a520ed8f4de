#pragma once

// Multiple linear regression of one column of a table on others, with a constant term.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/real.h"

namespace zor {

inline constexpr int kMaxRegressors = 10;

struct RegressionResult {
  std::vector<Real> Coefficients;  // the constant, then one for each x column
  std::vector<Real> StandardErrors;
  Real RSquared = 0;
  Real ResidualDeviation = 0;  // sqrt(squares / (rows - coefficients))
  int RowsUsed = 0;
  int RowsLeftOut = 0;          // with a blank in a chosen column
  std::vector<Real> Measured;   // y of the rows used
  std::vector<Real> Predicted;  // and what the regression gives there
};

// y against the columns of x, each as long as y. A row with a blank (kNotSet) anywhere is left out. The
// columns are centred before the QR factorisation, which keeps a large constant from spoiling the slopes.
// Nothing, with the error pending, when there are too few rows or a column depends on the others; `names`
// name the columns for that message.
std::optional<RegressionResult> LinearRegression(std::span<const Real> y,
                                                 const std::vector<std::vector<Real>>& x,
                                                 const std::vector<std::string>& names);

struct TableRec;

// The same for columns of a table (from 1), over rows `first` to `last`.
std::optional<RegressionResult> RegressTable(const TableRec& table, int y_column,
                                             const std::vector<int>& x_columns, int first, int last);

// What the dialog shows, and a macro's log: one line for each coefficient, then R squared and the deviation.
std::vector<std::string> DescribeRegression(const RegressionResult& result, std::string_view y_name,
                                            const std::vector<std::string>& x_names, int digits);

}  // namespace zor
