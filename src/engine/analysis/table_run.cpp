/*
 * Solves the main program once for each run of a Parametric table, from loading the entered cells
 * to storing the results. DoSolveTable sets the global run state and hands over to a TableRun,
 * which prepares, loops over the runs, closes and reports. Control passes mainly through the
 * pending error in g_error: FileOutcome clears it if the solve is to go on, and the loop ends when
 * one remains. An animation or an optimizer can take part through the options.
 */
#include "engine/analysis/table_run.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/analysis/run_cells.h"
#include "engine/analysis/run_integral_tabs.h"
#include "engine/analysis/run_outcomes.h"
#include "engine/analysis/run_start.h"
#include "engine/analysis/run_uncertainty.h"
#include "engine/analysis/table_animation.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/compile_statistics.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/language/directives/data_directives.h"
#include "engine/language/directives/directive_state.h"
#include "engine/language/driver.h"
#include "engine/language/reader/equation_sets.h"
#include "engine/platform/clock.h"
#include "engine/platform/scoped_value.h"
#include "engine/results/results.h"
#include "engine/solver/blocking.h"
#include "engine/solver/integrals/integrals.h"
#include "engine/solver/limits.h"
#include "engine/solver/random.h"
#include "engine/solver/single_equations.h"
#include "engine/solver/solve.h"
#include "engine/solver/traceback.h"
#include "engine/tables/arrays_table.h"
#include "engine/tables/cells.h"

namespace zor {
namespace {

bool FailedToConverge() {
  return FailedWith(Msg::IterationLimitExceeded) || FailedWith(Msg::InconsistencyInBlock);
}

void OfferResiduals(int run) {
  const std::string text = fmt::format("Run {}: {}", run, PendingErrorText());
  if (ShowMessageBox(text, MessageKind::WarningOkCancel) == Answer::Ok)
    TheHost().ShowWindow(ChildWindowTag::Residuals);
  // The box has shown the text, so Cancelled takes its place as the pending error.
  Fail(Msg::Cancelled);
}

// For a run that has more or fewer equations than unknowns. Once the user has answered, nothing is left
// pending; a failure of the blocking is shown by the blocking.
void OfferDiagnosis() {
  if (g_mode.BatchMode) {
    Fail(Msg::FinishedText);
    return ShowPendingError();
  }
  // The text must be put together before ClearError, as it is read from the pending error.
  const std::string text = g_error.ErrorText + MessageText(Msg::ShowDebugQuestion);
  const bool wanted = ShowMessageBox(text, MessageKind::ErrorYesNo) == Answer::Yes;
  ClearError();
  if (!wanted) return;
  const ScopedValue go_on(g_run.StopRequested, false);
  if (BlockAllEquations() && g_attachments.ShowDiagnosis) g_attachments.ShowDiagnosis(MainModule());
}

// Serves one solve of one table. Its caches, snapshots and outcomes start empty and are shared by
// all the runs of that solve.
class TableRun {
 public:
  TableRun(TableRec& table, const TableRunOptions& options)
      : table_(table),
        options_(options),
        reverse_(g_tables.ReverseRunOrder),
        first_of_order_(reverse_ ? table.LastRun : table.FirstRun),
        last_of_order_(reverse_ ? table.FirstRun : table.LastRun) {}

  bool Solve() {
    const ScopedValue run_number(g_run.TableRunNumber, first_of_order_);
    // When preparation fails, the loop and Close are skipped, but the animation is still stopped
    // and the error still reported.
    if (Prepare()) {
      ExportFilesKeptOpen exports;
      RunTableLoop();
      exports.Close();
      Close();
    }
    if (options_.Animation) options_.Animation->StopLooping();
    // The table itself shows the outcome, so the progress window has no summary to give.
    TheHost().EndSolveProgress(false);
    // The question that follows a run without as many equations as unknowns leaves no error behind, but the
    // solve has failed all the same.
    const bool solved = !Failed();
    Report();
    return solved && !Failed();
  }

