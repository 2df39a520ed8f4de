/*
 * Integrates one term by the trapezoid rule and adapts the step size of the slot that it steers.
 * IntegralValue gives a trial value and leaves the sum alone; a step function then commits it, so
 * the value at a point has to be asked for first. A steering term goes from Whole through
 * FirstHalf to SecondHalf, and the difference between one full step and two halves sets the next
 * size.
 */
#include "engine/solver/integrals/trapezoid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/settings.h"

namespace zor {
namespace {

Real Increment(const IntegralTermRec& term) {
  return (term.IntegrandPrevious + term.IntegrandCurrent) * term.Step / 2;
}

bool IsCheckDue(IntegralTermRec& term) {
  const IntegralSettingsRec& settings = g_settings.Integral;
  if (term.Step <= 0) return false;
  if (settings.Richardson) return true;
  // The counter moves only when the tests before it pass. With a VaryInterval of 3 it goes 1, 2, 3
  // after a check, so the third step is checked.
  if (!term.AutoStep || settings.StepFraction >= 0 || ++term.VaryCounter < settings.VaryInterval)
    return false;
  term.VaryCounter = 0;
  return true;
}

void ScaleStep(IntegrationSlotRec& slot, Real factor) {
  slot.Fraction *= factor;
  slot.Step *= factor;
}

// In place of completing the step.
void RepeatInHalves(IntegralTermRec& term, IntegrationSlotRec& slot) {
  // LastX and IntegrandPrevious still describe the start of the step, so the halves begin there.
  // After a refused second half that start is the midpoint, and the first half stays in the sum.
  term.Base = term.Sum;
  term.FullIncrement = Increment(term);
  term.Phase = StepPhase::FirstHalf;
  ScaleStep(slot, 0.5L);
  slot.Continue = true;
}

// Sets the size of the next step, which is now that of the halves. False when these were not good enough.
bool AcceptHalves(IntegralTermRec& term, IntegrationSlotRec& slot, Real half_sum) {
  constexpr Real kNegligibleSum = 1E-12L;
  const IntegralSettingsRec& settings = g_settings.Integral;
  if (!slot.AutoStep || std::abs(half_sum) <= kNegligibleSum) {
    ScaleStep(slot, 2);
    return true;
  }
  const Real error = std::abs((half_sum - term.FullIncrement) / half_sum);
  if (error < settings.IncreaseThreshold) {
    // Fraction is already halved here: from 0.04 it stands at 0.02, and becomes 0.1 after a small
    // error, or 0.04 again after a moderate one.
    slot.Fraction = std::min(5 * slot.Fraction, settings.MaxStepFraction);
  } else if (error <= settings.ReduceThreshold) {
    slot.Fraction *= 2;
  } else {
    --term.VaryCounter;
    if (slot.Fraction >= settings.MinStepFraction) return false;
    slot.Fraction = settings.MinStepFraction;
  }
  return true;
}

}  // namespace

void ResetIntegralTerm(IntegralTermRec& term) {
  const bool auto_step = !term.HasStepArgument && g_settings.Integral.StepFraction <= 0;
  // The first step is always checked.
  const int vary_counter = std::max(g_settings.Integral.VaryInterval, 0);
  term = {term.CallMarker, term.Variable, term.TableBased, term.HasStepArgument, auto_step};
  term.VaryCounter = vary_counter;
}

Real IntegralValue(IntegralTermRec& term, Real x, Real integrand) {
  term.IntegrandCurrent = integrand;
  // The first point has no step behind it, so it adds nothing to the sum.
  term.Step = term.StepCount == 0 ? 0 : x - term.LastX;
  return term.Sum + Increment(term);
}

void IntegralStep(IntegralTermRec& term, Real x) {
  ++term.StepCount;
  term.Sum += Increment(term);
  term.LastX = x;
  term.IntegrandPrevious = term.IntegrandCurrent;
}

void ControlledIntegralStep(IntegralTermRec& term, IntegrationSlotRec& slot) {
  switch (term.Phase) {
    case StepPhase::Whole:
      if (IsCheckDue(term)) return RepeatInHalves(term, slot);
      return IntegralStep(term, slot.Current);
    case StepPhase::FirstHalf:
      term.HalfSum = Increment(term);
      term.Phase = StepPhase::SecondHalf;
      return IntegralStep(term, slot.Current);
    case StepPhase::SecondHalf: {
      const Real half_sum = term.HalfSum + Increment(term);
      if (!AcceptHalves(term, slot, half_sum)) return RepeatInHalves(term, slot);
      IntegralStep(term, slot.Current);
      // This replaces the sum that IntegralStep has just made. For x squared from 0 to 2 the full
      // step gives 4, the halves 3, and (12 - 4) / 3 is the exact 8/3.
      if (g_settings.Integral.Richardson && !term.AutoStep)
        term.Sum = term.Base + (4 * half_sum - term.FullIncrement) / 3;
      term.Phase = StepPhase::Whole;
      slot.Continue = false;
    }
  }
}

}  // namespace zor
