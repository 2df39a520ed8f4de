#pragma once

#include "engine/equations/equation.h"

// Equations with a single unknown are solved on their own, by a secant search. Each gets a negative block
// number, its variable becomes known, and neither takes part in the blocks any more.

namespace zor {

// One attempt on an equation of the current set. False when it failed, or is left for later without an error.
bool SolveOneEquation(EquationRec& equation);

// Solves the current set's equations in written order, pass after pass, until none with a single unknown
// is left. With `run_blocking` every set's guesses are checked and its equations blocked first. A mere
// check leaves out the equations that call routines.
void SolveSingleEquations(bool run_blocking, bool check_mode = false);

// The same for the main program ahead of a table's runs, without the calls that give each run another result.
void SolveEquationsCommonToAllRuns();

}  // namespace zor
