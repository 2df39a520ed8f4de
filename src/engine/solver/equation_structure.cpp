/*
 * Translates a set's equations into residual programs once, and lists what each equation depends
 * on, directly or through links and calls. The finder reuses one list and its flags from equation
 * to equation.
 */
#include "engine/solver/equation_structure.h"

#include <vector>

#include "engine/solver/routine_runtime.h"

namespace zor {

const ResidualPrograms& EquationStructure::ProgramsFor(const ModuleRec& module) {
  if (!Programs) {
    std::vector<EquationRec*> equations;
    for (EquationBlock& block : Blocks) {
      // Blocks of 2, 3 and 1 equations start at 0, 2 and 5; null equations keep their place in the
      // count.
      block.FirstProgram = static_cast<int>(equations.size());
      equations.insert(equations.end(), block.Equations.begin(), block.Equations.end());
    }
    Programs.emplace().Build(equations, module);
  }
  return *Programs;
}

DependencyFinder::DependencyFinder(const ModuleRec& module)
    : module_(module), is_found_(module.VariableCount() + 1) {}

std::span<const int> DependencyFinder::VariablesOf(EquationRec& equation) {
  // Resetting only the flags set last time spares a pass over the whole module.
  for (int number : found_) is_found_[number] = false;
  found_.clear();

  ForEachToken(equation, [&](Token token, int operand) {
    if (token != Token::PushVariable && token != Token::PushImaginaryPart) return;
    const VariableRec& variable = module_.Variables[operand];
    Add(operand);
    // Most variables have no linked guess or limits.
    for (int link : {variable.GuessLink, variable.LowerLimitLink, variable.UpperLimitLink}) {
      if (link != 0) Add(link);
    }
  });
  // The string variable that names a table or a column is never pushed: its number stands behind an offset.
  for (const VariableCodeRec& code : equation.VariableCodes) {
    // A constant of 1007 with an offset of 1000 gives variable 7.
    if (code.Offset > 0) Add(static_cast<int>(equation.Constants[code.Constant]) - code.Offset);
  }
  // Common variables carry the main program's numbers, which would mean other variables in a
  // called set.
  if (!module_.IsMain()) return found_;

  for (CallRec& call : equation.CallList) {
    if (const int routine = ResolveCall(call)) {
      for (int number : RuntimeOf(routine).Reach.CommonVariables) Add(number);
    }
  }
  if (const ModuleRec* called = CalledModule(equation)) {
    const auto [reach, is_new] = reach_of_module_.try_emplace(called->Index);
    if (is_new) reach->second = ReachOfModule(*called);
    for (int number : reach->second.CommonVariables) Add(number);
  }
  return found_;
}

void DependencyFinder::Add(int number) {
  // The range test comes first because the number indexes the flags.
  if (!module_.Variables.Has(number) || is_found_[number]) return;
  is_found_[number] = true;
  found_.push_back(number);
}

}  // namespace zor
