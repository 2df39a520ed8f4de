/*
 * Builds and finds the local names of routines, and carries the user's units and formats across a
 * rebuild. KeepUserLocalInfo puts them in PendingLocalInfo before a routine is discarded, and
 * NewLocalVariable takes them back when a matching local is made again. An entry is used once and
 * then erased.
 */
#include "engine/equations/routine.h"

#include <algorithm>

#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

void TakeBackUserInfo(LocalVariableRec& local, const RoutineRec& routine) {
  auto& pending = g_problem.PendingLocalInfo;
  const auto kept = std::find_if(pending.begin(), pending.end(), [&](const LocalVariableRec& entry) {
    if (!EqualsNoCase(entry.Name, local.Name)) return false;
    if (EqualsNoCase(entry.UpperName, routine.Name)) return true;
    // The same place in the table is taken for a renamed routine, unless the old name is still in the text.
    return entry.RoutineNumber == local.RoutineNumber && !ContainsNoCase(g_source.Text, entry.UpperName);
  });
  if (kept == pending.end()) return;
  local.Units = kept->Units;
  local.Format = kept->Format;
  local.ShowInSolution = kept->ShowInSolution;
  // Units alone are enough to mark the local, so that the next KeepUserLocalInfo keeps them again.
  local.InfoSet = kept->InfoSet || !kept->Units.empty();
  pending.erase(kept);
}

}  // namespace

LocalVariableRec& NewLocalVariable(int routine_number, int slot_number, std::string_view name) {
  RoutineRec& routine = g_problem.Routines[routine_number];
  LocalVariableRec local;
  local.Name = name.substr(0, kMaxNameLength);
  local.UpperName = ToUpper(local.Name);
  local.SlotNumber = slot_number;
  local.RoutineNumber = routine_number;
  local.IsString = IsStringName(local.Name);
  if (local.IsString) local.Format.Style = NumberStyle::String;
  TakeBackUserInfo(local, routine);

  // The size before the append is the place of the new local. A name already in the index keeps
  // its first place, so a look-up finds the earlier local.
  routine.LocalIndex.emplace(local.UpperName, routine.Locals.size());
  return routine.Locals.emplace_back(std::move(local));
}

LocalVariableRec* FindLocalVariable(RoutineRec& routine, std::string_view name) {
  const auto found = routine.LocalIndex.find(ToUpper(name.substr(0, kMaxNameLength)));
  return found == routine.LocalIndex.end() ? nullptr : &routine.Locals[found->second];
}

int FindRoutine(std::string_view name) {
  for (int number = 1; number <= g_problem.Routines.Count(); ++number) {
    if (EqualsNoCase(g_problem.Routines[number].Name, name)) return number;
  }
  return 0;
}

void KeepUserLocalInfo(const RoutineRec& routine) {
  for (const LocalVariableRec& local : routine.Locals) {
    // The copy's UpperName gives way to the routine's name, which TakeBackUserInfo compares.
    if (local.InfoSet) g_problem.PendingLocalInfo.emplace_back(local).UpperName = routine.Name;
  }
}

}  // namespace zor
