#pragma once

#include <cstdint>
#include <optional>

#include "engine/platform/scoped_value.h"

namespace zor {

// When the outermost solve or routine call began: the stop criteria's time limit counts from there, so a
// called set or routine shares the limit of what called it.
extern std::optional<int64_t> g_solve_start;

// Starts the clock unless a solve or call that is under way has started it.
class SolveClock {
 public:
  SolveClock();

 private:
  ScopedValue<std::optional<int64_t>> start_;
};

// For a loop that may not end by itself: fails when the time limit has passed or the user asked to stop.
bool CheckTimeLimit();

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
