// The macro lines that the analysis tools record.

#include "desktop/analysis/curve_fit_dialog.h"
#include "desktop/analysis/regression_dialog.h"
#include "desktop/macros/macro_arguments.h"
#include "desktop/plot/plot_form.h"
#include "desktop/shell/analysis_commands.h"
#include "desktop/shell/calculation.h"
#include "desktop/shell/macro_commands.h"
#include "engine/analysis/fits/fit_plots.h"
#include "engine/analysis/min_max_settings.h"
#include "engine/core/host.h"
#include "engine/core/notify.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"

namespace zor {
namespace {

constexpr int kMacroDigits = 15;

std::optional<int> Whole(const std::optional<std::string>& value) {
  return value ? ParsePlainInteger(*value) : std::nullopt;
}

// Maximize=P Vary=R,S [Method=1] [Calls=400] [Tol=1E-4] [Individuals=32 Generations=128 Mutation=2]
// [StopOnError]. The settings that the line leaves out keep their values.
bool TakeMinMaxChoice(std::string_view line, std::string_view items) {
  if (!CheckBeforeCommand(/*solve_direct=*/false) && !CheckAwaitsInputs()) return false;
  ClearError();
  const auto refuse = [&] { return FailUnrecognized(line); };
  const auto variable = [](std::string_view name) { return FindVariable(MainModule(), Trim(name)); };
  MinMaxSettingsRec settings = g_min_max;
  settings.StopIfErrorOccurs = false;
  settings.ObjectiveVariable = 0;
  settings.IndependentVariables.clear();
  for (const MacroItem& item : SplitMacroItems(items)) {
    const std::string& name = item.Name;
    if (EqualsNoCase(name, "StopOnError") && !item.Value) {
      settings.StopIfErrorOccurs = true;
      continue;
    }
    if (!item.Value) return refuse();
    std::optional<int> number;
    if (EqualsNoCase(name, "Maximize") || EqualsNoCase(name, "Minimize")) {
      settings.Maximize = EqualsNoCase(name, "Maximize");
      settings.ObjectiveVariable = variable(*item.Value);
      if (settings.ObjectiveVariable == 0) return refuse();
    } else if (EqualsNoCase(name, "Vary")) {
      for (const std::string_view part : Split(*item.Value, ',')) {
        if (const int independent = variable(part)) {
          settings.IndependentVariables.push_back(independent);
        } else {
          return refuse();
        }
      }
    } else if (EqualsNoCase(name, "Tol")) {
      const std::optional<Real> tolerance = TextToNumber(*item.Value);
      if (!tolerance || *tolerance <= 0 || *tolerance >= 1) return refuse();
      settings.Tolerance = *tolerance;
    } else if ((number = Whole(item.Value)) && EqualsNoCase(name, "Method") && *number >= 1 && *number <= 3) {
      settings.Method = *number;
    } else if (number && EqualsNoCase(name, "Calls") && *number >= 1) {
      settings.MaxFunctionCalls = *number;
    } else if (number && EqualsNoCase(name, "Individuals") && *number >= 2) {
      settings.Individuals = *number;
    } else if (number && EqualsNoCase(name, "Generations") && *number >= 1) {
      settings.Generations = *number;
    } else if (number && EqualsNoCase(name, "Mutation") && *number >= 1 && *number <= 8) {
      settings.MutationRate = *number;
    } else {
      return refuse();
    }
  }
  if (settings.ObjectiveVariable == 0 || settings.IndependentVariables.empty()) return refuse();
  g_min_max = std::move(settings);
  return true;
}

void MinMaxCommand(std::string_view text) {
  if (TakeMinMaxChoice("MinMax " + std::string(text), text)) ReplayMinMax(/*table=*/false);
  if (!Failed() && !g_problem.SolutionValid) FailWithText("The minimum or maximum was not found.");
}

// "Rows=a..b" when the line gives it; else the table's own runs stand. False when the line failed.
bool TakeRuns(Arguments& arguments, const TableRec& table, int& first, int& last) {
  if (arguments.TakeKey("Rows")) {
    first = arguments.Count();
    arguments.Expect("..");
    last = arguments.Count();
    if (!Failed() && (first < 1 || first > last || last > table.Rows)) arguments.Refuse();
  }
  return !Failed();
}

// MinMaxTable 'Table 1' Rows=1..3 Maximize=P Vary=R
void MinMaxTableCommand(std::string_view text) {
  Arguments arguments("MinMaxTable", text);
  TableRec* table = arguments.Table(TableKind::Parametric);
  if (!table) return;
  int first = table->FirstRun, last = table->LastRun;
  if (!TakeRuns(arguments, *table, first, last)) return;
  if (!TakeMinMaxChoice("MinMaxTable " + std::string(text), arguments.Rest())) return;
  SelectTable(TableKind::Parametric, TableNumberOf(*table));
  table->FirstRun = first;
  table->LastRun = last;
  ReplayMinMax(/*table=*/true);
}

// UNCERTAINTY rho, P=A0.5, T=A1
void UncertaintyCommand(std::string_view text) {
  ReplayUncertainty("UNCERTAINTY " + std::string(text), text, nullptr);
}

// UncertaintyTable 'Table 1' Rows=1..3 rho, T=COLUMN uT
void UncertaintyTableCommand(std::string_view text) {
  Arguments arguments("UncertaintyTable", text);
  TableRec* table = arguments.Table(TableKind::Parametric);
  if (!table) return;
  int first = table->FirstRun, last = table->LastRun;
  if (!TakeRuns(arguments, *table, first, last)) return;
  SelectTable(TableKind::Parametric, TableNumberOf(*table));
  table->FirstRun = first;
  table->LastRun = last;
  ReplayUncertainty("UncertaintyTable " + std::string(text), arguments.Rest(), table);
}

void WriteInformation(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    TheHost().WriteLog(std::string(GetMessagePrefix(MessageType::Information)) + line);
}

// CurveFit Plot=1 Curve=1 Fit=Poly Order=2 [Show] [Copy], or Fit=User 'y=b1*(1-exp(-b2*x))' b1=500 b2=1E-4
void CurveFitCommand(std::string_view text) {
  Arguments arguments("CurveFit", text);
  int plot_no = 0, curve = 0;
  if (arguments.TakeKey("Plot")) plot_no = arguments.Count();
  if (arguments.TakeKey("Curve")) curve = arguments.Count();
  if (!arguments.TakeKey("Fit")) return void(arguments.Refuse());
  const std::string kind(arguments.Item());
  CurveFitInfoRec info = g_curve_fit;
  const char* const words[] = {"Poly", "Exp", "Power", "Log", "User"};
  const auto found = std::find_if(std::begin(words), std::end(words),
                                  [&](const char* word) { return EqualsNoCase(kind, word); });
  if (found == std::end(words)) return void(arguments.Refuse());
  info.Kind = static_cast<FitKind>(found - std::begin(words) + 1);
  if (info.Kind == FitKind::Polynomial) {
    if (!arguments.TakeKey("Order")) return void(arguments.Refuse());
    info.PolyOrder = arguments.Count();
    if (info.PolyOrder < 1 || info.PolyOrder > 8) return void(arguments.Refuse());
  }
  if (info.Kind == FitKind::UserEquation) info.UserEquation = std::string(arguments.Quoted());
  if (Failed()) return;
  std::vector<UserFitParameter> guesses;
  info.ShowOnPlot = info.CopyToClip = false;
  for (const MacroItem& item : SplitMacroItems(arguments.Rest())) {
    if (!item.Value && EqualsNoCase(item.Name, "Show")) {
      info.ShowOnPlot = true;
    } else if (!item.Value && EqualsNoCase(item.Name, "Copy")) {
      info.CopyToClip = true;
    } else if (const std::optional<Real> guess = item.Value ? TextToNumber(*item.Value) : std::nullopt;
               guess && info.Kind == FitKind::UserEquation) {
      guesses.push_back({item.Name, *guess});
    } else {
      return void(arguments.Refuse());
    }
  }
  std::vector<Real> x, y;
  std::string x_name, y_name;
  if (!CurveData(plot_no, curve, x, y, x_name, y_name))
    return void(Fail(Msg::NotFound, fmt::format("Curve {} of plot {}", curve, plot_no)));
  g_curve_fit = info;
  const std::optional<CurveFitResult> fit =
      info.Kind == FitKind::UserEquation ? FitUserEquation(info.UserEquation, guesses, x, y, x_name, y_name)
                                         : FitCurve(info.Kind, info.PolyOrder, x, y, x_name, y_name);
  if (!fit) return;
  WriteInformation(DescribeFit(*fit, kMacroDigits));
  if (info.CopyToClip) TheHost().SetClipboardText(fit->Equation);
  if (info.ShowOnPlot && AddFittedCurve(plot_no, curve, *fit, /*show_equation=*/true) != 0) ShowPlot(plot_no);
}

// LinearRegression Table=LOOK1 Y=y X=x1,x2 [Rows=1..16] [Plot]
void LinearRegressionCommand(std::string_view text) {
  const auto refuse = [&] { FailUnrecognized("LinearRegression " + std::string(text)); };
  std::optional<TableChoice> choice;
  std::string y_name;
  std::vector<std::string> x_names;
  std::optional<std::pair<int, int>> rows;
  bool plot = false;
  for (const MacroItem& item : SplitMacroItems(text)) {
    if (!item.Value && EqualsNoCase(item.Name, "Plot")) {
      plot = true;
    } else if (item.Value && EqualsNoCase(item.Name, "Table")) {
      choice = ReadTableChoice(*item.Value);
    } else if (item.Value && EqualsNoCase(item.Name, "Y")) {
      y_name = *item.Value;
    } else if (item.Value && EqualsNoCase(item.Name, "X")) {
      x_names = Split(*item.Value, ',');
    } else if (const size_t dots = item.Value ? item.Value->find("..") : std::string::npos;
               EqualsNoCase(item.Name, "Rows") && dots != std::string::npos) {
      const std::optional<int> first = ParsePlainInteger(Trim(item.Value->substr(0, dots)));
      const std::optional<int> last = ParsePlainInteger(Trim(item.Value->substr(dots + 2)));
      if (!first || !last) return refuse();
      rows = std::pair{*first, *last};
    } else {
      return refuse();
    }
  }
  TableRec* table = choice ? ChosenTable(*choice) : nullptr;
  if (!table || y_name.empty() || x_names.empty()) return refuse();
  const auto column_of = [&](std::string_view name) {
    for (int column = 1; column <= table->ColumnCount(); ++column) {
      if (EqualsNoCase(ColumnHeaderName(table->Column(column)), Trim(name))) return column;
    }
    return 0;
  };
  const int y_column = column_of(y_name);
  std::vector<int> x_columns;
  for (const std::string& name : x_names) x_columns.push_back(column_of(name));
  if (y_column == 0 || std::count(x_columns.begin(), x_columns.end(), 0) > 0) return refuse();
  const auto [first, last] = rows.value_or(std::pair{1, table->Rows});
  const std::optional<RegressionResult> result = RegressTable(*table, y_column, x_columns, first, last);
  if (!result) return;
  WriteInformation(DescribeRegression(*result, y_name, x_names, kMacroDigits));
  if (plot) ShowPlot(MakeCorrelationPlot(*result, y_name));
}

}  // namespace

void AddAnalysisWords() {
  AddMacroWord({"CurveFit", CurveFitCommand, MacroArgument::RestOfLine});
  AddMacroWord({"LinearRegression", LinearRegressionCommand});
  AddMacroWord({"UNCERTAINTY", UncertaintyCommand});
  AddMacroWord({"UncertaintyTable", UncertaintyTableCommand});
  AddMacroWord({"MinMaxTable", MinMaxTableCommand});
  AddMacroWord({"MinMax", MinMaxCommand});
}

}  // namespace zor
