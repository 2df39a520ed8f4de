#pragma once

// The four pages of the Debug window.

#include "engine/analysis/listing.h"

namespace zor {

struct ModuleRec;

// Why the set has more or fewer equations than unknowns. The main program must have been blocked.
Listing ListDiagnosis(const ModuleRec& module);

// The variables that stand at a limit, and the equations that were not solved to tolerance.
Listing ListConstrained();

// Checks the units of every equation afresh.
Listing ListUnitCheck();

// The calls that were in progress at the last error, the innermost first.
Listing ListTraceback();

}  // namespace zor
