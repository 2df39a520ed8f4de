#pragma once

// The units of the variables of one statement of a FUNCTION or PROCEDURE.

#include <string>
#include <vector>

#include "engine/equations/routine.h"

namespace zor {

struct StatementVariable {
  std::string Name;  // "X[ ]" for an array
  std::string Units;
  int Slot = 0;  // of the local, or of an array's first element; minus the number of a main-program variable
};

// In alphabetical order.
std::vector<StatementVariable> ListStatementVariables(const RoutineRec& routine,
                                                      const EquationRec& statement);

// Those of an element go to the whole array. Units that are as they were change nothing.
void StoreStatementUnits(RoutineRec& routine, const std::vector<StatementVariable>& variables);

}  // namespace zor
