#pragma once

#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/equations/module.h"
#include "engine/solver/call_reach.h"
#include "engine/solver/residual_program.h"
#include "engine/solver/sparse_lu.h"
#include "engine/solver/sparse_pattern.h"

namespace zor {

// The equations of one block and as many unknowns.
struct EquationBlock {
  std::vector<EquationRec*> Equations;  // null where the set has too few
  std::vector<int> Variables;
  SparsePattern Pattern;                 // which of these variables each equation uses
  std::unique_ptr<LinearSolver> Solver;  // keeps its pivot order from one solve of the block to the next
  int FirstProgram = 0;                  // of its equations in the structure's Programs
  // Of the Jacobian at the last root found, estimated for a block of two equations or more; else 1.
  Real ConditionNumber = 1;
};

// What blocking finds out about an equation set.
struct EquationStructure {
  std::vector<EquationBlock> Blocks;
  std::vector<int> CommonVariables;  // a called set: what it reads of the main program
  bool BeingSolved = false;
  // The programs of every block's equations, block after block, made at the first solve. The equations do
  // not change while their blocks last, so a table run or a called set that solves the blocks again and
  // again translates its equations only once; and one set of programs for all the blocks spares a set of
  // many small blocks an allocation for each.
  std::optional<ResidualPrograms> Programs;
  // The residuals of the block being solved, by row, as its last pass left them in the equations: each
  // Newton step starts from them, and reading them back from the records would wait for a line at each row.
  // Here rather than in the solver, which a set that calls sets holds on the stack at every level.
  std::vector<Real> Residuals;

  EquationBlock& Block(int number) { return Blocks[number - 1]; }
  const ResidualPrograms& ProgramsFor(const ModuleRec& module);
};

// Lists the variables that the equations of one set depend on: those that they name, the guesses and limits
// linked to these, and the $COMMON variables of whatever they call.
class DependencyFinder {
 public:
  explicit DependencyFinder(const ModuleRec& module);

  // Each variable once, in order of appearance. Valid until the next call.
  std::span<const int> VariablesOf(EquationRec& equation);

 private:
  void Add(int number);

  const ModuleRec& module_;
  std::vector<int> found_;
  std::vector<char> is_found_;
  std::unordered_map<int, CallReach> reach_of_module_;
};

}  // namespace zor
