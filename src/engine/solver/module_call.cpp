/*
 * Solves a called equation set as a problem of its own and pushes one of its outputs.
 * RunModuleCall builds a key from the inputs, the common variables, the table run and the lookup
 * revision. If it matches the key of the last solution, the answer comes from SavedArguments;
 * otherwise SolveForCall loads the inputs, common variables and linked settings, in that order,
 * and solves. Only the latest solution is kept, so several outputs asked for in a row with the
 * same key cost one solve.
 */
#include "engine/solver/module_call.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/run_state.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/clock.h"
#include "engine/platform/scoped_value.h"
#include "engine/solver/blocking.h"
#include "engine/solver/call_reach.h"
#include "engine/solver/equation_structure.h"
#include "engine/solver/help_topics.h"
#include "engine/solver/solve.h"
#include "engine/solver/solver_hooks.h"
#include "engine/solver/traceback.h"

namespace zor {
namespace {

bool BindCommonVariables(ModuleRec& module) {
  for (int number : module.BoundVariables) {
    VariableRec& bound = module.Variables[number];
    const VariableRec* common = MainModule().Variables.Find(bound.MainLink);
    if (!common) continue;
    if (common->Value == kNoValue) return Fail(Msg::CommonVariableUndefined, common->Name);
    bound.Value = common->Value;
    bound.Units = common->Units;
    bound.Format = common->Format;
  }
  return true;
}

// Guesses and limits may follow the inputs. After the first call the search starts from the last solution.
void ResolveLinkedSettings(ModuleRec& module, VariableRec& variable) {
  if (variable.IsString) return;
  if (const VariableRec* link = module.Variables.Find(variable.LowerLimitLink))
    variable.LowerLimit = link->Value;
  if (const VariableRec* link = module.Variables.Find(variable.UpperLimitLink))
    variable.UpperLimit = link->Value;
  const VariableRec* guess = module.Variables.Find(variable.GuessLink);
  if (guess) variable.Guess = guess->Value;
  // A call made while the text is still being read comes before the guesses are handed out.
  const bool has_value = variable.Value != kNotSet && variable.Value != kNoValue;
  // SolveForCall raises InstanceCount only after this, so a linked guess replaces an existing
  // value only while the count is still 0.
  if (!has_value || (guess && module.InstanceCount == 0)) variable.Value = variable.Guess;
}

bool SolveForCall(ModuleRec& module, std::span<const Real> inputs) {
  for (int input = 0; input < module.InputCount; ++input) {
    module.Variables[module.ArgumentVariables[input]].Value = inputs[input];
  }
  if (!BindCommonVariables(module)) return false;
  // The links may lead to inputs or common variables, so both must hold their new values by now.
  for (int number : Unknowns(module)) ResolveLinkedSettings(module, module.Variables[number]);

  ++module.SolveCount;
  ++module.InstanceCount;
  module.LargestResidual = 0;
  module.LargestChange = 0;
  // SolveEquationSet takes no argument and depends on this for its set; the caller's set returns
  // at the end of the scope, on failure too.
  const ScopedValue current(g_problem.CurrentModule, &module);
  const int64_t start = TickCount();
  SolveEquationSet();
  module.SolveTime += static_cast<int>(TickCount() - start);
  if (Failed()) {
    // A traceback that a deeper call has begun is nearer to the cause and is left as it stands.
    if (g_traceback.empty()) RecordTraceback(module, 0, module.LastEquation);
    return false;
  }
  if (g_solver_hooks.CalledSetSolved) g_solver_hooks.CalledSetSolved(module);
  return !Failed();
}

}  // namespace

void RunModuleCall(Evaluation& evaluation) {
  ModuleRec* module = CalledModule(evaluation.Equation());
  if (!module) return void(Fail(Msg::RoutineNotFound, ""));
  if (evaluation.Routine() > 0 && !module->IsSubprogram) {
    return void(FailWithHelp(kHelpModules, Msg::RoutineCallsModule));
  }
  // The output number, counted from 1, lies above the inputs on the stack and has to be popped
  // first.
  const int output = evaluation.PopInteger();
  const std::span<const Real> inputs = evaluation.PopValues(module->InputCount);
  if (Failed()) return;
  if (output < 1 || output > std::ssize(module->OutputVariables))
    return void(Fail(Msg::SyntaxErrorWithHints));

  module->Active = true;
  if (!module->Structure && !BlockEquations(*module)) return;
  // There is one copy of the variables for each set, so a nested call would overwrite those of the
  // solution in progress.
  if (module->Structure->BeingSolved) return void(Fail(Msg::RecursionNotSupported));

  // SavedArguments holds this key, and then the outputs.
  std::vector<Real> key(inputs.begin(), inputs.end());
  for (int common : module->Structure->CommonVariables) key.push_back(MainModule().Variables[common].Value);
  key.push_back(g_run.TableRunNumber);
  // A routine may have assigned Lookup cells since its last call.
  const auto lookup_revision = [&] { return evaluation.Routine() > 0 ? g_lookup_revision : 0; };
  key.push_back(lookup_revision());
  const size_t first_output = key.size();
  std::vector<Real>& saved = module->SavedArguments;
  // The size is compared first, as std::equal would read past the end of an empty or shorter list.
  if (saved.size() != first_output + module->OutputVariables.size() ||
      !std::equal(key.begin(), key.end(), saved.begin())) {
    const ScopedValue warning_source(g_warnings.WarningSource, g_warnings.WarningSource);
    // Cleared before solving, so that a failure leaves nothing to match and the next call solves
    // again.
    saved.clear();
    module->LastEquation = nullptr;
    if (!SolveForCall(*module, inputs)) {
      if (!module->FromLibrary && module->LastEquation)
        evaluation.Module().LastEquation = module->LastEquation;
      return;
    }
    // The solve may itself have moved the revision, and with the old number the next call would
    // not match.
    key.back() = lookup_revision();
    saved = std::move(key);
    for (int number : module->OutputVariables) saved.push_back(module->Variables[number].Value);
  }
  // With 2 inputs, 1 common variable and 3 outputs the key takes 5 cells, and output 2 is at index
  // 6.
  evaluation.Push(saved[first_output + output - 1]);
}

}  // namespace zor
