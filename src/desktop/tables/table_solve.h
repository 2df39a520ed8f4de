#pragma once

// What the windows do around the solve of a Parametric table.

#include <functional>

namespace zor {

// Puts the results windows away, runs `solve` (DoSolveTable or SolveTables), and shows the table and the
// notice of any warnings. Returns what `solve` did.
bool CalculateTables(const std::function<bool()>& solve);

// Solves those runs of the current Parametric table, which keeps its own range.
void SolveRunRange(int first, int last);

}  // namespace zor
