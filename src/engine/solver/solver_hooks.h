#pragma once

#include <functional>
#include <string_view>

namespace zor {

struct ModuleRec;

// What the solver asks of the folders above it. Any of these may be empty.
struct SolverHooks {
  struct Size {
    int Width = 0;
    int Height = 0;
  };

  // A MODULE or SUBPROGRAM has been solved for a call, and is still the current set: time for its $EXPORTs.
  std::function<void(ModuleRec& module)> CalledSetSolved;

  // The user wants to see which equations of this set are constrained.
  std::function<void(ModuleRec& module)> ShowConstrainedEquations;

  // The Integral table has a new row at a multiple of its output interval; an animation shows it, and where
  // the integration stands: the integration variable's value at the row, in that variable's format.
  std::function<void(int row, std::string_view point)> IntegralRowStored;

  // The drawing area of the child diagram of that name, else of the main one, in pixels.
  std::function<Size(std::string_view name)> DiagramSize;
};
inline SolverHooks g_solver_hooks;

}  // namespace zor
