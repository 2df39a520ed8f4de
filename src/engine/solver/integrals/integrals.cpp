/*
 * Keeps a module's integration slots in line with the INTEGRAL terms of its equations, and
 * completes the steps of table-based terms. CountIntegralTerms puts every term with limits through
 * RegisterIntegralTerm, which finds or adds the slot and withdraws the variable from solving.
 */
#include "engine/solver/integrals/integrals.h"

#include "engine/core/errors.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/solver/integrals/trapezoid.h"

namespace zor {

bool RegisterIntegralTerm(ModuleRec& module, IntegralTermRec& term, bool has_step_argument) {
  term.HasStepArgument = has_step_argument;
  // Terms over the same variable share one slot, so only a new variable can exceed the limit.
  if (!IsIntegrationVariable(module, term.Variable)) {
    if (module.IntegrationSlots.size() == kMaxIntegrationSlots) {
      return Fail(Msg::TooManyIntegrationVariables, kMaxIntegrationSlots);
    }
    module.IntegrationSlots.push_back({.Variable = term.Variable});
  }
  RemoveFromAppearanceOrder(module, term.Variable);
  module.Variables[term.Variable].State = kStateVaried;
  return true;
}

int CountIntegralTerms(ModuleRec& module) {
  // Starting from zero shows which slots no term uses any more; they are erased once all equations
  // have been counted.
  for (IntegrationSlotRec& slot : module.IntegrationSlots) slot.TermCount = 0;
  int terms = 0;
  int slots = 0;
  for (size_t place = 0; place < module.Equations.size(); ++place) {
    PrefetchFieldsAhead<&EquationRec::IntegralTerms>(module.Equations, place);
    for (IntegralTermRec& term : module.Equations[place]->IntegralTerms) {
      if (term.TableBased) continue;
      if (slots == kMaxIntegrationSlots) return Fail(Msg::IntegrationVariableLimit, kMaxIntegrationSlots);
      if (!RegisterIntegralTerm(module, term, term.HasStepArgument)) return 0;
      ++terms;
      // The first term of a slot marks one more variable in use.
      if (++FindIntegrationSlot(module, term.Variable)->TermCount == 1) ++slots;
    }
  }
  std::erase_if(module.IntegrationSlots, [](const IntegrationSlotRec& slot) { return slot.TermCount == 0; });
  return terms;
}

void AdvanceTableIntegrals() {
  ModuleRec& main = MainModule();
  for (const auto& equation : main.Equations) {
    for (IntegralTermRec& term : equation->IntegralTerms) {
      // Terms with limits are left out, since SolveWithIntegrals steps them.
      if (term.TableBased) IntegralStep(term, main.Variables[term.Variable].Value);
    }
  }
}

}  // namespace zor
