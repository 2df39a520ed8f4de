#pragma once

#include "engine/equations/module.h"

namespace zor {

// For a newly compiled INTEGRAL with limits: gives its variable a slot and takes it out of the unknowns.
// Fails when the set has too many integration variables.
bool RegisterIntegralTerm(ModuleRec& module, IntegralTermRec& term, bool has_step_argument);

// Registers all such terms of the set's equations anew and returns their number; 0 after a failure.
int CountIntegralTerms(ModuleRec& module);

// After a run of the Parametric table: the table-based integrals of the main program complete their step.
void AdvanceTableIntegrals();

}  // namespace zor
