#pragma once

#include "engine/solver/evaluation.h"

namespace zor {

// One output of a MODULE or SUBPROGRAM that is solved as a problem of its own. The stack holds the inputs
// and the number of the output. The set is solved again only when something that it reads has changed.
void RunModuleCall(Evaluation& evaluation);

}  // namespace zor
