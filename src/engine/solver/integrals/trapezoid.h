#pragma once

#include "engine/equations/integral_term.h"

// The trapezoid rule of one integral term, with step control by halving.

namespace zor {

// Forgets the sum, for a new integration.
void ResetIntegralTerm(IntegralTermRec& term);

// The integral up to x, where the integrand has the given value.
Real IntegralValue(IntegralTermRec& term, Real x, Real integrand);

// Makes x, the point of the last IntegralValue, the end of a completed step.
void IntegralStep(IntegralTermRec& term, Real x);

// The same for the term that steers the step of its slot. It may undo the step instead, to have it taken
// again in two halves, and adapts the step size to the difference.
void ControlledIntegralStep(IntegralTermRec& term, IntegrationSlotRec& slot);

}  // namespace zor
