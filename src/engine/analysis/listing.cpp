/*
 * Finds the equation behind a listing line again by searching the current problem, branches
 * included, and joins a line's styled runs into plain text.
 */
#include "engine/analysis/listing.h"

#include "engine/equations/problem.h"

namespace zor {
namespace {

EquationRec* FindInBranches(EquationRec* equation, const EquationRec* wanted) {
  if (!equation || equation == wanted) return equation;
  EquationRec* found = FindInBranches(equation->ThenBranch.get(), wanted);
  return found ? found : FindInBranches(equation->ElseBranch.get(), wanted);
}

}  // namespace

EquationRec* EquationLink::Find() const {
  // Address is only compared with the equations that exist now, never followed, because its
  // equation may have been deleted since.
  if (!Address || Module >= std::ssize(g_problem.ModuleList)) return nullptr;
  const RoutineRec* routine = g_problem.Routines.Find(Routine);
  for (const auto& equation : routine ? routine->Statements : g_problem.ModuleList[Module]->Equations) {
    if (EquationRec* found = FindInBranches(equation.get(), Address)) return found;
  }
  return nullptr;
}

std::string ListingLine::Text() const {
  std::string text;
  for (const ListingRun& run : Runs) text += run.Text;
  return text;
}

}  // namespace zor
