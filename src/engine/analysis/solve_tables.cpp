/*
 * Settles which runs of a table are to be solved, and then solves the chosen tables one after
 * another. ChooseRuns writes the range into the table, where SolveTables and DoSolveTable read it.
 * If a variable gives an end of the range, the equations are compiled and those common to all runs
 * are solved first to find its value.
 */
#include "engine/analysis/solve_tables.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/analysis/table_run.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/language/driver.h"
#include "engine/platform/scoped_value.h"
#include "engine/solver/single_equations.h"

namespace zor {
namespace {

// As for a run, since the equations may not compile without one.
bool FindRunVariableValues(const TableRec& table) {
  const ScopedValue calculating(g_run.Calculating, true);
  const ScopedValue run(g_run.TableRunNumber, std::clamp(table.FirstRun, 1, table.Rows));
  g_problem.SolutionValid = false;
  if (!CompileEquations({.CheckMode = true})) return false;
  SolveEquationsCommonToAllRuns();
  ClearError();  // the solve will meet it again
  return true;
}

std::optional<int> RunOfVariable(const VariableRec& variable, int lowest, int highest, int fallback) {
  // Rounds to the nearest run, so 2.6 means run 3. The range is checked before the conversion to
  // int, which could not hold every Real.
  const Real run = std::nearbyint(variable.Value);
  if (run >= lowest && run <= highest) return static_cast<int>(run);
  const std::string question = MessageText(Msg::UseDefaultValueQuestion, variable.Name, lowest, highest,
                                           FormatNumber({NumberStyle::Fixed, 0}, run));
  // With warnings turned off the fallback is taken without a question.
  if (g_settings.Options.ShowWarnings && ShowMessageBox(question, MessageKind::WarningYesNo) == Answer::No)
    return {};
  return fallback;
}

}  // namespace

bool ChooseRuns(TableRec& table, RunLimit first, RunLimit last) {
  const VariableRec* first_variable = MainModule().Variables.Find(first.Variable);
  const VariableRec* last_variable = MainModule().Variables.Find(last.Variable);
  if ((first_variable || last_variable) && !FindRunVariableValues(table)) return false;

  // In a table of 10 runs, a first run of 12 becomes 1 but a last run of 12 becomes 10. A last run
  // of 2 after a first run of 5 becomes 5.
  std::optional<int> first_run = first.Number >= 1 && first.Number <= table.Rows ? first.Number : 1;
  if (first_variable) first_run = RunOfVariable(*first_variable, 1, table.Rows, 1);
  if (!first_run) return false;
  std::optional<int> last_run = std::clamp(last.Number, *first_run, table.Rows);
  if (last_variable) last_run = RunOfVariable(*last_variable, *first_run, table.Rows, table.Rows);
  if (!last_run) return false;

  // Written only when both ends are settled, so a refusal leaves the table's range as it was.
  table.FirstRun = *first_run;
  table.LastRun = *last_run;
  table.FirstRunVariable = first.Variable;
  table.LastRunVariable = last.Variable;
  return true;
}

bool SolveTables(const std::vector<int>& table_numbers) {
  const int count = static_cast<int>(table_numbers.size());
  MarkDocumentChanged();
  // Stops at the first table that fails; those after it are neither selected nor solved.
  const bool solved = std::all_of(table_numbers.begin(), table_numbers.end(), [count](int number) {
    // DoSolveTable takes the current Parametric table, so each must be selected before the call.
    SelectTable(TableKind::Parametric, number);
    const TableRec& table = *CurrentTable(TableKind::Parametric);
    MacroMemoAdd(fmt::format("SolveTable '{}' Rows={}..{}", table.TableName, table.FirstRun, table.LastRun));
    return DoSolveTable({.TablesChosen = count});
  });
  if (count > 1) PlaySignal(Signal::CompletedSound);
  return solved;
}

}  // namespace zor
