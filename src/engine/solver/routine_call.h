#pragma once

#include <string>

#include "engine/equations/routine.h"
#include "engine/solver/evaluation.h"

// Calls of FUNCTIONs and PROCEDUREs.

namespace zor {

// The stack holds the arguments, for a procedure the number of the output wanted, and the routine's number.
void RunRoutineCall(Evaluation& evaluation);

// An element whose subscripts are known only now. The stack holds a sub-code, the array's name, the
// subscripts, and their count plus one.
void RunArrayElement(Evaluation& evaluation);

// The value of a local, or for a negative slot of a $COMMON variable. Fails when it has none.
Real ReadLocal(int routine, int slot);

// "FUNCTION f", for messages.
std::string RoutineTitle(const RoutineRec& routine);

}  // namespace zor
