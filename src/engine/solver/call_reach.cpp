/*
 * Walks everything that a routine or a set can reach through calls and gathers what its results
 * depend on besides the arguments. Bodies go onto a list of pending equations; following one may
 * add the bodies that it calls and its branches, until the list is empty. Call depth therefore
 * costs no stack. ResolveCall may rewrite the routine number in a call record on the way.
 */
#include "engine/solver/call_reach.h"

#include <algorithm>
#include <unordered_set>

#include "engine/equations/problem.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

class ReachSearch {
 public:
  void AddRoutine(int number) {
    const RoutineRec* routine = g_problem.Routines.Find(number);
    if (!routine || !AddBody(routine->Statements)) return;
    reach_.Uncacheable |= routine->NoCache;
    for (const LocalVariableRec& local : routine->Locals) {
      // A negative slot is a main program variable's number negated: -7 stands for variable 7.
      if (local.SlotNumber < 0) reach_.CommonVariables.push_back(-local.SlotNumber);
    }
  }

  void AddModule(const ModuleRec& module) {
    if (!AddBody(module.Equations)) return;
    for (int number : module.BoundVariables) {
      if (const int link = module.Variables[number].MainLink; link > 0)
        reach_.CommonVariables.push_back(link);
    }
  }

  CallReach Finish() {
    while (!pending_.empty()) {
      EquationRec& equation = *pending_.back();
      pending_.pop_back();
      Follow(equation);
    }
    std::vector<int>& common = reach_.CommonVariables;
    std::erase_if(common, [](int number) { return !MainModule().Variables.Has(number); });
    std::sort(common.begin(), common.end());
    common.erase(std::unique(common.begin(), common.end()), common.end());
    return std::move(reach_);
  }

 private:
  bool AddBody(const EquationList& body) {
    // Each body is entered once, by its address, which ends the walk when routines call themselves
    // or each other.
    if (!seen_.insert(&body).second) return false;
    for (const auto& equation : body) pending_.push_back(equation.get());
    return true;
  }

  void Follow(EquationRec& equation) {
    reach_.VariesByRun |= !equation.Solvable;
    ForEachToken(equation, [this](Token token, int) {
      reach_.VariesByRun |= token == Token::PushTableRun || token == Token::PushLoopCounter;
      // Relies on the lookup tokens standing together in the enumeration, from Interpolate to
      // LookupRow.
      reach_.UsesLookupCells |= token >= Token::Interpolate && token <= Token::LookupRow;
    });
    for (CallRec& call : equation.CallList) AddRoutine(ResolveCall(call));
    if (const ModuleRec* module = CalledModule(equation)) AddModule(*module);
    // The branches are queued here because AddBody takes only the top equations of a body.
    if (equation.ThenBranch) pending_.push_back(equation.ThenBranch.get());
    if (equation.ElseBranch) pending_.push_back(equation.ElseBranch.get());
  }

  CallReach reach_;
  std::unordered_set<const EquationList*> seen_;
  std::vector<EquationRec*> pending_;
};

}  // namespace

CallReach ReachOfRoutine(int routine) {
  ReachSearch search;
  search.AddRoutine(routine);
  return search.Finish();
}

CallReach ReachOfModule(const ModuleRec& module) {
  ReachSearch search;
  search.AddModule(module);
  return search.Finish();
}

int ResolveCall(CallRec& call) {
  // A negative index is left as it is, and its name is not looked up.
  if (call.RoutineIndex < 0) return 0;
  const RoutineRec* hinted = g_problem.Routines.Find(call.RoutineIndex);
  if (!hinted || !EqualsNoCase(hinted->UpperName, call.Name)) call.RoutineIndex = FindRoutine(call.Name);
  return call.RoutineIndex;
}

ModuleRec* CalledModule(const EquationRec& equation) {
  // CallCount serves as an index into ModuleList: with three entries, only 1 and 2 give a set.
  const int index = equation.CallCount;
  return index > 0 && index < std::ssize(g_problem.ModuleList) ? g_problem.ModuleList[index].get() : nullptr;
}

}  // namespace zor
