#pragma once

#include "engine/equations/module.h"

namespace zor {

// Solves the equations that have just been compiled, reports a failure, and does the work that follows a
// calculation. An uncertainty run, which solves by itself, gets only the equations' count checked, unless
// `do_last_pending` says that $DOLAST equations wait for this solution.
bool SolveCompiledEquations(bool do_last_pending);

// Tells the user that the set has more or fewer equations than unknowns, and offers the diagnosis.
void ReportNotSquare(const ModuleRec& module);

}  // namespace zor