 private:
  bool Compile() {
    // The blocks and the single pass belong to the equations of the previous compile, so they go
    // before the new one.
    blocks_.Forget();
    single_pass_.Forget();
    arrays_built_ = false;
    already_reported_ = !CompileEquations({.CheckMode = true});
    if (already_reported_) return false;
    g_problem.CurrentModule = &main_;
    RemoveIntegrationVariables(main_);
    // Close puts these guesses back, so those that the runs make do not outlast the solve.
    guesses_.Save();
    if (!Failed() && !options_.Uncertainty) integral_tabs_.SetUpTable();
    return !Failed();
  }

  bool Prepare() {
    const SolveClock clock;
    g_problem.SolutionValid = false;
    DisposeTables(TableKind::Integral);
    if (!Compile() || !BindTableIntegrals(table_)) return false;
    // Solved before the state is saved, so that every run restored from it finds these equations
    // already done.
    SolveEquationsCommonToAllRuns();
    if (Failed()) return false;
    pre_run_.Save();

    // Comes after the last check for failure, so a model that does not compile leaves the old
    // results in the table.
    ClearRunResults(table_);
    if (options_.Uncertainty) PrepareUncertaintyColumns(table_);
    if (options_.Optimizer) options_.Optimizer->BeginTable();
    // Read once at the start: holding Ctrl then makes every run block its equations anew.
    block_every_run_ = IsCtrlDown();
    g_run.LoopCounter = 0;
    return true;
  }

  std::optional<int> NextRun(int run) const {
    // Runs 2 to 4 in reverse go 4, 3, 2. A looping animation then begins again at 4.
    if (run != last_of_order_) return reverse_ ? run - 1 : run + 1;
    if (options_.Animation && options_.Animation->IsLooping()) return first_of_order_;
    return {};
  }

  void RunTableLoop() {
    for (std::optional<int> run = first_of_order_; run; run = NextRun(*run)) {
      // Each run has the whole time limit, from its compile to its last iteration.
      const SolveClock clock;
      if (!BeginRun(*run)) return;
      SolveRun(*run);
      // Set before FileOutcome, which may clear the error and so hide that the run had failed.
      g_problem.SolutionValid = !Failed();
      FileOutcome(*run);
      if (!Failed() && options_.Animation && !options_.Optimizer && !options_.Uncertainty)
        AnimateTableRun(*run);
      if (Failed()) return;
    }
  }

  bool BeginRun(int run) {
    g_run.TableRunNumber = run;
    // ExportRun sets the flag, and from then on FirstTableRun keeps its number.
    if (!has_exported_) g_run.FirstTableRun = run;
    g_error.ErrorHelpContext = 0;
    g_error_call_raised = false;
    ClearRandomValues();
    ClearTraceback();
    if (options_.Animation && run == first_of_order_) BeginAnimationCycle();
    TheHost().ShowSolveProgress({main_.EquationCount, CountBlocks(main_)});
    // Both checks leave an error pending if the user wants to stop, which ends the loop before the
    // run is compiled or loaded.
    CheckUserInterrupt();
    CheckUserCancel();
    if (Failed()) return false;

    // Equations that depend on the run are compiled again, and TableRunNumber must already hold
    // this run. Otherwise the saved state is enough: it undoes the inputs and solved marks of the
    // run before.
    if (g_compile.DependsOnRun) {
      guesses_.Restore();
      if (!Compile()) return false;
      pre_run_.Save();
    } else {
      pre_run_.Restore();
    }
    integral_tabs_.BeginRun();
    return true;
  }

  void SolveRun(int run) {
    g_problem.CurrentModule = &main_;
    // Comes before the count of unknowns is compared, since each entered cell makes its variable
    // known. With 5 equations and 7 unknowns, two entered inputs make the run square.
    const int inputs = LoadRunInputs(table_, run);
    if (Failed() || (options_.Uncertainty && !LoadRunUncertainties(table_, run))) return;
    for (const int number : Unknowns(main_)) {
      if (!CheckGuessLimits(main_, number, /*use_guess=*/true)) return;
    }
    // An optimizer is let through with unequal counts, as it is there to settle the unknowns left
    // over.
    if (!options_.Optimizer && main_.EquationCount != main_.UnknownCount) return FailNotSquare(run, inputs);

    g_problem.ResidualsAvailable = true;
    SolveSingleEquations(/*run_blocking=*/false, /*check_mode=*/false, &single_pass_);
    if (Failed() || !CheckAllGuessLimits()) return;
    if (options_.Optimizer && main_.UnknownCount > 0) return options_.Optimizer->FindMinMax();
    // Uncertainty needs this step even with no unknowns left, because the derivatives are computed
    // there.
    if (main_.UnknownCount > 0 || options_.Uncertainty) SolveBlocks(run);
  }

