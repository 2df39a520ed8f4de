/*
 * Resolves a name or units text: a string variable's value is taken as an index into the string
 * table, whose text replaces the name, and comments are then cut out if asked. A string variable
 * that leads to no table entry leaves its own name.
 */
#include "engine/equations/name_text.h"

#include <optional>

#include "engine/core/arithmetic.h"
#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"

namespace zor {
namespace {

// Does nothing when the part is not closed. The search for the end starts one past the opening, so
// that the same character can serve for both.
void RemoveFirstPart(std::string& text, char opening, char closing) {
  const size_t start = text.find(opening);
  if (start == std::string::npos) return;
  const size_t end = text.find(closing, start + 1);
  if (end != std::string::npos) text.erase(start, end - start + 1);
}

std::optional<Real> StringVariableValue(std::string_view name, int routine_number) {
  if (RoutineRec* routine = g_problem.Routines.Find(routine_number)) {
    const LocalVariableRec* local = FindLocalVariable(*routine, name);
    if (!local) return std::nullopt;
    // A $COMMON name has a negative slot: -7 reads main-program variable 7. A positive slot gives
    // a negative number, which finds nothing, and the local's own value counts.
    const VariableRec* common = MainModule().Variables.Find(-local->SlotNumber);
    return common ? common->Value : local->Value;
  }
  const VariableRec* variable = CurrentModule().Variables.Find(FindVariable(CurrentModule(), name));
  return variable ? std::optional(variable->Value) : std::nullopt;
}

}  // namespace

std::string StripNameComments(std::string_view name) {
  std::string text(name);
  RemoveFirstPart(text, '\\', '\\');
  RemoveFirstPart(text, '{', '}');
  return text.substr(0, kMaxNameLength);
}

std::string GetNameText(std::string_view name, int routine_number, NameComments comments) {
  name = name.substr(0, kMaxNameLength);
  if (name == "-") return {};
  if (name.size() > 1 && name.ends_with('$')) {
    const std::optional<Real> value = StringVariableValue(name, routine_number);
    if (!value) return std::string(name);
    const int index = RoundToInt(*value);
    if (index > kUnknownString && index <= StringTableSize()) {
      name = std::string_view(NameByIndex(index)).substr(0, kMaxNameLength);
    }
  }
  return comments == NameComments::Strip ? StripNameComments(name) : std::string(name);
}

}  // namespace zor
