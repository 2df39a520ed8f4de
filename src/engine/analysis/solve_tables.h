#pragma once

// What the Solve Table dialog does with its entries.

#include <vector>

#include "engine/tables/table.h"

namespace zor {

// An end of the range of runs: the value of a variable, if one is named, or else a number.
struct RunLimit {
  int Number = 0;
  int Variable = 0;
};

// Sets the table's range, compiling the equations if a variable is to give it. An end outside the table
// becomes the table's own, after a question where it came from a variable. False when the user declines, or
// an error has been shown.
bool ChooseRuns(TableRec& table, RunLimit first, RunLimit last);

// Solves and records these Parametric tables in turn, each over its own range, until one fails as
// DoSolveTable.
bool SolveTables(const std::vector<int>& table_numbers);

}  // namespace zor
