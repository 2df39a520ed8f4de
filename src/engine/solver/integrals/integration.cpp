#include "engine/solver/integrals/integration.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/settings.h"
#include "engine/solver/integrals/integral_table.h"
#include "engine/solver/integrals/integration_plan.h"
#include "engine/solver/integrals/trapezoid.h"
#include "engine/solver/solve.h"

namespace zor {
namespace {

// A point within this share of a step from the upper limit is the upper limit.
constexpr Real kEndTolerance = 0.01L;

void Prepare(ModuleRec& module, const std::vector<Integration>& plan) {
  const IntegralSettingsRec& settings = g_settings.Integral;
  for (const Integration& integration : plan) {
    IntegrationSlotRec& slot = *integration.Slot;
    VariableRec& variable = module.Variables[slot.Variable];
    variable.Value = slot.Start = slot.Current = variable.Guess;
    slot.Fraction = settings.StepFraction > 0 ? settings.StepFraction : settings.MinStepFraction;
    slot.AutoStep = false;
    slot.TermCount = static_cast<int>(integration.Terms.size());
    slot.TableRows = 0;
    for (IntegralTermRec* term : integration.Terms) {
      ResetIntegralTerm(*term);
      slot.AutoStep |= !term->HasStepArgument;
    }
    Prepare(module, integration.Inner);
  }
}

// A step that is to be taken again is undone for every term: a stiff equation cannot be followed backwards.
void StepIntegralTerms(const Integration& integration) {
  IntegralTermRec& steering = *integration.Terms.back();
  const int steps = steering.StepCount;
  ControlledIntegralStep(steering, *integration.Slot);
  if (steering.StepCount == steps) return;
  for (IntegralTermRec* term : integration.Terms) {
    if (term != &steering) IntegralStep(*term, integration.Slot->Current);
  }
}

// Moves on to the next point; false at the end. A step that is being taken again starts where the steering
// term's last completed step ended, the last step too.
bool Advance(IntegrationSlotRec& slot, const IntegralTermRec& steering) {
  const Real range = slot.End - slot.Start;
  slot.Previous = slot.Current;
  slot.Step = std::copysign(slot.AutoStep ? range * slot.Fraction : slot.Step, range);
  if (slot.Current == slot.End && !slot.Continue) return false;

  const Real next = steering.LastX + slot.Step;
  if (next == steering.LastX) return Fail(Msg::IntegralLimitsVary);
  slot.Current = (slot.End - next) / slot.Step < kEndTolerance ? slot.End : next;
  return true;
}

class Integrator {
 public:
  Integrator(ModuleRec& module, BlockSolver& solver) : module_(module), solver_(solver) {}

  // `first` is the first block that is not solved yet.
  bool Run(const std::vector<Integration>& plan, int first) {
    for (const Integration& integration : plan) {
      if (!Integrate(integration, first)) return false;
      first = integration.LastBlock + 1;
    }
    return true;
  }

 private:
  bool Integrate(const Integration& integration, int first) {
    IntegrationSlotRec& slot = *integration.Slot;
    for (IntegralTermRec* term : integration.Terms) ResetIntegralTerm(*term);
    slot.Continue = false;
    module_.Variables[slot.Variable].Value = slot.Current = slot.Start;
    // This also brings the limits into the slot.
    solver_.ReportIntegration(&slot);
    if (!solver_.SolveBlockRange(first, integration.LastBlock)) return false;

    IntegralTableWriter table(module_, slot);
    do {
      if (!SolvePoint(integration, first)) break;
      table.StorePoint();
      StepIntegralTerms(integration);
    } while (!Failed() && Advance(slot, *integration.Terms.back()));
    // The extrapolation of the last step comes after its point was solved; the table's last row then
    // takes the values that the solution shows.
    if (!Failed() && g_settings.Integral.Richardson && SolvePoint(integration, first)) table.StorePoint();
    table.Finish();
    return !Failed();
  }

  bool SolvePoint(const Integration& integration, int first) {
    CheckTimeLimit();
    module_.Variables[integration.Slot->Variable].Value = integration.Slot->Current;
    if (Failed() || !Run(integration.Inner, first)) return false;
    solver_.ReportIntegration(integration.Slot);
    return std::all_of(integration.VaryingBlocks.begin(), integration.VaryingBlocks.end(),
                       [&](int block) { return solver_.SolveBlock(block); });
  }

  ModuleRec& module_;
  BlockSolver& solver_;
};

}  // namespace

bool SolveWithIntegrals(ModuleRec& module, BlockSolver& solver) {
  const std::optional<std::vector<Integration>> plan = PlanIntegrations(module);
  if (!plan) return false;
  Prepare(module, *plan);
  if (!Integrator(module, solver).Run(*plan, 1)) return false;
  solver.ReportIntegration(nullptr);
  return solver.SolveBlockRange(plan->empty() ? 1 : plan->back().LastBlock + 1, module.BlockCount);
}

}  // namespace zor
