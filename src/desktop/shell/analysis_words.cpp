// The macro lines that the analysis tools record.

#include <fmt/format.h>

#include "desktop/analysis/curve_fit_dialog.h"
#include "desktop/analysis/regression_dialog.h"
#include "desktop/macros/macro_words.h"
#include "desktop/plot/plot_form.h"
#include "desktop/shell/analysis_commands.h"
#include "desktop/shell/analysis_lines.h"
#include "desktop/shell/calculation.h"
#include "desktop/shell/macro_commands.h"
#include "engine/analysis/fits/fit_plots.h"
#include "engine/analysis/min_max_settings.h"
#include "engine/core/errors.h"
#include "engine/core/host.h"
#include "engine/core/notify.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"

namespace zor {
namespace {

// Shared by the fit and the regression, so that both write their logged results with the same
// number of digits.
constexpr int kMacroDigits = 15;

// The settings that the line leaves out keep their values.
bool TakeMinMaxChoice(std::string_view line, std::string_view items) {
  // A check that fails only because inputs are still awaited is let through. CheckAwaitsInputs
  // reads the pending error, so ClearError has to come after it, and the names in `items` can be
  // looked up only once the equations have been checked.
  if (!CheckBeforeCommand(/*solve_direct=*/false) && !CheckAwaitsInputs()) return false;
  ClearError();
  return ReadMinMaxItems(line, items, g_min_max);
}

void MinMaxCommand(std::string_view text) {
  if (TakeMinMaxChoice("MinMax " + std::string(text), text)) ReplayMinMax(/*table=*/false);
  // An error that is already pending, as after a refused item, keeps its own message. This one
  // covers a run that ended without an error and without a valid solution.
  if (!Failed() && !g_problem.SolutionValid) FailWithText("The minimum or maximum was not found.");
}

// MinMaxTable 'Table 1' Rows=1..3 Maximize=P Vary=R
void MinMaxTableCommand(std::string_view text) {
  const std::optional<TableRunLine> line = ReadTableRunLine("MinMaxTable", text);
  if (!line || !TakeMinMaxChoice("MinMaxTable " + std::string(text), line->Rest)) return;
  // The table is touched only after both halves of the line have been accepted. The runs go into
  // the table itself because ReplayMinMax is told no more than that a table is wanted.
  SelectTable(TableKind::Parametric, TableNumberOf(*line->Table));
  line->Table->FirstRun = line->FirstRun;
  line->Table->LastRun = line->LastRun;
  ReplayMinMax(/*table=*/true);
}

// UNCERTAINTY rho, P=A0.5, T=A1
void UncertaintyCommand(std::string_view text) {
  ReplayUncertainty("UNCERTAINTY " + std::string(text), text, nullptr);
}

// UncertaintyTable 'Table 1' Rows=1..3 rho, T=COLUMN uT
void UncertaintyTableCommand(std::string_view text) {
  const std::optional<TableRunLine> line = ReadTableRunLine("UncertaintyTable", text);
  if (!line) return;
  // Here the table is selected and its runs are set before ReplayUncertainty gets to read the
  // list.
  SelectTable(TableKind::Parametric, TableNumberOf(*line->Table));
  line->Table->FirstRun = line->FirstRun;
  line->Table->LastRun = line->LastRun;
  ReplayUncertainty("UncertaintyTable " + std::string(text), line->Rest, line->Table);
}

// Each line becomes a log entry of its own with its own prefix.
void WriteInformation(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    TheHost().WriteLog(std::string(GetMessagePrefix(MessageType::Information)) + line);
}

// CurveFit Plot=1 Curve=1 Fit=Poly Order=2 [Show] [Copy], or Fit=User 'y=b1*(1-exp(-b2*x))' b1=500 b2=1E-4
void CurveFitCommand(std::string_view text) {
  const std::optional<CurveFitLine> line = ReadCurveFitLine(text);
  if (!line) return;
  std::vector<Real> x, y;
  std::string x_name, y_name;
  // The cast to void drops the result of Fail, so that the failure and the return fit in one
  // statement.
  if (!CurveData(line->Plot, line->Curve, x, y, x_name, y_name))
    return void(Fail(Msg::NotFound, fmt::format("Curve {} of plot {}", line->Curve, line->Plot)));
  // The choices become the current ones once the curve is found but before it is fitted, so they
  // stay even if the fit fails. `info` refers to g_curve_fit itself, not to the line's copy.
  const CurveFitInfoRec& info = g_curve_fit = line->Info;
  const std::optional<CurveFitResult> fit =
      info.Kind == FitKind::UserEquation
          ? FitUserEquation(info.UserEquation, line->Guesses, x, y, x_name, y_name)
          : FitCurve(info.Kind, info.PolyOrder, x, y, x_name, y_name);
  if (!fit) return;
  WriteInformation(DescribeFit(*fit, kMacroDigits));
  if (info.CopyToClip) TheHost().SetClipboardText(fit->Equation);
  // The clipboard is filled first and does not depend on the plot. A result of 0 from
  // AddFittedCurve leaves the plot window alone.
  if (info.ShowOnPlot && AddFittedCurve(line->Plot, line->Curve, *fit, /*show_equation=*/true) != 0)
    ShowPlot(line->Plot);
}

// LinearRegression Table=LOOK1 Y=y X=x1,x2 [Rows=1..16] [Plot]
void LinearRegressionCommand(std::string_view text) {
  const std::optional<RegressionLine> line = ReadRegressionLine(text);
  if (!line) return;
  const std::optional<RegressionResult> result =
      RegressTable(*line->Table, line->YColumn, line->XColumns, line->FirstRow, line->LastRow);
  if (!result) return;
  WriteInformation(DescribeRegression(*result, line->YName, line->XNames, kMacroDigits));
  // The correlation plot is made only on request; the results are logged either way.
  if (line->Plot) ShowPlot(MakeCorrelationPlot(*result, line->YName));
}

}  // namespace

// The handlers receive the text after their word, which is why several of them put the word back
// in front for messages.
void AddAnalysisWords() {
  AddMacroWord({"CurveFit", CurveFitCommand, MacroArgument::RestOfLine});
  AddMacroWord({"LinearRegression", LinearRegressionCommand});
  AddMacroWord({"UNCERTAINTY", UncertaintyCommand});
  AddMacroWord({"UncertaintyTable", UncertaintyTableCommand});
  AddMacroWord({"MinMaxTable", MinMaxTableCommand});
  AddMacroWord({"MinMax", MinMaxCommand});
}

}  // namespace zor
