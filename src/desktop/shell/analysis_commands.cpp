/*
 * Runs the min/max, uncertainty, curve fit and regression commands, from the menu or from a
 * macro's line. The min/max and uncertainty commands put the result windows away, compile or solve
 * while ScopedValue holds their mode flags in g_run, and then choose the window to show. For a
 * single min/max run the dialog opens from within the solve, through the SearchWithDialog hook;
 * the table commands compile first and open theirs before the runs. Accepted dialogs add a macro
 * line, while replays take stored or given settings and do not ask.
 */
#include "desktop/shell/analysis_commands.h"

#include <fmt/format.h>
#include "desktop/analysis/curve_fit_dialog.h"
#include "desktop/analysis/min_max_dialog.h"
#include "desktop/analysis/regression_dialog.h"
#include "desktop/analysis/uncertainty_dialog.h"
#include "desktop/macros/macro_words.h"
#include "desktop/plot/plot_form.h"
#include "desktop/shell/calculation.h"
#include "desktop/tables/table_solve.h"
#include "desktop/toolkit/workspace.h"
#include "engine/analysis/min_max/min_max.h"
#include "engine/analysis/min_max_settings.h"
#include "engine/analysis/table_run.h"
#include "engine/analysis/uncertainty.h"
#include "engine/analysis/uncertainty_settings.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/equations/problem.h"
#include "engine/language/attachments.h"
#include "engine/language/directives/directive_state.h"
#include "engine/language/driver.h"
#include "engine/platform/scoped_value.h"
#include "engine/plot/plot_list.h"
#include "engine/results/listing.h"
#include "engine/solver/limits.h"
#include "engine/tables/cells.h"
#include "engine/tables/table.h"
#include "engine/units/unit_check.h"

