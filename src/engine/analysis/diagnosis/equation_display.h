#pragma once

// How the Residuals and Debug windows speak of an equation, and what they do to one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/equations/module.h"

namespace zor {

// Whether this is a distributable program that must not show its equations.
bool EquationsHidden();

// "@2\1.x" becomes "Pump\1.x".
std::string FixAtSigns(std::string_view text);

// For the equation of one output of the CALL statement at `place`, that statement; any other text as it is.
std::string FixCall(std::string_view text, TextRange place);

// Each once, in order of appearance, followed by the variables of its integrals.
std::vector<int> VariablesOfEquation(const EquationRec& equation);

// " x=1 [m]   y=2   "
std::string DescribeValues(const EquationRec& equation, const ModuleRec& module, bool show_units);

// The lines of the equation text that hold the range, without the last line end.
TextRange WholeLinesAt(TextRange range);

// Where the statement at `place` names the variable. Failing that, the statement's lines.
TextRange LocateVariable(TextRange place, std::string_view name);

// Takes the equation out of the unit check or puts it back, for this compile and the later ones.
void EnableUnitChecking(EquationRec& equation, bool enabled);

}  // namespace zor
