#pragma once

#include "engine/solver/block_solver.h"

namespace zor {

// Solves all blocks of a set that has integrals with limits: each integration variable steps from its lower
// to its upper limit, and the blocks that depend on it are solved at every step.
bool SolveWithIntegrals(ModuleRec& module, BlockSolver& solver);

}  // namespace zor
