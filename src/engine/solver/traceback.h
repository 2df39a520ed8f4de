#pragma once

#include <string>
#include <vector>

#include "engine/core/statement.h"

namespace zor {

struct EquationRec;
struct ModuleRec;

// One of the calls that were in progress when the last evaluation failed.
struct TracebackRec {
  std::string Name;    // of the routine, or else of the equation set
  int CallNumber = 0;  // 0 for the main program
  std::string EquationText;
  TextRange Range;
  bool FromLibrary = false;
  bool Private = false;
};

// The innermost call first. It is written while a failure unwinds, so a good evaluation pays nothing.
inline std::vector<TracebackRec> g_traceback;

// The failure came from the model's own CALL ERROR. A table run clears this before each row.
inline bool g_error_call_raised = false;

// Every evaluation clears it, and nearly always finds it empty: the clearing of entries is out of line.
void ClearTracebackEntries();
inline void ClearTraceback() {
  if (!g_traceback.empty()) ClearTracebackEntries();
}

// The block of the main program in which the last evaluation failed; kNoBlock when it succeeded.
int EvaluationStopBlock();

// `routine` is 0 for an equation of the module itself. The equation may be null.
void RecordTraceback(const ModuleRec& module, int routine, const EquationRec* equation);

}  // namespace zor
