#pragma once

#include <utility>
#include <vector>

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

// The values of the main program's unknowns before a solve step gives them their guesses. Those that the step
// leaves unknown take them back, or the last solution's when they had none, so that no window shows a guess
// as if it had been solved.
class UnsolvedValues {
 public:
  UnsolvedValues();
  void Restore() const;

 private:
  std::vector<std::pair<int, Real>> before_;
};

// Lets the second pass use what the first has found out about variables that are set further down.
void KeepKnownValuesForSecondPass();

// Leaves the main program with every variable known and no equations.
void PrepareForDoLast();

// An integration variable is given its values, so it is no unknown.
void RemoveIntegrationVariables(ModuleRec& module);

// By name, and the elements of an array by their subscripts.
void SortDisplayOrder(ModuleRec& module);

}  // namespace zor
