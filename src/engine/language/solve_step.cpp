#include "engine/language/solve_step.h"

#include <utility>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/attachments.h"
#include "engine/language/compile_statistics.h"
#include "engine/language/directives/data_directives.h"
#include "engine/language/driver.h"
#include "engine/language/reader/equation_sets.h"
#include "engine/platform/clock.h"
#include "engine/solver/blocking.h"
#include "engine/solver/equation_error.h"
#include "engine/solver/limits.h"
#include "engine/solver/random.h"
#include "engine/solver/single_equations.h"
#include "engine/solver/solve.h"
#include "engine/tables/arrays_table.h"

namespace zor {
namespace {

void ReportConvergenceFailure() {
  const std::string text = PendingErrorText();
  ClearError();
  if (g_mode.DistributableMode) {
    // Such a program has no Residuals window to offer.
    g_error.ErrorHelpContext = 0;
    ShowMessageBox(text.substr(0, text.find("The Residuals")));
  } else if (ShowMessageBox(text, MessageKind::ErrorYesNo) == Answer::Yes) {
    TheHost().ShowWindow(ChildWindowTag::Residuals);
  }
  Fail(Msg::Cancelled);
}

void DiagnoseNotSquare() {
  const UnsolvedValues unsolved;
  // An equation that is wrong by itself explains more than the count does.
  SolveSingleEquations(/*run_blocking=*/true);
  if (Failed()) return ReportSolveError();
  if (g_run.Animating && g_attachments.Animation) g_attachments.Animation->StopLooping();
  // Before the question, which the windows stand behind.
  unsolved.Restore();
  ReportNotSquare(MainModule());
}

void SolveBlocks() {
  if (MainModule().UnknownCount > 0) {
    if (!CheckAllGuessLimits()) return;
    // The blocks of the pass over single equations still hold unless that pass solved one.
    if (!BlockAllEquations(/*keep_main_blocks=*/true)) {
      Fail(Msg::Cancelled);  // blocking shows its own errors
      return;
    }
    g_problem.IterationValuesAvailable = !SolveEquationSet();
  }
  g_problem.SolutionValid = !Failed();
  if (FailedWith(Msg::IterationLimitExceeded) || FailedWith(Msg::InconsistencyInBlock))
    ReportConvergenceFailure();
}

void Search(int degrees_of_freedom) {
  g_problem.SolutionValid = true;
  if (g_attachments.FindMinMax && g_attachments.FindMinMax(degrees_of_freedom)) return;
  g_problem.SolutionValid = false;
  if (!Failed()) Fail(Msg::Cancelled);
}

void Solve(bool search, int degrees_of_freedom) {
  g_problem.ResidualsAvailable = true;
  const int64_t start = TickCount();
  SolveSingleEquations(/*run_blocking=*/true);
  MainModule().SolveTime += static_cast<int>(TickCount() - start);
  CheckUserCancel();
  if (!Failed() && search) Search(degrees_of_freedom);
  if (!Failed() && !search) SolveBlocks();
  if (!Failed()) CheckConstrainedResults(/*stop_at_first=*/false);
  if (!Failed()) return;
  g_problem.SolutionValid = false;
  ReportSolveError();
}

// $SAVETABLE, $SAVELOOKUP and $EXPORT. An animation would rewrite the saved tables on every turn.
void WriteDataFiles() {
  if (g_run.Animating || DoSaveTables(/*run=*/0)) DoExports(/*run=*/0);
}

void ArrangeWindows() {
  Host& host = TheHost();
  if (g_mode.DistributableMode && g_attachments.HideWithheldTables) g_attachments.HideWithheldTables();
  if (g_run.Animating) return;
  if (!g_problem.SolutionValid) host.HideWindow(ChildWindowTag::Arrays);
  if (host.IsWindowShown(ChildWindowTag::Debug)) {
    host.ShowWindow(ChildWindowTag::Debug);
  } else if (!host.IsWindowShown(ChildWindowTag::Residuals) && !g_mode.DistributableMode) {
    host.ShowWindow(ChildWindowTag::Equations);
  }
}

// A problem that could not be attempted keeps the Arrays table that it had.
void AfterSolve(int excess) {
  const Msg outcome = std::exchange(g_error.ErrorNumber, Msg::None);
  const bool attempted = g_run.MinMaxMode ? excess > 0 : excess == 0;
  // The Arrays table is built before the saves, which may write it; it does not cover the diagram that
  // the person solves from.
  const bool show = g_problem.SolutionValid && !TheHost().IsWindowActive(ChildWindowTag::Diagram);
  if (attempted && !g_run.Animating) BuildArraysTable(show);
  if (g_problem.SolutionValid) WriteDataFiles();
  if (!Failed() && g_warnings.WarningsIssued && g_warnings.AlwaysShowWarnings) TheHost().ShowWarnings();
  ArrangeWindows();
  ShowPendingError();
  if (outcome != Msg::None) g_error.ErrorNumber = outcome;
}

}  // namespace

bool SolveCompiledEquations(bool do_last_pending) {
  ModuleRec& main = MainModule();
  g_problem.CurrentModule = &main;
  g_problem.SolutionValid = false;
  g_error.ErrorHelpContext = 0;
  ClearRandomValues();
  RemoveIntegrationVariables(main);

  const int excess = main.UnknownCount - main.EquationCount;
  if (Failed()) {
    ReportSolveError();
  } else if (excess != 0 && (!g_run.MinMaxMode || g_run.UncertaintyMode)) {
    DiagnoseNotSquare();
  } else if (g_run.UncertaintyMode && !do_last_pending) {
    return true;
  } else {
    Solve(g_run.MinMaxMode && !do_last_pending, excess);
  }
  g_problem.CurrentModule = &main;
  AfterSolve(excess);
  return g_problem.SolutionValid && !Failed();
}

void ReportNotSquare(const ModuleRec& module) {
  const std::string text = MakeCompileStatistics(module).Text;
  if (g_mode.BatchMode) {
    FailWithText(text);
    return ShowPendingError();
  }
  ClearError();
  const Answer answer = ShowMessageBox(text + MessageText(Msg::ShowDebugQuestion), MessageKind::ErrorYesNo);
  TheHost().HideWindow(ChildWindowTag::FormattedEquations);
  if (answer == Answer::Yes) {
    BlockAllEquations();
    ClearError();
    if (g_attachments.ShowDiagnosis) g_attachments.ShowDiagnosis(module);
  } else {
    ResetSolution(ResetMode::DisposeRoutines);
    Fail(Msg::Cancelled);
  }
}

void ReportSolveError() { ShowEquationError(CurrentModule().LastEquation); }

}  // namespace zor
