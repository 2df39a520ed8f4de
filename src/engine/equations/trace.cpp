/*
 * Finds a traced variable by its number and appends the main program's present value to its
 * history, up to TraceCapacity.
 */
#include "engine/equations/trace.h"

#include "engine/equations/problem.h"

namespace zor {

TracedVariable* FindTracedVariable(int number) {
  for (TracedVariable& traced : g_trace.TracedVariables) {
    if (traced.Number == number) return &traced;
  }
  return nullptr;
}

void RecordTracedValue(int number) {
  TracedVariable* traced = FindTracedVariable(number);
  if (!traced || !CurrentModule().IsMain()) return;
  // Later values are dropped, and Block stays that of the last one stored.
  if (std::ssize(traced->Values) >= g_trace.TraceCapacity) return;
  traced->Values.push_back(MainModule().Variables[number].Value);
  traced->Block = MainModule().CurrentBlock;
}

}  // namespace zor
