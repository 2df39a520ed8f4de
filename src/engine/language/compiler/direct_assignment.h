#pragma once

// Equations of the form "name = constant", which need no solver.

#include <optional>

#include "engine/equations/equation.h"

namespace zor {

// Gives the variable or local on the left the units of the constant. Inside a routine, the units in the
// comment on the same line count too.
void TakeUnitsFromConstant(const EquationRec& equation);

// The right side of a routine's assignment to a local, when that is one constant.
std::optional<Real> ConstantAssignedBy(const EquationRec& statement);

// Makes the variable known and the equation solved, if it has that form. Fails when the variable already has
// its value from elsewhere.
bool AssignDirectly(EquationRec& equation);

}  // namespace zor
