#pragma once

#include <memory>
#include <string_view>

#include "engine/equations/equation.h"

namespace zor {

// Compiles an equation such as "y=2*x" for the calculator, a macro or a table column. The record joins no set
// and may be evaluated as often as wanted. Its names are those of the current set: new ones are created
// there, but none becomes an unknown and none is given a value. Null after an error.
std::unique_ptr<EquationRec> CompileExpression(std::string_view equation);

// Creates the variables, such as X[i], that stand for all the elements in a line of a DUPLICATE loop as it
// was written. It never leaves an error.
void CompileLoopTemplate(std::string_view equation);

}  // namespace zor