  void FailNotSquare(int run, int inputs) {
    main_.LastEquation = nullptr;
    // Report recognizes the TableRunText error and passes it to OfferDiagnosis, which shows this
    // text with its question.
    g_error.ErrorText = fmt::format("Error in Run {}: {}", run, MakeCompileStatistics(main_, inputs).Text);
    Fail(Msg::TableRunText);
  }

  void SolveBlocks(int run) {
    if (block_every_run_) blocks_.Forget();
    // A failed blocking has shown its own error; the flag keeps Report from showing it again and
    // FileFailure from going on.
    already_reported_ = !blocks_.Block();
    if (already_reported_) return;
    if (SolveEquationSet() && options_.Uncertainty) ComputePartialDerivatives(table_, run);
    g_problem.IterationValuesAvailable = Failed();
    if (FailedToConverge() && g_tables.StopIfErrorOccurs) OfferResiduals(run);
  }

  // Leaves an error pending only if it is to end the solve.
  void FileOutcome(int run) {
    if (!Failed()) {
      FileSuccess(run);
    } else if (g_error.ErrorNumber < Msg::None) {
      outcomes_.AddWarning(run);
      ClearError();
      if (g_tables.UpdateGuesses) UpdateGuessesAfterRun();
      ExportRun(run);
    } else {
      FileFailure(run);
    }
  }

  // Every run that the solve goes on from has its exports, whatever its outcome.
  void ExportRun(int run) {
    has_exported_ = true;
    // The tables are saved only if the exports succeed.
    if (!DoExports(run) || g_directives.SaveTableList.empty()) return;
    // Brought up to date first, so that the tables are saved with the values of this run.
    RefreshArraysTable();
    DoSaveTables(run);
  }

  void FileSuccess(int run) {
    // A result held at a limit is noted but does not make the run fail: the error is cleared and
    // the outputs are stored. AddConstrained needs LastEquation, so it is reset only afterwards.
    CheckConstrainedResults(/*stop_at_first=*/true);
    if (Failed()) outcomes_.AddConstrained(run, main_.LastEquation);
    ClearError();
    main_.LastEquation = nullptr;
    StoreRunOutputs(table_, run);
    AdvanceTableIntegrals();
    integral_tabs_.TakeSnapshot(run);
    if (g_tables.UpdateGuesses) UpdateGuessesAfterRun();
    ExportRun(run);
  }

  void RefreshArraysTable() {
    // The first call after a compile builds the table, and later ones only renew its values.
    // Compile resets the flag because the arrays may have changed.
    if (std::exchange(arrays_built_, true)) return UpdateArraysTableValues();
    BuildArraysTable(/*show=*/false);
  }

  void FileFailure(int run) {
    ClearTableRun(table_, run);
    // Returns with the error still pending, which makes RunTableLoop stop.
    if (g_tables.StopIfErrorOccurs || g_run.StopRequested || already_reported_) return;
    // A model that calls ERROR means to show how far it came.
    if (g_error_call_raised) StoreRunOutputs(table_, run);
    AdvanceTableIntegrals();
    integral_tabs_.TakeSnapshot(run);
    // An animation ends at a failed run as well, since the error is left pending here.
    if (options_.Animation) return;
    outcomes_.AddError(run);
    ClearError();
    ExportRun(run);
  }

  void BeginAnimationCycle() {
    // Each cycle goes over the same runs again, so the integrals and tabs start afresh; otherwise
    // a second cycle would add to the first.
    BindTableIntegrals(table_);
    integral_tabs_.Clear();
    options_.Animation->ShowLoopCounter(++g_run.LoopCounter);
  }

