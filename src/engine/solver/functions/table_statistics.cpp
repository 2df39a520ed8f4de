// TABLEVALUE, and the sum, average, spread and extremes of a column. These find their table by its name when
// they run.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "engine/core/arithmetic.h"
#include "engine/core/run_state.h"
#include "engine/core/string_table.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/platform/text.h"
#include "engine/solver/functions/functions.h"
#include "engine/solver/functions/lookup_access.h"
#include "engine/solver/functions/special_functions.h"
#include "engine/tables/lookup_source.h"

namespace zor {
namespace {

constexpr int kTableValueHelp = 124;
constexpr int kNoSuchName = -1;

// The minimum of no values; their maximum is its negative.
constexpr Real kMinimumOfNoCells = 1E999L;
constexpr Real kMinimumOfNoFileCells = 9E999L;

// The label is kept apart from the number so that an error can show what was asked for even when
// no column matches.
struct ColumnChoice {
  int Number = kNoSuchName;  // it need not exist
  std::string Label;         // the name or number as given
};

// A column of a parametric table is known by its variable, so the name is compared with the
// variables of the main module. Columns whose variable is not found are passed over, and 0 means
// no match.
int ColumnNamed(const TableRec& table, std::string_view name) {
  if (table.Kind != TableKind::Parametric) return FindColumn(table, name);
  for (int column = 1; column <= table.ColumnCount(); ++column) {
    const VariableRec* variable = MainModule().Variables.Find(table.Column(column).VariableIndex);
    if (variable && EqualsNoCase(variable->Name, name)) return column;
  }
  return 0;
}

// Nothing when the code leads to no text.
std::optional<ColumnChoice> ChooseColumn(const Evaluation& evaluation, const TableRec& table, int code) {
  // The code has three ranges. Up to kColumnNameOffset it is the column's number; above that it is
  // the offset plus a string's index, so kColumnNameOffset + 7 means string 7; above
  // kColumnVariableOffset it points to a variable whose value is the string's index. A number is
  // not checked here, which is left to the caller.
  if (code <= kColumnNameOffset) return ColumnChoice{code, std::to_string(code)};
  const int text = code > kColumnVariableOffset
                       ? RoundToInt(ValueOfNumbered(evaluation, code - kColumnVariableOffset).value_or(0))
                       : code - kColumnNameOffset;
  // A variable without a value counts as 0 and ends here too.
  if (text < 1 || text > StringTableSize()) return {};
  const int column = ColumnNamed(table, NameByIndex(text));
  // A name that matches no column still gives a choice, so the caller can report the name rather
  // than a bad indicator.
  return ColumnChoice{column > 0 ? column : kNoSuchName, ToUpper(NameByIndex(text))};
}

// The run whose results are not in this table yet, or 0.
int RunInProgress(const TableRec& table) {
  // With no table named for the run, the run counts for whichever table is asked about. A result
  // of 0 matches no row, since rows count from 1.
  const bool running = g_run.TableRunName.empty() || EqualsNoCase(g_run.TableRunName, table.TableName);
  return running ? g_run.TableRunNumber : 0;
}

// Collects the numbers of the rows asked for. Blank cells are left out, except that the row of the
// run in progress takes the variable's present value, which has not been written to the table yet.
std::vector<Real> ValuesOf(const TableRec& table, const TableColumnRec& column, int first, int last,
                           std::string_view function) {
  // The inner max keeps the upper bound at 1 for a table without rows, since clamp needs bounds in
  // order.
  first = std::clamp(first, 1, std::max(table.Rows, 1));
  last = std::min(last, table.Rows);
  // Rows given in reverse are swapped: with 10 rows, 7 to 3 becomes 3 to 7. In a table without
  // rows last ends as 0 and first as 1, so the loop does not run.
  if (last < first) first = std::max(std::exchange(last, std::min(first, table.Rows)), 1);

  const bool parametric = table.Kind == TableKind::Parametric;
  const VariableRec* variable = parametric ? MainModule().Variables.Find(column.VariableIndex) : nullptr;
  const int run = RunInProgress(table);
  std::vector<Real> values;
  bool unsolved = false;
  for (int row = first; row <= last; ++row) {
    if (!IsBlank(column.Cell(row).Value)) {
      values.push_back(column.Cell(row).Value);
    } else if (variable && row == run) {
      values.push_back(variable->Value);
    } else {
      // Only blanks after the current run count as unsolved; with no run, all blanks of a
      // parametric table do. The warning waits until after the loop so that it comes once, not per
      // cell.
      unsolved |= parametric && row > run;
    }
  }
  if (unsolved) AddWarning(MessageText(Msg::EmptyCell, function));
  return values;
}

Real Reduce(const std::vector<Real>& values, TableStatistic::Measure measure, bool of_file) {
  const Real count = values.size();
  const Real sum = std::accumulate(values.begin(), values.end(), Real{0});
  // Files and tables mark an extreme of no values with different numbers.
  const Real no_minimum = of_file ? kMinimumOfNoFileCells : kMinimumOfNoCells;
  switch (measure) {
    case TableStatistic::Sum:
      return sum;
    case TableStatistic::Average:
      return values.empty() ? 0 : sum / count;
    case TableStatistic::Minimum:
      return values.empty() ? no_minimum : *std::min_element(values.begin(), values.end());
    case TableStatistic::Maximum:
      return values.empty() ? -no_minimum : *std::max_element(values.begin(), values.end());
    case TableStatistic::StandardDeviation:
      break;
  }
  // One value has no spread, and the division by count - 1 needs at least two. A file quietly
  // gives 0, while a table gives a warning and the failed value.
  if (count < 2) {
    if (!of_file) AddWarning(MessageText(Msg::TooFewValuesForStdDev));
    return of_file ? 0 : kFailedValue;
  }
  const Real mean = sum / count;
  Real squares = 0;
  for (const Real value : values) squares += (value - mean) * (value - mean);
  // The sample form: 2, 4 and 6 have mean 4 and squares adding up to 8, so the result is the root
  // of 8 / 2, which is 2.
  return std::sqrt(squares / (count - 1));
}

// Null, and no error, when the name is not that of a lookup file.
const TableRec* FindLookupFile(std::string_view name) {
  const int code = FindLookupSource(name);
  if (FailedWith(Msg::LookupTableOrFileNotFound)) ClearError();
  // Only positive codes are taken as files. For others the caller goes on to look among the tables
  // by name.
  return code > 0 ? TableOfCode(code) : nullptr;
}

void RunProbability(Evaluation& evaluation) {
  // The first of the five is the statistic's code, which RunStatistic only peeked at.
  const std::span<const Real> arguments = evaluation.PopValues(5);
  if (!Failed()) evaluation.Push(NormalProbability(arguments[1], arguments[2], arguments[3], arguments[4]));
}

}  // namespace

void RunStatistic(Evaluation& evaluation) {
  if (evaluation.Depth() < 5) return void(Fail(Msg::SyntaxError));
  // The code lies deepest, below four arguments. It is read before they are popped because for a
  // probability they are plain numbers, not a table's name, a column and rows.
  if (evaluation.Peek(4) == static_cast<Real>(StatisticCode::Probability)) return RunProbability(evaluation);
  const int last = evaluation.PopInteger();
  const int first = evaluation.PopInteger();
  const int column_code = evaluation.PopInteger();
  const std::string& name = evaluation.PopText();
  const TableStatistic& statistic = StatisticOf(evaluation.PopCode<StatisticCode>());

  const TableRec* file = statistic.Kind == TableKind::Lookup ? FindLookupFile(name) : nullptr;
  // A file is preferred to a table of the same name. If the search for it failed with an error of
  // its own, the table is not looked for, so that error stands.
  const TableRec* table = file || Failed() ? file : RequireTable(statistic.Kind, name);
  if (!table) return;
  const std::string_view kind = file ? "Lookup file" : TableKindName(statistic.Kind);
  const std::optional<ColumnChoice> choice = ChooseColumn(evaluation, *table, column_code);
  if (!choice) return void(Fail(Msg::BadColumnIndicator, statistic.Name, kind));
  // A name that matched nothing arrives as kNoSuchName and is turned away here, before the column
  // is read.
  if (!table->HasColumn(choice->Number)) {
    if (file)
      return void(Fail(Msg::ColumnNotFoundIn, choice->Label, "external lookup table " + file->TableName));
    return void(Fail(Msg::ColumnOutsideTable, choice->Label, fmt::format(" {} {}", kind, table->TableName)));
  }
  const TableColumnRec& column = table->Column(choice->Number);
  // Cells of a string column are not quantities, so whatever the statistic, the answer is 0.
  if (column.IsString) return evaluation.Push(Real{0});
  evaluation.Push(
      Reduce(ValuesOf(*table, column, first, last, statistic.Name), statistic.Result, file != nullptr));
}

// The three entries come off in reverse: column, row, then the table's name. After that, one
// branch of the chain below runs, which either fails or pushes the cell.
void RunTableValue(Evaluation& evaluation) {
  if (evaluation.Depth() < 3) return void(Fail(Msg::SyntaxError));
  const int column_code = evaluation.PopInteger();
  const int row = evaluation.PopInteger();
  const TableRec* table = RequireTable(TableKind::Parametric, evaluation.PopText());
  if (!table) return;

  const std::optional<ColumnChoice> choice = ChooseColumn(evaluation, *table, column_code);
  if (!choice) {
    FailWithHelp(kTableValueHelp, Msg::BadColumnIndicator, "TableValue",
                 TableKindName(TableKind::Parametric));
  } else if (!table->HasColumn(choice->Number)) {
    FailWithHelp(kTableValueHelp, Msg::NoSuchParametricRow, choice->Number);
  } else if (row < 1 || row > table->Rows) {
    // The column and row are both checked before the cell is read in the next condition.
    FailWithHelp(kTableValueHelp, Msg::NoSuchParametricRow, row);
  } else if (const Real value = GetMyCell(*table, row, choice->Number); IsBlank(value)) {
    FailWithHelp(kTableValueHelp, Msg::TableValueCellEmpty);
  } else {
    evaluation.Push(value);
  }
}

}  // namespace zor
