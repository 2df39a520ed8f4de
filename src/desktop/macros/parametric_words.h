#pragma once

namespace zor {

// NewTable, AlterValues, SolveTable, and the stores into Parametric and Lookup cells.
void AddParametricWords();

}  // namespace zor