namespace zor {
namespace {

using Tag = ChildWindowTag;

// Whether the search of this command shows its dialog: a macro's line has made the choice already.
bool g_ask_for_choice = true;

void PutResultWindowsAway() {
  if (TGForm* debug = FindChild(Tag::Debug)) debug->Release();
  for (const Tag tag : {Tag::FormattedEquations, Tag::Solution, Tag::Residuals, Tag::Arrays, Tag::Integral})
    HideChild(tag);
}

// A macro's line or a diagram button that skips confirmations runs with the choice already made.
bool AsksForChoice() { return g_ask_for_choice && !g_run.SkipConfirmations; }

// The uncertainty choice of the document, which a skipped dialog takes; with none yet the dialog asks.
bool HasUncertaintyChoice() { return !g_uncertainty.Calculated.empty() && !g_uncertainty.Measured.empty(); }

// The degrees of freedom are checked before the dialog, so that it does not open in vain; the
// choice and the guess limits are checked after it, since they depend on what was chosen. Replays,
// distributable programs and animations go straight to the stored settings. False means that no
// result was found or the search did not take place.
bool SearchWithDialog(int degrees_of_freedom) {
  if (!AsksForChoice() || g_mode.DistributableMode || g_run.Animating)
    return FindMinMaxAsStored(degrees_of_freedom);
  if (!CheckDegreesOfFreedom(degrees_of_freedom)) return false;
  TMinMaxDlg dialog(/*table_mode=*/false, degrees_of_freedom);
  if (!dialog.ShowModal()) return false;
  MacroMemoAdd("MinMax " + MinMaxMacroItems());
  if (!CheckMinMaxChoice(degrees_of_freedom) || !CheckAllGuessLimits()) return false;
  return FindMinMax();
}

// The unknowns that the first run of the table sets, which are then no longer free to vary.
int TableInputCount(const TableRec& table) {
  int inputs = 0;
  // Brings the first run into the table: 0 becomes 1, and 12 in a table of 10 rows becomes 10.
  // Without rows the upper bound is still 1, as std::clamp needs a range that is not reversed; the
  // test of Rows below then keeps Cell from being called.
  const int run = std::clamp(table.FirstRun, 1, std::max(table.Rows, 1));
  for (const TableColumnRec& column : table.Columns) {
    const VariableRec* variable = MainModule().Variables.Find(column.VariableIndex);
    if (variable && variable->IsUnknown() && table.Rows > 0 && column.Cell(run).Entered &&
        !IsBlank(column.Cell(run).Value))
      ++inputs;
  }
  return inputs;
}

void RunMinMax() {
  g_run.TableRunName.clear();
  g_run.Animating = false;
  g_run.LoopCounter = 0;
  // Taken before the result windows go away, since hiding them can change which window is active.
  TGForm* const active = ActiveChild();
  PutResultWindowsAway();
  NotifyWindows(ProblemEvent::CalculationStarting);
  {
    // The other calculation commands do not clear the mode, so it lasts only as long as this one.
    const ScopedValue search(g_run.MinMaxMode, true);
    SolveEquations();
  }
  CheckUnitsAfterCalculation();
  NotifyWindows(ProblemEvent::CalculationEnded);
  // Comes after CalculationEnded, so that the windows hear of the end of a failed search too.
  if (!g_problem.SolutionValid) return;
  CheckHideWindow();
  // A window chosen by a directive goes first, then a diagram that was active at the start, and
  // only then the Solution window.
  if (g_directives.Windows.ShowWindowChoice != Tag::None) return CheckShowWindow(nullptr);
  if (active && active->Tag() == Tag::Diagram && active->HasContent()) return active->BringToFront();
  // A Solution window with nothing to list would only hide the Equations window.
  if ((g_min_max.ShowSolutionAfterwards || !AsksForChoice()) && VarinSolution()) ShowChild(Tag::Solution);
}

void RunMinMaxTable() {
  if (!CurrentTable(TableKind::Parametric))
    return void(ShowMessageBox(MessageText(Msg::TableRequired, "Parametric")));
  TGForm* const active = ActiveChild();
  g_run.LoopCounter = 0;
  g_run.Animating = false;
  PutResultWindowsAway();
  ClearError();

  bool compiled = false;
  {
    const ScopedValue search(g_run.MinMaxMode, true);
    const ScopedValue busy(g_run.Calculating, true);
    compiled = CompileEquations({.CheckMode = true});
  }
  // Sent after the scope above, so that the windows are told when Calculating and MinMaxMode have
  // their old values again.
  NotifyWindows(ProblemEvent::Compiled);
  if (!compiled) return;

  ModuleRec& main = MainModule();
  // With 5 unknowns, 3 equations and one unknown entered in the table, 5 - 3 - 1 = 1 is left to
  // vary.
  const int degrees_of_freedom =
      main.UnknownCount - main.EquationCount - TableInputCount(*CurrentTable(TableKind::Parametric));
  // Stored choices are checked as the dialog's would be: with nothing left to vary, no run could search.
  if (!CheckDegreesOfFreedom(degrees_of_freedom)) {
    ShowPendingError();
  } else if (!AsksForChoice()) {
    CalculateTables([] {
      TableOptimizer optimizer;
      return DoSolveTable({.Optimizer = &optimizer});
    });
  } else {
    TMinMaxDlg dialog(/*table_mode=*/true, degrees_of_freedom);
    if (dialog.ShowModal()) {
      // Looked up after the dialog has closed, so that the macro line names the table and rows as
      // they are then.
      const TableRec& table = *CurrentTable(TableKind::Parametric);
      // A LastRun below 1 stands for the end of the table: 10 rows with FirstRun 2 and LastRun 0
      // give Rows=2..10.
      MacroMemoAdd(fmt::format("MinMaxTable '{}' Rows={}..{} {}", table.TableName, table.FirstRun,
                               table.LastRun < 1 ? table.Rows : table.LastRun, MinMaxMacroItems()));
      CalculateTables([] {
        TableOptimizer optimizer;
        // The table's own choice to stop at an error is replaced for this calculation only and
        // comes back at the end of the scope.
        const ScopedValue stop(g_tables.StopIfErrorOccurs, g_min_max.StopIfErrorOccurs);
        return DoSolveTable({.Optimizer = &optimizer});
      });
    }
  }
  // Solve Table's option to show unit warnings is its own.
  ShowUnitWarnings();
  CheckHideWindow();
  CheckShowWindow(active);
}

// Clears the positions that an earlier propagation left; the commands and the replay call it
// before they compile.
void ForgetUncertaintyPositions() {
  for (VariableRec& variable : MainModule().Variables) variable.UncertaintyIndex = 0;
}

}  // namespace

void UncertaintyPropagation1Click() {
  if (TGForm* debug = FindChild(Tag::Debug)) debug->Release();
  g_run.LoopCounter = 0;
  g_run.Animating = false;
  g_run.UncertaintyRun = g_run.UncertaintyTableRun = g_run.UncertaintyReferenced = false;
  PutResultWindowsAway();
  NotifyWindows(ProblemEvent::CalculationStarting);
  bool accepted = false;
  {
    // Whatever happens, the next Solve must solve: it is no part of a propagation.
    const ScopedValue uncertainty(g_run.UncertaintyMode, true);
    const ScopedValue in_table(g_run.UncertaintyTableMode, false);
    ForgetUncertaintyPositions();
    const bool compiled = CompileEquations({});
    NotifyWindows(ProblemEvent::Compiled);
    const ModuleRec& main = MainModule();
    // A propagation needs as many equations as unknowns. Otherwise accepted stays false, and
    // neither the unit check nor the Solution window follows.
    if (compiled && !Failed() && main.UnknownCount == main.EquationCount) {
      if (g_run.SkipConfirmations && HasUncertaintyChoice()) {
        accepted = SolveWithUncertainty();
      } else {
        TUncert dialog(/*table_mode=*/false);
        accepted = dialog.ShowModal();
        if (accepted) MacroMemoAdd("UNCERTAINTY " + UncertaintyMacroList());
      }
    }
  }
  if (accepted) CheckUnitsAfterCalculation();
  // Sent whether or not the propagation ran, to match the CalculationStarting sent above.
  NotifyWindows(ProblemEvent::CalculationEnded);
  CheckHideWindow();
  if (g_directives.Windows.ShowWindowChoice != Tag::None) return CheckShowWindow(nullptr);
  if (accepted && g_problem.SolutionValid) ShowChild(Tag::Solution);
}

void UncertaintyPropagationTable1Click() {
  TableRec* table = CurrentTable(TableKind::Parametric);
  if (!table) return void(ShowMessageBox(MessageText(Msg::TableRequired, "Parametric")));
  TGForm* const active = ActiveChild();
  g_run.LoopCounter = 0;
  g_run.Animating = false;
  g_run.UncertaintyRun = g_run.UncertaintyTableRun = g_run.UncertaintyReferenced = false;
  PutResultWindowsAway();
  ClearError();
  bool solved = false;
  {
    const ScopedValue uncertainty(g_run.UncertaintyMode, true);
    const ScopedValue in_table(g_run.UncertaintyTableMode, true);
    ForgetUncertaintyPositions();
    bool compiled = false;
    {
      const ScopedValue busy(g_run.Calculating, true);
      compiled = CompileEquations({.CheckMode = true});
    }
    NotifyWindows(ProblemEvent::Compiled);
    if (compiled && !Failed()) {
      // Waits for a good compile, so that a failed one leaves the table's earlier uncertainties in
      // place.
      DisposeUncertainty(*table);
      if (g_run.SkipConfirmations && HasUncertaintyChoice()) {
        solved = CalculateTables([] { return DoSolveTable({.Uncertainty = true}); });
        g_run.UncertaintyTableRun = solved;
      } else if (TUncert dialog(/*table_mode=*/true); dialog.ShowModal()) {
        MacroMemoAdd(fmt::format("UncertaintyTable '{}' Rows={}..{} {}", table->TableName, table->FirstRun,
                                 table->LastRun < 1 ? table->Rows : table->LastRun, UncertaintyMacroList()));
        solved = CalculateTables([] { return DoSolveTable({.Uncertainty = true}); });
        g_run.UncertaintyTableRun = solved;
      }
    }
  }
  // Sent after a failure or a cancelled dialog too, since the old uncertainties may already be
  // gone from the table.
  NotifyTablesChanged(TableKind::Parametric, TableChange::Layout);
  CheckHideWindow();
  CheckShowWindow(active);
}

// Carries out a macro's line without a dialog: on the equations alone when table is null,
// otherwise on the runs of the table. The settings are read from list; line serves only for the
// message when they cannot be read.
bool ReplayUncertainty(std::string_view line, std::string_view list, TableRec* table) {
  const ScopedValue uncertainty(g_run.UncertaintyMode, true);
  const ScopedValue in_table(g_run.UncertaintyTableMode, table != nullptr);
  g_run.UncertaintyRun = g_run.UncertaintyTableRun = g_run.UncertaintyReferenced = false;
  ForgetUncertaintyPositions();
  PutResultWindowsAway();
  ClearError();
  {
    const ScopedValue busy(g_run.Calculating, true);
    if (!CompileEquations({.CheckMode = table != nullptr}) || Failed()) return false;
  }
  NotifyWindows(ProblemEvent::Compiled);
  std::optional<UncertaintySettingsRec> settings = ReadUncertaintyList(list);
  if (!settings) return FailUnrecognized(line);
  // Tested on the local settings, so that a refused line leaves the document's own choice in
  // g_uncertainty unchanged.
  if (const std::string refusal =
          UncertaintyCountsRefusal(settings->Calculated.size(), settings->Measured.size());
      !refusal.empty())
    return FailWithText(refusal);
  g_uncertainty = std::move(*settings);
  if (!table) {
    const ModuleRec& main = MainModule();
    // Tested only without a table, whose entered cells can set unknowns that the equations leave
    // open.
    if (main.UnknownCount != main.EquationCount) return FailWithText("The equations are not square.");
    if (!SolveWithUncertainty()) return Fail(Msg::Cancelled);
    ShowChild(Tag::Solution);
    return true;
  }
  DisposeUncertainty(*table);
  const bool solved = CalculateTables([] { return DoSolveTable({.Uncertainty = true}); });
  g_run.UncertaintyTableRun = solved;
  return solved || Fail(Msg::Cancelled);
}

void CurveFit1Click() {
  if (PlotCount() == 0) return;
  TCurveFitDlg dialog;
  if (!dialog.ShowModal()) return;
  if (dialog.AddedCurve() != 0) ShowPlot(dialog.PlotNumber());
}

void LinearRegression1Click() {
  TLinearRegressionDlg dialog;
  dialog.ShowModal();
  // The result of ShowModal is not used: the macro line and the plot number tell what the dialog
  // has done, however it was closed.
  if (!dialog.MacroLine().empty()) MacroMemoAdd(dialog.MacroLine());
  if (dialog.MadePlot() != 0) ShowPlot(dialog.MadePlot());
}

void MinMax1Click() { RunMinMax(); }

void MinMaxTable1Click() { RunMinMaxTable(); }

void ReplayMinMax(bool table) {
  // Restored on each way out, so that the next command from the menu asks again.
  const ScopedValue ask(g_ask_for_choice, false);
  table ? RunMinMaxTable() : RunMinMax();
}

// Has to run before a search from the menu, as this hook is what brings up the dialog of a single
// min/max run.
void AttachMinMaxDialog() { g_attachments.FindMinMax = SearchWithDialog; }

}  // namespace zor
