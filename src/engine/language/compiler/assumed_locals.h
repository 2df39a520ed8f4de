#pragma once

// A series, a DUPLICATE loop and the range of a list function are written out while compiling. Inside a
// routine their limits may name a local that a statement further up has set to a constant.

#include <span>

#include "engine/equations/routine.h"

namespace zor {

// Notes that the statement being compiled relies on the present values of the locals in these slots.
void AssumeLocalValues(std::span<const int> slots);

// At the END of the routine: fails, pointing at the statement, when a jump can bring it another value.
bool CheckAssumedLocals(const RoutineRec& routine);

}  // namespace zor