  void AnimateTableRun(int run) {
    TableAnimation& animation = *options_.Animation;
    // Taken before the drawing, so the time spent on it counts towards the delay: with 300 ms
    // between runs and 100 ms of drawing, 200 ms are left to wait.
    const int64_t start = PreciseTickCount();
    const AnimationPace pace = PaceOfAnimation(animation.AnimationInterval());
    animation.MarkRun(run);
    // With a stride of 4, runs 4, 8 and 12 are drawn and the others only marked.
    if (run % pace.Stride != 0) return;
    animation.DrawRun(run);
    if (Failed()) return;
    RefreshArraysTable();
    animation.WaitUntil(start + pace.Delay);
  }

  void Close() {
    g_problem.CurrentModule = &main_;
    g_run.LoopCounter = 0;
    guesses_.Restore();
    for (const auto& module : g_problem.ModuleList) module->Structure.reset();
    if (g_problem.EquationsCompiled) BuildArraysTable(/*show=*/false);
    // Tabs are made only from a solve that came to its end; Report removes the Integral table
    // after a failure.
    if (!Failed()) integral_tabs_.Finish();
    FillSums(table_);
  }

  void Report() {
    if (Failed()) DisposeTables(TableKind::Integral);
    if (FailedWith(Msg::TableRunText)) {
      OfferDiagnosis();
    } else if (!already_reported_) {
      ReportSolveError();
    }
    outcomes_.Report(table_.TableName, options_.TablesChosen);
  }

  ModuleRec& main_ = MainModule();
  TableRec& table_;
  // Held by reference, so the caller's options must outlive this object.
  const TableRunOptions& options_;
  // Must stay declared before the two ends of the order: members are initialized in order of
  // declaration, and both ends are chosen by it.
  const bool reverse_;
  const int first_of_order_;
  const int last_of_order_;

  PreRunState pre_run_;
  SavedGuesses guesses_;
  BlockCache blocks_;
  SinglePassCache single_pass_;
  RunIntegralTabs integral_tabs_;
  RunOutcomes outcomes_;
  bool block_every_run_ = false;
  bool arrays_built_ = false;
  bool has_exported_ = false;
  bool already_reported_ = false;  // compiling and blocking show their own errors, and no run can follow them
};

}  // namespace

bool DoSolveTable(const TableRunOptions& options) {
  TableRec* table = CurrentTable(TableKind::Parametric);
  // An empty table is refused here also because the clamps below need at least one row.
  if (!table || table->Rows == 0) {
    Fail(Msg::TableRequired, "Parametric");
    ShowPendingError();
    return false;
  }
  table->FirstRun = std::clamp(table->FirstRun, 1, table->Rows);
  // Uses the first run just clamped as its lower bound. In a table of 10 runs, 0 to 15 becomes 1
  // to 10, and 8 to 3 becomes 8 to 8.
  table->LastRun = std::clamp(table->LastRun, table->FirstRun, table->Rows);
  if (!options.Uncertainty) DisposeUncertainty(*table);

  const ScopedValue calculating(g_run.Calculating, true);
  const ScopedValue name(g_run.TableRunName, table->TableName);
  const ScopedValue check_only(g_compile.CheckOnly, false);
  const ScopedValue stop_on_error(g_run.StopOnError, g_tables.StopIfErrorOccurs);
  g_run.LastTableRun = table->LastRun;
  g_results.TableRunCount = table->LastRun - table->FirstRun + 1;
  {
    // These modes hold for the runs alone; the block ends before the integrals, the saving and the
    // last equations.
    const ScopedValue animating(g_run.Animating, options.Animation != nullptr);
    const ScopedValue search(g_run.MinMaxMode, options.Optimizer != nullptr);
    const ScopedValue uncertainty(g_run.UncertaintyMode, options.Uncertainty);
    const ScopedValue in_table(g_run.UncertaintyTableMode, options.Uncertainty);
    if (!TableRun(*table, options).Solve()) return false;
  }
  // Has to wait for all the runs, since it reads the uncertainties they wrote into their cells.
  if (options.Uncertainty) ComputeTableIntegralUncertainties(*table);
  // Run 0 stands for the table as a whole, as runs are numbered from 1.
  if (!DoSaveTables(/*run=*/0)) {
    ShowPendingError();
    return false;
  }
  if (!HasDoLastEquations()) return true;
  // One more export would start afresh the files that the runs have filled.
  g_directives.ExportList.clear();
  return DoLastEquations();
}

}  // namespace zor
