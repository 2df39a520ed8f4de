#pragma once

// The items of the analysis tools' macro lines, read before anything is done with them. Nothing here needs a
// window, so the readers are fuzzed on their own. Each one fails, with "Unrecognized macro command" and the
// line, at an unknown item or a missing name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis/fits/curve_fits.h"
#include "engine/analysis/min_max_settings.h"
#include "engine/tables/table.h"

namespace zor {

// Maximize=P Vary=R,S [Method=1] [Calls=400] [Tol=1E-4] [Individuals=32 Generations=128 Mutation=2]
// [StopOnError], into `settings`: the items that the line leaves out keep their values. `line` is the whole
// line, for the message.
bool ReadMinMaxItems(std::string_view line, std::string_view items, MinMaxSettingsRec& settings);

// MinMaxTable and UncertaintyTable: 'Table 1' [Rows=1..3], then the items of the command.
struct TableRunLine {
  TableRec* Table = nullptr;
  int FirstRun = 0;  // the table's own runs, when the line gives none
  int LastRun = 0;
  std::string_view Rest;
};
std::optional<TableRunLine> ReadTableRunLine(std::string_view word, std::string_view text);

// CurveFit Plot=1 Curve=1 Fit=Poly Order=2 [Show] [Copy], or Fit=User 'y=b1*(1-exp(-b2*x))' b1=500 b2=1E-4.
struct CurveFitLine {
  int Plot = 0;
  int Curve = 0;
  CurveFitInfoRec Info;  // g_curve_fit with the line's choices
  std::vector<UserFitParameter> Guesses;
};
std::optional<CurveFitLine> ReadCurveFitLine(std::string_view text);

// LinearRegression Table=LOOK1 Y=y X=x1,x2 [Rows=1..16] [Plot]
struct RegressionLine {
  TableRec* Table = nullptr;
  std::string YName;
  std::vector<std::string> XNames;
  int YColumn = 0;
  std::vector<int> XColumns;
  int FirstRow = 1;  // all the table's rows, when the line gives none
  int LastRow = 0;
  bool Plot = false;
};
std::optional<RegressionLine> ReadRegressionLine(std::string_view text);

}  // namespace zor
