#pragma once

#include <cstdint>
#include <string>

#include "engine/equations/module.h"

namespace zor {

// What the last reading of the text noted for its summary.
struct ReadingFigures {
  int64_t CompileTime = 0;    // ms
  int DiagramItemCount = 0;   // the diagram's input items, when its inputs were used
  int DiagramInputCount = 0;  // the variables that the diagram set
};
inline ReadingFigures g_reading_figures;

int CountImportedVariables(const ModuleRec& module);

struct CompileStatistics {
  std::string Text;
  int DegreesOfFreedom = 0;  // unknowns without an equation; negative when equations are left over
};

// "There are 3 equations and 4 variables.  The problem is underspecified and cannot be solved."
// `parametric_count` variables are set in the Parametric table.
CompileStatistics MakeCompileStatistics(const ModuleRec& module, int parametric_count = 0);

}  // namespace zor
