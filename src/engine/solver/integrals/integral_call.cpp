/*
 * Evaluates one INTEGRAL call inside an equation and pushes the value of the integral so far. The
 * marker on the stack tells which of the equation's terms the call belongs to. A table-based term
 * takes its point from the Parametric table's present run; any other shares an integration slot
 * with the terms of the same variable. Until the term has completed a step its limits are copied
 * into the slot, and afterwards they are only compared with it. No step is taken here.
 */
#include "engine/solver/integrals/integral_call.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/solver/integrals/trapezoid.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

// What this evaluation computed for the arguments; the values that the integration follows are in
// the slot.
struct Limits {
  Real Lower;
  Real Upper;
  Real Step;
};

// Must run before anything is popped, since the kind of term decides how many values there are.
// The marker is on top for a table-based term and below the two limits and the step for the
// others.
IntegralTermRec* FindTerm(const Evaluation& evaluation) {
  constexpr int kLimitArguments = 3;
  for (IntegralTermRec& term : evaluation.Equation().IntegralTerms) {
    if (evaluation.Peek(term.TableBased ? 0 : kLimitArguments) == term.CallMarker) return &term;
  }
  return nullptr;
}

// The point that the present run of the Parametric table stands for.
std::optional<Real> TablePoint(const ModuleRec& module, int variable) {
  const int run = g_run.TableRunNumber;
  const TableRec* table = CurrentTable(TableKind::Parametric);
  if (!table || run > table->Rows) return {};
  const auto column =
      std::find_if(table->Columns.begin(), table->Columns.end(),
                   [&](const TableColumnRec& candidate) { return candidate.VariableIndex == variable; });
  // A missing table, row, column or entry gives no point, which the caller turns into a failure.
  if (column == table->Columns.end() || !column->Cell(run).Entered) return {};

  const Real cell = column->Cell(run).Value;
  if (!g_run.UncertaintyMode) return cell;
  // Moving the point widens this step and narrows none yet, so its effect counts twice.
  const Real perturbation = module.Variables[variable].Value - cell;
  g_run.UncertaintyReferenced |= perturbation != 0;
  // With 10 in the cell and the variable moved to 10.1, the point becomes 10.2.
  return cell + 2 * perturbation;
}

Real TableIntegral(const ModuleRec& module, IntegralTermRec& term, Real integrand) {
  if (g_run.TableRunNumber == 0) return Fail(Msg::TableIntegralNeedsTable);
  // Before the first completed step the point is not looked up, so an empty cell does not fail
  // here.
  if (term.StepCount == 0) return IntegralValue(term, 0, integrand);
  const std::optional<Real> point = TablePoint(module, term.Variable);
  if (!point) return Fail(Msg::IntegrationVariableNotInTable, "Run " + std::to_string(g_run.TableRunNumber));
  return IntegralValue(term, *point, integrand);
}

// Whether the limits, the two arguments after the marker, use an unknown that is not solved yet.
bool LimitsAreUndetermined(const Evaluation& evaluation, const IntegralTermRec& term) {
  const ModuleRec& module = evaluation.Module();
  const EquationRec& equation = evaluation.Equation();
  bool in_limits = false;
  bool in_argument = false;
  bool in_earlier_argument = false;
  size_t constant = 0;
  // Walks the equation's code up to the present position, which is this call.
  for (int at = 0; at < evaluation.Position(); ++at) {
    const auto token = static_cast<Token>(equation.Code[at]);
    const int operand = HasOperand(token) ? equation.Code[++at] : 0;
    // The limits begin after the constant that equals the marker. The constants have to be counted
    // along the way, because the code does not say which one a token pushes.
    if (token == Token::PushConstant) in_limits |= equation.Constants[constant++] == term.CallMarker;
    // An argument counts once a separator closes it. The step has no separator after it, so an
    // unknown used only there is ignored.
    if (token == Token::ArgumentSeparator) in_earlier_argument |= in_argument;
    if (token == Token::PushVariable && in_limits) {
      const VariableRec& variable = module.Variables[operand];
      // Unknowns of earlier blocks already have their values; those of the present block or later
      // ones do not.
      in_argument |= variable.IsUnknown() && variable.BlockIndex >= module.CurrentBlock;
    }
  }
  return in_earlier_argument;
}

