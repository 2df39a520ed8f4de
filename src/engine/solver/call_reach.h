#pragma once

#include <cstdint>
#include <vector>

#include "engine/equations/module.h"

namespace zor {

// What the results of a routine or a called set depend on besides the arguments, through any depth of calls.
struct CallReach {
  std::vector<int> CommonVariables;  // of the main program
  bool Uncacheable = false;          // equal arguments may give different results
  bool VariesByRun = false;          // so may the runs of a table: it reads their number or cells, or RANDOM
  bool UsesLookupCells = false;
};

// Counts the statements that have changed a Lookup cell.
inline int64_t g_lookup_revision = 0;

CallReach ReachOfRoutine(int routine);
CallReach ReachOfModule(const ModuleRec& module);

// The routine that a call names, or 0. Routines are renumbered when others are disposed of, so the record's
// number is only a hint, which this corrects.
int ResolveCall(CallRec& call);

// The set that the equation calls for an output, or null.
ModuleRec* CalledModule(const EquationRec& equation);

}  // namespace zor
