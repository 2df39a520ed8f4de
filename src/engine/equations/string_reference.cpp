/*
 * Turns the name of a string variable into the text it holds, by rounding the variable's numeric
 * value to an index in the string table.
 */
#include "engine/equations/string_reference.h"

#include "engine/core/arithmetic.h"
#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"

namespace zor {
namespace {

StringReference ReferenceTo(Real value) {
  const int rounded = RoundToInt(value);
  // Table indexes run from 1, so a number outside the table becomes 0, the mark for no string.
  const int index = rounded >= 1 && rounded <= StringTableSize() ? rounded : 0;
  return {index, NameByIndex(index)};
}

}  // namespace

StringReference ResolveStringReference(std::string_view name) {
  if (!IsStringName(name)) return {0, std::string(name)};
  if (RoutineRec* routine = g_problem.Routines.Find(g_problem.CurrentFunction)) {
    const LocalVariableRec* local = FindLocalVariable(*routine, name);
    // A local with SlotNumber -7 reads main-program variable 7; other locals use their own Value.
    const VariableRec* common = local ? MainModule().Variables.Find(-local->SlotNumber) : nullptr;
    return ReferenceTo(common ? common->Value : local ? local->Value : 0);
  }
  const VariableRec* variable = CurrentModule().Variables.Find(FindVariable(CurrentModule(), name));
  return variable ? ReferenceTo(variable->Value) : StringReference{0, std::string(name)};
}

}  // namespace zor
