#pragma once

// Making Parametric tables, and choosing their columns. Variables are the main program's, by number.

#include <string>
#include <vector>

#include "engine/tables/table.h"

namespace zor {

// The name, with "(copy)" appended as long as a Parametric table has it.
std::string UnusedParametricName(std::string name);

// Adds a blank table, which becomes the current one, and records the NewTable line. Null, with the error
// pending, when it would be too large.
TableRec* NewParametricTable(std::string name, int runs, const std::vector<int>& variables);

// Gives the table these columns. Those that it has already keep all they hold.
bool SetTableVariables(TableRec& table, const std::vector<int>& variables);

}  // namespace zor
