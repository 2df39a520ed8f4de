#pragma once

#include <gmock/gmock.h>

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tables/table.h"

// Parametric tables in and out, inside an EngineTest:
//
//   TableRec& table = MakeRuns("y=x^2", {{"x", {1, 2, 3}}, {"y"}});
//   ASSERT_TRUE(DoSolveTable());
//   EXPECT_THAT(ColumnOf(table, "y"), AreCells({1, 4, 9}));

namespace zor {

inline constexpr double kNone = std::numeric_limits<double>::quiet_NaN();  // a blank cell

struct RunColumn {
  std::string Name;
  std::vector<double> Inputs;
};

// Sets the equation text, and adds "Table n" with as many runs as the first column has inputs.
TableRec& MakeRuns(std::string_view equations, const std::vector<RunColumn>& columns);

std::vector<double> ColumnOf(const TableRec& table, std::string_view name);

// A new plot of column `y` against column `x` of the current Parametric table; false when it is refused.
bool PlotColumns(int x, int y);

testing::Matcher<std::vector<double>> AreCells(const std::vector<double>& values, double tolerance = 1e-6);

}  // namespace zor
