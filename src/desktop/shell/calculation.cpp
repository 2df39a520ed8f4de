/*
 * Carries out the solve, check and clear commands, and the compile that other commands need before
 * they start. The commands hide stale windows, announce the start, reset the run flags, do the
 * work, announce the end and only then show results. Outcomes travel through shared state (g_run,
 * g_problem, g_directives and the pending error) more than through return values, so the order of
 * the steps matters.
 */
#include "desktop/shell/calculation.h"

#include <initializer_list>

#include "desktop/macros/calculator.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/trace.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/whole_numbers.h"
#include "engine/language/directives/directive_state.h"
#include "engine/language/driver.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/tables/new_lookup.h"
#include "engine/tables/table.h"
#include "engine/units/unit_check.h"

namespace zor {
namespace {

using Tag = ChildWindowTag;

void ReleaseDebugWindow() {
  if (TGForm* debug = FindChild(Tag::Debug)) debug->Release();
}

// A window chosen by directive goes before all else. Next comes the diagram the user was working
// in, then the Solution window, and Arrays alone if there is no Solution.
void ShowResults(TGForm* was_active) {
  if (g_directives.Windows.ShowWindowChoice != Tag::None) return CheckShowWindow(nullptr);
  const bool diagram =
      was_active && (was_active->Tag() == Tag::Diagram || was_active->Tag() == Tag::ChildDiagram);
  if (diagram && was_active->HasContent()) {
    was_active->BringToFront();
  } else if (HasWindow(Tag::Solution)) {
    // The Equations window has just come to the front, and may well fill the workspace.
    if (TheHost().IsWindowShown(Tag::Arrays)) ShowChild(Tag::Arrays);
    if (HasWindow(Tag::Integral)) ShowChild(Tag::Integral);
    // Shown last, so that it ends up in front of Arrays and Integral.
    ShowChild(Tag::Solution);
  } else if (HasWindow(Tag::Arrays)) {
    ShowChild(Tag::Arrays);
  }
}

void ShowTrace() {
  if (g_trace.TracedVariables.empty()) return;
  MakeTraceTable();
  // Emptied after the table is made from it, so that the next solve does not show the same trace
  // again.
  g_trace = {};
  ShowChild(Tag::Lookup);
}

// A name that ends in "$" stands for the text of that string variable, if there is one.
std::string ChosenTabName() {
  std::string name = g_directives.Windows.ShowWindowTabName;
  // `number` stays 0 for a name without "$" or without such a variable, and the name is then used
  // as written. If A$ holds 'Plot 2', the result is Plot 2 without the quotes.
  if (const int number = name.ends_with('$') ? FindVariable(MainModule(), name) : 0) {
    name = NameByValue(MainModule().Variables[number].Value);
  }
  return RemoveAll(name, '\'');
}

// Variables may have been respelt or lost since the columns were made. The units below a name stay.
void RelabelParametricColumns() {
  TableRec* table = CurrentTable(TableKind::Parametric);
  if (!table) return;
  for (TableColumnRec& column : table->Columns) {
    if (column.VariableIndex >= 1 && column.VariableIndex <= MainModule().VariableCount()) {
      // Only the length of the old name is replaced. If P is now spelt p, one character changes
      // and the units after it stay.
      column.Header.replace(0, ColumnHeaderName(column).size(),
                            MainModule().Variables[column.VariableIndex].Name);
    } else {
      // The index no longer points at a variable, so the column is marked and a sound is played
      // instead of reading outside the list.
      column.Header = "??";
      PlaySignal(Signal::UnexpectedSound);
    }
  }
  NotifyTablesChanged(TableKind::Parametric, TableChange::Layout);
}

// Drops the solution and compiles the text afresh. Only the equations with a single unknown are solved, on
// the way.
void Recompile(std::initializer_list<Tag> stale_windows, const CompileOptions& options) {
  ReleaseDebugWindow();
  for (const Tag tag : stale_windows) HideChild(tag);
  NotifyWindows(ProblemEvent::CheckStarting);
  g_run.LoopCounter = 0;
  g_run.StopRequested = false;
  ClearError();
  ResetSolution(ResetMode::DisposeRoutines);
  {
    // The block ends the busy state before the columns are relabelled and the windows hear of the
    // compile, so their handlers do not find a calculation still running.
    const ScopedValue busy(g_run.Calculating, true);
    CompileEquations(options);
  }
  RelabelParametricColumns();
  NotifyWindows(ProblemEvent::Compiled);
}

}  // namespace

void Solve1Click() {
  ReleaseDebugWindow();
  // The active window and the state of Lookup must be read before the loop below hides windows,
  // since both are needed again after the solve.
  TGForm* const active = ActiveChild();
  const bool from_report = active && active->Tag() == Tag::Report;
  const bool lookup_shown = TheHost().IsWindowShown(Tag::Lookup);
  for (const Tag tag :
       {Tag::FormattedEquations, Tag::Solution, Tag::Residuals, Tag::Lookup, Tag::Arrays, Tag::Integral})
    HideChild(tag);
  if (from_report) active->Hide();
  NotifyWindows(ProblemEvent::CalculationStarting);

  MacroMemoAdd("Solve");
  g_run.LoopCounter = 0;
  SolveEquations();
  // Whatever window shows the results, a diagram's outputs among them, shows the units that the check sets.
  CheckUnitsAfterCalculation();

  NotifyWindows(ProblemEvent::CalculationEnded);
  // Lookup comes back only if it was shown before and still exists after the solve.
  if (lookup_shown && HasWindow(Tag::Lookup)) FindChild(Tag::Lookup)->Show();
  if (g_problem.SolutionValid) ShowResults(active);
  // Not tied to a valid solution, so the trace of a failed solve is shown as well.
  ShowTrace();
  if (from_report) active->BringToFront();
  // Comes last, so that the hide directives win over whatever the steps above have shown.
  CheckHideWindow();
}

void CheckFormat1Click() {
  Recompile({Tag::FormattedEquations}, {.CheckMode = true, .ShowStatistics = true});
}

void ClearResults() {
  Recompile({Tag::Solution, Tag::Residuals}, {.CheckMode = true, .SetUpIntegralTable = true});
}

// Returns at once when the equations are already compiled, and `keep` is then not used. Otherwise
// the result is that of CheckEquations alone; restoring and the unit check do not alter it.
bool CheckBeforeCommand(bool solve_direct, const std::optional<StoredSolution>& keep) {
  g_run.StopRequested = false;
  ClearError();
  if (g_problem.EquationsCompiled) return true;
  bool compiled = false;
  {
    const ScopedValue busy(g_run.Calculating, true);
    compiled = CheckEquations(solve_direct);
  }
  if (keep) {
    // Put back after the compile, whether or not it succeeded. The units are checked again because
    // the restored solution has replaced what the compile left.
    keep->Restore();
    CheckUnitsAfterCompile();
  }
  NotifyWindows(ProblemEvent::Compiled);
  return compiled;
}

// Judges the error still pending from CheckBeforeCommand, so it must be called before ClearError.
// That function also resets StopRequested at its start, so a set flag here means that a stop was
// asked for since then, and such a cancel does not count as awaiting inputs.
bool CheckAwaitsInputs() {
  return (FailedWith(Msg::Cancelled) && !g_run.StopRequested) || FailedOnUndeterminedNumber();
}

void CheckShowWindow(TGForm* default_window) {
  const WindowChoices& choices = g_directives.Windows;
  if (!choices.ShowNoWindow && choices.ShowWindowChoice == Tag::Calculator) return ShowCalculatorIfOpen();
  // With ShowNoWindow set, the directive's window is ignored and the caller's default is used,
  // even if it has no content. A null default then shows nothing.
  TGForm* window = choices.ShowNoWindow ? default_window : FindChild(choices.ShowWindowChoice);
  if (!window || (!choices.ShowNoWindow && !window->HasContent())) return;
  const bool tab_chosen = !choices.ShowNoWindow && !choices.ShowWindowTabName.empty() &&
                          SelectTabByName(*window, ChosenTabName());
  // The diagram's "tabs" are its child windows, which come to the front themselves.
  if (tab_chosen && window->Tag() == Tag::Diagram) return;
  window->BringToFront();
}

void CheckHideWindow() {
  for (const Tag tag : g_directives.Windows.HideWindowFlags) HideChild(tag);
}

// Tries the full caption, then for a plot window the tab number, then the beginning of a caption.
// An index equal to the number of captions means "not found" throughout.
bool SelectTabByName(TGForm& window, std::string_view name) {
  const QStringList captions = window.TabCaptions();
  const QString wanted = ToQString(name);
  const auto first = [&](auto matches) {
    return static_cast<int>(std::find_if(captions.begin(), captions.end(), matches) - captions.begin());
  };
  int tab = first([&](const QString& caption) { return caption.compare(wanted, Qt::CaseInsensitive) == 0; });
  if (const int number = ParsePlainInteger(name).value_or(0); window.Tag() == Tag::Plot && number >= 1) {
    // With five plots, "3" matches no caption, so tab is 5 and min(5, 2) selects the third. A
    // caption that is exactly "3" wins only if it stands at or before that place. With two plots
    // the result is 2, still "not found", and the search by beginning follows.
    tab = std::min(tab, number - 1);
  }
  // A child diagram window is named in full; a tab may be named by its beginning.
  if (tab >= captions.size() && window.Tag() != Tag::Diagram) {
    tab = first([&](const QString& caption) { return caption.startsWith(wanted, Qt::CaseInsensitive); });
  }
  if (tab >= captions.size()) return false;
  window.SelectTab(tab);
  return true;
}

}  // namespace zor
