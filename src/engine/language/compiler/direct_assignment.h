#pragma once

// Equations of the form "name = constant", which need no solver.

#include "engine/equations/equation.h"

namespace zor {

// Gives the variable or local on the left the units of the constant. Inside a routine, the units in the
// comment on the same line count too.
void TakeUnitsFromConstant(const EquationRec& equation);

// Makes the variable known and the equation solved, if it has that form. Fails when the variable already has
// its value from elsewhere.
bool AssignDirectly(EquationRec& equation);

}  // namespace zor
