#pragma once

// Leaving the unused variables out of a saved document.

#include <string>
#include <utility>
#include <vector>

#include "engine/equations/module.h"
#include "engine/plot/plot_object.h"

namespace zor {

// Every number of a main-program variable that a document stores outside the variables themselves.
void ForEachStoredVariableNumber(const VariableNumberVisitor& visit);

// The new numbers, by the old ones, when only the variables that stand in an equation or among `named` are
// kept; 0 for the others.
std::vector<int> NumbersOfUsedVariables(const std::vector<int>& named);

// While this exists the main program has only the variables that an equation, a table, a plot, the diagram or
// an analysis uses, and all of those name them by their new numbers. Nothing may be compiled or solved
// meanwhile.
class ScopedPurge {
 public:
  ScopedPurge();
  ~ScopedPurge();
  ScopedPurge(const ScopedPurge&) = delete;
  ScopedPurge& operator=(const ScopedPurge&) = delete;

 private:
  Numbered<VariableRec> variables_;
  std::vector<std::string> comments_;
  std::vector<std::pair<int*, int>> old_numbers_;
};

}  // namespace zor
