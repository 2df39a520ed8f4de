#pragma once

#include "engine/equations/module.h"

// What is done to the equation sets before and after their text is read.

namespace zor {

// Drops all that compiling put into the set. Its variables stay, unused.
void ClearEquationSet(ModuleRec& module);

// Before each reading of the equation text. The main program's values are put aside, so that a variable
// which the reading has not reached yet can be told from one that it has.
void PrepareEquationSets();

// After a failed reading: brings back the values that were put aside.
void RestoreSavedValues();

// Lets the second pass use what the first has found out about variables that are set further down.
void KeepKnownValuesForSecondPass();

// Leaves the main program with every variable known and no equations.
void PrepareForDoLast();

// An integration variable is given its values, so it is no unknown.
void RemoveIntegrationVariables(ModuleRec& module);

// By name, and the elements of an array by their subscripts.
void SortDisplayOrder(ModuleRec& module);

}  // namespace zor
