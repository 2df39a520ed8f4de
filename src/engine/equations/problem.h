#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/equations/module.h"
#include "engine/equations/routine.h"

// The equation sets and routines of the open problem and of the loaded libraries.

namespace zor {

struct ProblemState {
  std::vector<std::unique_ptr<ModuleRec>> ModuleList;  // the main program first
  ModuleRec* CurrentModule = nullptr;                  // the set being compiled or solved
  Numbered<RoutineRec> Routines;
  int CurrentFunction = 0;  // the routine being compiled or run
  std::vector<LocalVariableRec> PendingLocalInfo;

  // By main-program variable number, so entry 0 is unused.
  std::vector<std::string> VariableComments;

  // Counts the problems that have replaced one another, so that variable numbers copied out of an earlier
  // one are known not to name this one's variables.
  int Generation = 0;

  bool EquationsCompiled = false;   // the text is compiled and has not changed since
  bool SolutionValid = false;       // the last calculation gave a solution
  bool RecompileRequested = false;  // the first pass has asked for a second
  bool ExpressionMode = false;      // a standalone expression is being compiled

  // What a failed calculation has left to look at, until the next compile.
  bool ResidualsAvailable = false;
  bool IterationValuesAvailable = false;
};
inline ProblemState g_problem;

inline ModuleRec& MainModule() { return *g_problem.ModuleList.front(); }
inline ModuleRec& CurrentModule() { return *g_problem.CurrentModule; }

// Leaves an empty main program and nothing else, libraries included.
void InitMainModule();

ModuleRec& NewModule();

// A MODULE or SUBPROGRAM by name, ignoring case; never the main program.
ModuleRec* FindModule(std::string_view name);

// The same, made ready for its body to be compiled, and created when there is none.
ModuleRec& FindOrAddModule(std::string_view name);

enum class ResetMode {
  KeepRoutines = 0,
  DisposeRoutines = 1,  // after a change of settings; also tells the editor
};

// Drops the compiled equations and the solution. Variables keep their values, guesses and typed units.
void ResetSolution(ResetMode mode);

void DisposeEquations(ModuleRec& module);
void ClearModuleVariables(ModuleRec& module);

// These keep what libraries brought, renumbered without gaps.
void DisposeFunctions();
void DisposeModules();

}  // namespace zor
