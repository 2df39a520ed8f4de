/*
 * Remembers which constant a local held when a statement relied on it during compiling, and later
 * searches the routine's flow for a path that brings another value to that statement.
 * AssumeLocalValues appends records to g_compile.AssumedLocals, and CheckAssumedLocals walks
 * forward from each place that gives the local a different value, through jumps and both branches
 * of an IF. The check needs the complete statement list, because a GOTO further down can lead back
 * up.
 */
#include "engine/language/compiler/assumed_locals.h"

#include <algorithm>
#include <array>

#include "engine/core/errors.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/language/compiler/direct_assignment.h"
#include "engine/language/compiler/help_topics.h"
#include "engine/language/compiler/names.h"

namespace zor {
namespace {

// What a statement may do: an IF one of its branches, where a missing one is null.
std::array<const EquationRec*, 2> OutcomesOf(const EquationRec& statement) {
  // BeginsWith rejects the null of a missing ELSE, so the search takes it as going on to the next
  // statement.
  if (statement.ThenBranch) return {statement.ThenBranch.get(), statement.ElseBranch.get()};
  return {&statement, &statement};
}

bool BeginsWith(const EquationRec* statement, Token token) {
  return statement && statement->Code.size() >= 2 && static_cast<Token>(statement->Code[0]) == token;
}

bool Assigns(const EquationRec* statement, int slot) {
  return BeginsWith(statement, Token::PushLocal) && statement->Code[1] == slot;
}

// The statements that begin with another value in the local.
std::vector<size_t> StartsOfOtherValues(const RoutineRec& routine, const AssumedLocal& assumed) {
  std::vector<size_t> starts;
  // Slots 1 to InputCount hold the inputs, whose values come from the caller and so differ from
  // the start.
  if (assumed.Slot >= 1 && assumed.Slot <= routine.InputCount) starts.push_back(0);
  for (size_t at = 0; at < routine.Statements.size(); ++at) {
    for (const EquationRec* outcome : OutcomesOf(*routine.Statements[at])) {
      if (Assigns(outcome, assumed.Slot) && ConstantAssignedBy(*outcome) != assumed.Value)
        starts.push_back(at + 1);
    }
  }
  return starts;
}

bool OtherValueMayArrive(const RoutineRec& routine, const AssumedLocal& assumed) {
  const EquationList& statements = routine.Statements;
  std::vector<size_t> pending = StartsOfOtherValues(routine, assumed);
  std::vector<bool> seen(statements.size());
  while (!pending.empty()) {
    const size_t at = pending.back();
    pending.pop_back();
    if (at == assumed.Statement) return true;
    // A path ends past the last statement, which is also where a label without a statement leads.
    if (at == statements.size() || seen[at]) continue;
    seen[at] = true;
    for (const EquationRec* outcome : OutcomesOf(*statements[at])) {
      if (BeginsWith(outcome, Token::Goto)) {
        const auto is_target = [&](const auto& statement) { return statement->Label == outcome->Code[1]; };
        pending.push_back(std::find_if(statements.begin(), statements.end(), is_target) - statements.begin());
      } else if (!Assigns(outcome, assumed.Slot)) {
        // An assignment ends the path: it either restores the assumed value or is a start of its
        // own.
        pending.push_back(at + 1);
      }
    }
  }
  return false;
}

}  // namespace

void AssumeLocalValues(std::span<const int> slots) {
  for (const int slot : slots) {
    const RoutineRec& routine = *RoutineBeingCompiled();
    // The limits of a loop are read between two statements.
    const size_t statement = g_compile.FirstNewStatement.value_or(routine.Statements.size());
    g_compile.AssumedLocals.push_back({slot, routine.Locals[slot].Value, statement, g_compile.Place});
  }
}

bool CheckAssumedLocals(const RoutineRec& routine) {
  for (const AssumedLocal& assumed : g_compile.AssumedLocals) {
    if (!OtherValueMayArrive(routine, assumed)) continue;
    g_compile.Place = assumed.Place;
    return FailWithHelp(help::kDuplicate, Msg::LoopLimitUndefined, "", routine.Locals[assumed.Slot].Name);
  }
  return true;
}

}  // namespace zor
