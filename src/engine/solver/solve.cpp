/*
 * Solves the current equation set block by block under one time limit, blocking it first if it has
 * no structure yet. For the main program it then records whether the solution is valid and,
 * outside repeated runs, reports the outcome and drops the blocks. Separate entry points look for
 * equations whose residuals remain too large and clear what earlier calls left behind.
 */
#include "engine/solver/solve.h"

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/clock.h"
#include "engine/platform/scoped_value.h"
#include "engine/solver/block_solver.h"
#include "engine/solver/blocking.h"
#include "engine/solver/integrals/integration.h"
#include "engine/solver/solver_hooks.h"

namespace zor {

std::optional<int64_t> g_solve_start;

// A clock made while another runs keeps the earlier start, so nested solves share one time limit
// instead of each getting a fresh one.
SolveClock::SolveClock() : start_(g_solve_start, g_solve_start.value_or(TickCount())) {}

bool CheckTimeLimit() {
  CheckUserInterrupt();
  // Widened before multiplying, so a large limit in seconds cannot overflow an int. A limit of 60
  // gives 60000 ticks, and exactly 60000 elapsed still passes.
  const int64_t limit = int64_t{1000} * g_settings.StopCriteria.TimeLimitSeconds;
  if (!Failed() && g_solve_start && TickCount() - *g_solve_start > limit) Fail(Msg::TimeLimitExceeded);
  return !Failed();
}

namespace {

// Needs module.Structure to exist. The clock comes first because the solver is given
// *g_solve_start.
bool SolveBlocks(ModuleRec& module) {
  const SolveClock clock;
  const ScopedValue being_solved(module.Structure->BeingSolved, true);
  if (module.BlockCount == 0) {
    module.Iterations = 1;
    module.LargestResidual = 0;
    module.LargestChange = 0;
  }
  if (module.IsMain()) TheHost().ShowSolveProgress({CountEquations(module), CountBlocks(module)});
  BlockSolver solver(module, *g_solve_start);
  return module.IntegrationSlots.empty() ? solver.SolveBlockRange(1, module.BlockCount)
                                         : SolveWithIntegrals(module, solver);
}

Real LargestResidualOfSet(const ModuleRec& module) {
  Real largest = 0;
  for (size_t place = 0; place < module.Equations.size(); ++place) {
    PrefetchFieldsAhead<&EquationRec::Residual>(module.Equations, place);
    const Real residual = module.Equations[place]->Residual;
    // Magnitudes are compared but the sign is kept: 0.2 and -0.5 give -0.5.
    if (residual != kNotSet && std::abs(residual) > std::abs(largest)) largest = residual;
  }
  return largest;
}

// Runs that solve many times show the progress window themselves, and keep the blocks.
void FinishSingleSolve(ModuleRec& module) {
  // The structure survives this return, so the next SolveEquationSet skips blocking.
  if (g_run.TableRunNumber > 0 || g_run.MinMaxMode || g_run.UncertaintyMode) return;
  if (!Failed()) {
    module.LargestResidual = LargestResidualOfSet(module);
    TheHost().ShowSolveProgress({CountEquations(module), CountBlocks(module), module.BlockCount,
                                 module.Iterations, module.LargestResidual, module.LargestChange});
  }
  module.Structure.reset();
  TheHost().EndSolveProgress(!Failed());
}

bool IsConstrained(const EquationRec& equation) {
  const Real tolerance = g_settings.StopCriteria.RelResidualTol;
  // Both tests must hold. With a tolerance of 1e-6, a relative residual of 1e-3 does not count
  // when the absolute one is 5e-10, being below 1e-9.
  return equation.Residual != kNotSet && std::abs(equation.ResidualRelative) > tolerance &&
         std::abs(equation.Residual) > tolerance / 1000;
}

// The first set with a constrained equation, which becomes its LastEquation.
ModuleRec* FindConstrainedSet() {
  for (const auto& module : g_problem.ModuleList) {
    const bool was_solved =
        module->IsSubprogram && module->Active && module->InstanceCount > 0 && !module->Private;
    if (!module->IsMain() && !was_solved) continue;
    const EquationList& equations = module->Equations;
    for (size_t place = 0; place < equations.size(); ++place) {
      PrefetchFieldsAhead<&EquationRec::Residual, &EquationRec::ResidualRelative>(equations, place);
      if (!IsConstrained(*equations[place])) continue;
      module->LastEquation = equations[place].get();
      return module.get();
    }
  }
  return nullptr;
}

}  // namespace

bool SolveEquationSet() {
  if (Failed()) return false;
  ModuleRec& module = CurrentModule();
  g_error.ErrorLocation = nullptr;
  const int64_t start = TickCount();
  // A failed blocking skips the solve, and its error decides the result below.
  if (module.Structure || BlockEquations(module)) SolveBlocks(module);
  if (FailedWith(Msg::Cancelled)) module.LastEquation = nullptr;
  if (module.IsMain()) {
    module.SolveTime += static_cast<int>(TickCount() - start);
    // Set by the main program alone, so a subprogram's solve leaves the flag as it was.
    g_problem.SolutionValid = !Failed();
    FinishSingleSolve(module);
  }
  return !Failed();
}

void CheckConstrainedResults(bool stop_at_first) {
  ModuleRec* module = FindConstrainedSet();
  if (!module) return;
  // Here the pending error reports the problem; no message is shown and SolutionValid stays
  // unchanged.
  if (stop_at_first) return void(Fail(Msg::EquationsConstrained));

  const std::string text = MessageText(Msg::EquationsConstrained);
  // A batch run cannot answer a question, so it gets the message alone.
  if (g_mode.DistributableMode || g_mode.BatchMode) {
    ShowMessageBox(text);
  } else if (ShowMessageBox(text + MessageText(Msg::MoreInformationQuestion), MessageKind::ErrorYesNo) ==
                 Answer::Yes &&
             g_solver_hooks.ShowConstrainedEquations) {
    g_solver_hooks.ShowConstrainedEquations(*module);
  }
  g_problem.SolutionValid = false;
}

// Dropping Runtime discards cached results, labels and reach together; RuntimeOf builds them again
// at the next call.
void ResetCallHistory() {
  for (RoutineRec& routine : g_problem.Routines) {
    routine.Runtime.reset();
    routine.Called = false;
    routine.CallCount = 0;
    routine.TimeSpent = 0;
  }
  for (const auto& module : g_problem.ModuleList) {
    module->SavedArguments.clear();
    module->SolveCount = 0;
    module->SolveTime = 0;
  }
}

}  // namespace zor
