/*
 * Looks names up by a linear scan, ignoring case, in two lists that number their routines
 * separately.
 */
#include "engine/solver/outside_routines.h"

#include "engine/platform/text.h"

namespace zor {
namespace {

int FindIn(const Numbered<OutsideRoutineRec>& routines, std::string_view name) {
  // Places count from 1, which leaves 0 to mean not found; of duplicate names the lowest number
  // wins.
  for (int number = 1; number <= routines.Count(); ++number) {
    if (EqualsNoCase(routines[number].Name, name)) return number;
  }
  return 0;
}

}  // namespace

int FindOutsideFunction(std::string_view name) { return FindIn(g_outside_routines.Functions, name); }
int FindOutsideProcedure(std::string_view name) { return FindIn(g_outside_routines.Procedures, name); }

}  // namespace zor
