#pragma once

#include <vector>

#include "engine/platform/real.h"

namespace zor {

inline constexpr int kMaxTracedVariables = 255;

// The values that a main-program variable named by $TRACE took during a solve.
struct TracedVariable {
  int Number = 0;
  std::vector<Real> Values;  // the guess first
  int Block = 0;             // being solved when the last value was taken
};

struct TraceState {
  std::vector<TracedVariable> TracedVariables;
  int TraceCapacity = 1000;  // values for each variable
};
inline TraceState g_trace;

TracedVariable* FindTracedVariable(int number);

// Appends the present value, if the current set is the main program and the variable is traced. The solver
// asks at every move of every variable, and most problems trace nothing.
void RecordTracedValue(int number);
inline void TraceValue(int number) {
  if (!g_trace.TracedVariables.empty()) RecordTracedValue(number);
}

}  // namespace zor
