/*
 * Empties the stored results and clears the flags that call them valid.
 */
#include "engine/results/results.h"

#include "engine/equations/problem.h"

namespace zor {

void DiscardResults() {
  g_problem.SolutionValid = g_problem.IterationValuesAvailable = g_problem.ResidualsAvailable = false;
  g_results = {};
}

}  // namespace zor
