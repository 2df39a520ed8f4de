/*
 * Reads the text of macro lines into checked records, or fails with the error pending. The Min/Max
 * and regression readers split their text into name=value items that may come in any order, while
 * the table-run and curve-fit readers pull tokens one after another from an Arguments object and
 * test Failed() between steps. No reader changes a table or a global setting: results are built in
 * locals and handed over once the whole line has been accepted, so a refused line leaves the
 * caller's state as it was.
 */
#include "desktop/shell/analysis_lines.h"

#include <algorithm>

#include "desktop/macros/macro_arguments.h"
#include "desktop/macros/macro_words.h"
#include "engine/core/number_parse.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"
#include "engine/plot/plot_commit.h"

namespace zor {
namespace {

// Gives nullopt both for a missing value and for text that is not a whole number, so callers need
// one test.
std::optional<int> Whole(const std::optional<std::string>& value) {
  return value ? ParsePlainInteger(*value) : std::nullopt;
}

}  // namespace

// Works on a copy, `read`, and moves it into `settings` at the end, so a false return leaves
// `settings` untouched even when the bad item comes last.
bool ReadMinMaxItems(std::string_view line, std::string_view items, MinMaxSettingsRec& settings) {
  const auto refuse = [&] { return FailUnrecognized(line); };
  const auto variable = [](std::string_view name) { return FindVariable(MainModule(), Trim(name)); };
  MinMaxSettingsRec read = settings;
  // These three do not carry over from the earlier settings. StopOnError has no "off" form, so
  // leaving it out must mean off, and each line has to name its own objective and variables.
  read.StopIfErrorOccurs = false;
  read.ObjectiveVariable = 0;
  read.IndependentVariables.clear();
  for (const MacroItem& item : SplitMacroItems(items)) {
    const std::string& name = item.Name;
    if (EqualsNoCase(name, "StopOnError") && !item.Value) {
      read.StopIfErrorOccurs = true;
      continue;
    }
    if (!item.Value) return refuse();
    std::optional<int> number;
    // The item that comes later wins: "Maximize=P Minimize=Q" ends as a search for the minimum of
    // Q.
    if (EqualsNoCase(name, "Maximize") || EqualsNoCase(name, "Minimize")) {
      read.Maximize = EqualsNoCase(name, "Maximize");
      read.ObjectiveVariable = variable(*item.Value);
      if (read.ObjectiveVariable == 0) return refuse();
    } else if (EqualsNoCase(name, "Vary")) {
      // Names are appended, so "Vary=R Vary=S" gives the same list as "Vary=R,S". One unknown name
      // refuses the whole line.
      for (const std::string_view part : Split(*item.Value, ',')) {
        if (const int independent = variable(part)) {
          read.IndependentVariables.push_back(independent);
        } else {
          return refuse();
        }
      }
    } else if (EqualsNoCase(name, "Tol")) {
      const std::optional<Real> tolerance = TextToNumber(*item.Value);
      // Both bounds are exclusive: 1E-4 passes, 0 and 1 do not. Written as a negated range, the
      // test refuses a NaN too.
      if (!tolerance || !(*tolerance > 0 && *tolerance < 1)) return refuse();
      read.Tolerance = *tolerance;
    } else if ((number = Whole(item.Value)) && EqualsNoCase(name, "Method") && *number >= 1 && *number <= 3) {
      // The condition above sets `number` before it looks at the name, and the branches below rely
      // on that. With the name tested first, "Calls=400" would reach its own branch with `number`
      // still empty. A value out of range, such as Method=4, matches no branch and ends in the
      // refusal.
      read.Method = *number;
    } else if (number && EqualsNoCase(name, "Calls") && *number >= 1) {
      read.MaxFunctionCalls = *number;
    } else if (number && EqualsNoCase(name, "Individuals") && *number >= 2) {
      read.Individuals = *number;
    } else if (number && EqualsNoCase(name, "Generations") && *number >= 1) {
      read.Generations = *number;
    } else if (number && EqualsNoCase(name, "Mutation") && *number >= 1 && *number <= 8) {
      read.MutationRate = *number;
    } else {
      return refuse();
    }
  }
  if (read.ObjectiveVariable == 0 || read.IndependentVariables.empty()) return refuse();
  settings = std::move(read);
  return true;
}

// Takes the table name, then an optional Rows, and leaves the remaining items unread in Rest for
// the command's own reader. Rest is a view, so the characters behind it must outlive the result.
std::optional<TableRunLine> ReadTableRunLine(std::string_view word, std::string_view text) {
  Arguments arguments(word, text);
  TableRec* table = arguments.Table(TableKind::Parametric);
  if (!table) return std::nullopt;
  TableRunLine line{.Table = table, .FirstRun = table->FirstRun, .LastRun = table->LastRun};
  if (arguments.TakeKey("Rows")) {
    line.FirstRun = arguments.Count();
    arguments.Expect("..");
    line.LastRun = arguments.Count();
    // Holds 1 <= first <= last <= rows: on a table of 4 rows, 2..4 passes while 3..2 and 2..5 are
    // refused. The range is not judged after a failed read, since its numbers would mean nothing.
    if (!Failed() && (line.FirstRun < 1 || line.FirstRun > line.LastRun || line.LastRun > table->Rows))
      arguments.Refuse();
  }
  if (Failed()) return std::nullopt;
  line.Rest = arguments.Rest();
  return line;
}

// The leading items have a fixed order: Plot, Curve, Fit, then the order or the quoted equation
// that the kind calls for. Only the items after these may be mixed freely.
std::optional<CurveFitLine> ReadCurveFitLine(std::string_view text) {
  Arguments arguments("CurveFit", text);
  const auto refuse = [&]() -> std::optional<CurveFitLine> {
    arguments.Refuse();
    return std::nullopt;
  };
  // Starts from a copy of the last choices, so what the line does not mention, such as the
  // polynomial order in an exponential fit, stays as it was.
  CurveFitLine line{.Info = g_curve_fit};
  CurveFitInfoRec& info = line.Info;
  if (arguments.TakeKey("Plot")) line.Plot = arguments.Count();
  if (arguments.TakeKey("Curve")) line.Curve = arguments.Count();
  if (Failed() || !arguments.TakeKey("Fit")) return refuse();
  const std::string_view kind = arguments.Item();
  constexpr std::string_view kWords[] = {"Poly", "Exp", "Power", "Log", "User"};
  const auto found =
      std::ranges::find_if(kWords, [&](std::string_view word) { return EqualsNoCase(kind, word); });
  if (Failed() || found == std::end(kWords)) return refuse();
  // The position in kWords plus one is the FitKind: "Poly" at 0 gives 1, "Log" at 3 gives 4. The
  // words must therefore stay in the order of the enum.
  info.Kind = static_cast<FitKind>(found - std::begin(kWords) + 1);
  if (info.Kind == FitKind::Polynomial) {
    if (!arguments.TakeKey("Order")) return refuse();
    info.PolyOrder = arguments.Count();
    if (!Failed() && (info.PolyOrder < 1 || info.PolyOrder > 8)) arguments.Refuse();
  }
  if (info.Kind == FitKind::UserEquation) info.UserEquation = std::string(arguments.Quoted());
  if (Failed()) return std::nullopt;
  // Cleared first, so that a line without Show or Copy does neither, whatever the copied settings
  // held.
  info.ShowOnPlot = info.CopyToClip = false;
  for (const MacroItem& item : SplitMacroItems(arguments.Rest())) {
    if (!item.Value && EqualsNoCase(item.Name, "Show")) {
      info.ShowOnPlot = true;
    } else if (!item.Value && EqualsNoCase(item.Name, "Copy")) {
      info.CopyToClip = true;
    } else if (const std::optional<Real> guess = item.Value ? TextToNumber(*item.Value) : std::nullopt;
               guess && info.Kind == FitKind::UserEquation) {
      // Starting values belong to a user equation only: "b1=500" after Fit=Exp falls through to
      // the refusal, as does a value that is not a number.
      line.Guesses.push_back({item.Name, *guess});
    } else {
      return refuse();
    }
  }
  return line;
}

// The names are only collected in the loop and looked up after it, because Table may follow Y and
// X in the line.
std::optional<RegressionLine> ReadRegressionLine(std::string_view text) {
  const auto refuse = [&]() -> std::optional<RegressionLine> {
    FailUnrecognized("LinearRegression " + std::string(text));
    return std::nullopt;
  };
  RegressionLine line;
  std::optional<TableChoice> choice;
  std::optional<std::pair<int, int>> rows;
  for (const MacroItem& item : SplitMacroItems(text)) {
    if (!item.Value && EqualsNoCase(item.Name, "Plot")) {
      line.Plot = true;
    } else if (item.Value && EqualsNoCase(item.Name, "Table")) {
      choice = ReadTableChoice(*item.Value);
    } else if (item.Value && EqualsNoCase(item.Name, "Y")) {
      line.YName = Trim(*item.Value);
    } else if (item.Value && EqualsNoCase(item.Name, "X")) {
      // Unlike Vary in a Min/Max line, a second X replaces the first list.
      line.XNames.clear();
      for (const std::string_view name : Split(*item.Value, ',')) line.XNames.emplace_back(Trim(name));
    } else if (item.Value && EqualsNoCase(item.Name, "Rows") && (rows = ParsePlainRange(*item.Value))) {
      // The condition has already stored the range. Text that is not a range makes it false and so
      // leads to the refusal.
      continue;
    } else {
      return refuse();
    }
  }
  line.Table = choice ? ChosenTable(*choice) : nullptr;
  if (!line.Table || line.YName.empty() || line.XNames.empty()) return refuse();
  line.YColumn = FindColumn(*line.Table, line.YName);
  for (const std::string& name : line.XNames) line.XColumns.push_back(FindColumn(*line.Table, name));
  // Column 0 means that the name was not found, so "X=x1,zz" is refused if only x1 is a column.
  if (line.YColumn == 0 || std::ranges::count(line.XColumns, 0) > 0) return refuse();
  std::tie(line.FirstRow, line.LastRow) = rows.value_or(std::pair{1, line.Table->Rows});
  return line;
}

}  // namespace zor
