#pragma once

namespace zor {

// Solves the current set block by block, integrating where it has integrals, and blocks it first unless
// that has been done. The result is in the variables; after a failure they hold the last iterate.
bool SolveEquationSet();

// Looks for an equation that a solution left above the tolerance, as a variable's limit can. With
// `stop_at_first` that is left as the pending error. Otherwise the user is told, and the solution counts as
// invalid.
void CheckConstrainedResults(bool stop_at_first);

// Forgets what routines and called sets remember of earlier calls, with their counts and times. For the
// start of a reading.
void ResetCallHistory();

}  // namespace zor