void TakeLimits(const Evaluation& evaluation, IntegralTermRec& term, IntegrationSlotRec& slot,
                const Limits& limits) {
  if (g_settings.Options.ShowWarnings && LimitsAreUndetermined(evaluation, term))
    Fail(Msg::IntegralLimitsVary);
  // A given step of 0 asks for the automatic step, for the term and for the whole slot.
  if (term.HasStepArgument && limits.Step == 0) term.AutoStep = slot.AutoStep = true;
  slot.Start = slot.Current = slot.Previous = limits.Lower;
  slot.End = limits.Upper;
  // Keeps the sign of the range: from 10 to 0 with a fraction of 0.05 the step is -0.5.
  slot.Step = slot.AutoStep ? (slot.End - slot.Start) * slot.Fraction : limits.Step;
  // The variable has to stand at the lower limit before RunIntegral reads it for the integral's
  // value.
  evaluation.Module().Variables[slot.Variable].Value = slot.Start;
}

void CheckLimits(IntegrationSlotRec& slot, const Limits& limits) {
  const auto has_moved = [](Real from, Real to) {
    // The tolerance is relative, with a floor for limits near zero: a limit of 100 may move by
    // 0.001, one of 0 by 1E-11.
    return std::abs(from - to) > 1E-5L * std::max(std::abs(to), 1E-6L);
  };
  // A step given by the equation may change on the way, so it is taken over at every check.
  if (!slot.AutoStep && !g_settings.Integral.Richardson) slot.Step = limits.Step;
  // Within a tenth of a step from the end, moved limits no longer matter.
  const bool has_ended = std::abs(slot.Previous - slot.End) <= std::abs(slot.Step) / 10;
  if (!has_ended && (has_moved(slot.Start, limits.Lower) || has_moved(slot.End, limits.Upper))) {
    // If several terms share the slot, the message is that their limits differ; with a single
    // term, that its limits vary.
    Fail(slot.TermCount > 1 ? Msg::IntegralLimitsDiffer : Msg::IntegralLimitsVary);
  }
}

// The sums are real, and would drop an imaginary part without a word. The first point and the Jacobian prove
// nothing: there the solver tries imaginary parts that a real problem does not keep.
bool HasComplexIntegrand(const IntegralTermRec& term, Complex integrand) {
  constexpr Real kRounding = 1E-6L;
  return term.StepCount > 0 && !g_run.JacobianPass &&
         std::abs(integrand.imag()) > kRounding * std::max(std::abs(integrand.real()), 1.0L);
}

}  // namespace

void RunIntegral(Evaluation& evaluation) {
  IntegralTermRec* term = FindTerm(evaluation);
  if (!term) return void(Fail(Msg::BadIntegralNesting));
  // Five values are the variable's number, the marker, the lower limit, the upper limit and the
  // step, so the limits start at index 2. A table-based call has just the first two.
  const std::span<const Real> arguments = evaluation.PopValues(term->TableBased ? 2 : 5);
  const Complex argument = evaluation.PopComplex();
  evaluation.Pop();
  if (Failed()) return;
  if (evaluation.IsComplex() && HasComplexIntegrand(*term, argument))
    return void(Fail(Msg::NotImplementedForComplex, "INTEGRAL is"));
  ModuleRec& module = evaluation.Module();
  const Real integrand = argument.real();
  if (term->TableBased) return evaluation.Push(TableIntegral(module, *term, integrand));

  IntegrationSlotRec* slot = FindIntegrationSlot(module, term->Variable);
  if (!slot) return void(Fail(Msg::BadIntegralNesting));
  const Limits limits{arguments[2], arguments[3], arguments[4]};
  // The count stays 0 while the first point is being solved, so repeated evaluations there take
  // the limits anew.
  if (term->StepCount == 0) {
    TakeLimits(evaluation, *term, *slot, limits);
  } else {
    CheckLimits(*slot, limits);
  }
  evaluation.Push(IntegralValue(*term, module.Variables[term->Variable].Value, integrand));
}

}  // namespace zor
