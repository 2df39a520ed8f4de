/*
 * Keeps g_traceback, the list of calls under way when an evaluation failed, and tells from it
 * whether the last evaluation stopped, and in which block.
 */
#include "engine/solver/traceback.h"

#include "engine/equations/problem.h"

namespace zor {

void ClearTracebackEntries() { g_traceback.clear(); }

int EvaluationStopBlock() { return g_traceback.empty() ? kNoBlock : MainModule().CurrentBlock; }

void RecordTraceback(const ModuleRec& module, int routine, const EquationRec* equation) {
  constexpr size_t kMaxRecords = 200;
  // Callers are recorded after the calls they made, so a deep recursion keeps its innermost 200.
  if (g_traceback.size() >= kMaxRecords) return;

  const std::string text = equation ? equation->Text : "";
  const TextRange range = equation ? equation->Range() : TextRange();
  if (const RoutineRec* called = g_problem.Routines.Find(routine)) {
    g_traceback.push_back(
        {called->Name, called->CallCount, text, range, called->FromLibrary, called->Private});
  } else {
    g_traceback.push_back({module.Name, module.SolveCount, text, range, module.FromLibrary, module.Private});
  }
}

}  // namespace zor
