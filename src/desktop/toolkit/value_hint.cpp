/*
 * Builds the hint for a name in the equation text. ValueHint cuts out the word at the position,
 * finds the routine or module whose text encloses that position, looks the word up among its
 * variables, and lets Describe format the result. It gives an empty text before the equations are
 * compiled and in complex mode.
 */
#include "desktop/toolkit/value_hint.h"

#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kDelimiters = "+-*/^<>()= \t\r\n,;:{}\"";

std::string_view WordAt(std::string_view text, size_t position) {
  // A negative position turns into a huge size_t and is refused here too.
  if (position >= text.size() || Contains(kDelimiters, text[position])) return {};
  // Without a delimiter before the word, npos + 1 gives 0. In "a=b2" position 3 gives start 2 and
  // the word "b2".
  const size_t start = text.find_last_of(kDelimiters, position) + 1;
  return text.substr(start, text.find_first_of(kDelimiters, position) - start);
}

template <typename Variable>
std::string Describe(std::string_view word, const Variable* variable) {
  if (!variable) return {};
  if (!g_problem.SolutionValid) return variable->Units;
  const NumberFormatRec format = variable->IsString ? NumberFormatRec{NumberStyle::String} : variable->Format;
  // Trimming removes the space that is left when there are no units.
  return std::string(
      TrimRight(std::string(word) + "=" + FormatNumber(format, variable->Value) + " " + variable->Units));
}

RoutineRec* RoutineAt(int position) {
  for (int number = 1; number <= g_problem.Routines.Count(); ++number) {
    RoutineRec& routine = g_problem.Routines[number];
    const bool in_text = !routine.FromLibrary && routine.BodyStart >= 0;
    if (in_text && position >= routine.HeaderStart && position <= routine.EndPosition) return &routine;
  }
  return nullptr;
}

const ModuleRec& ModuleAt(int position) {
  for (const auto& module : g_problem.ModuleList) {
    const bool in_text = !module->IsMain() && !module->FromLibrary && module->InUse;
    if (in_text && position >= module->TextStart && position <= module->TextEnd) return *module;
  }
  return MainModule();
}

}  // namespace

std::string ValueHint(int position) {
  const std::string_view word = WordAt(g_source.Text, position);
  if (word.empty() || !g_problem.EquationsCompiled || g_settings.Options.ComplexMode) return {};
  // Inside a routine its local variables alone count; there is no falling back to a module.
  if (RoutineRec* routine = RoutineAt(position)) return Describe(word, FindLocalVariable(*routine, word));
  const ModuleRec& module = ModuleAt(position);
  const int number = FindVariable(module, word);
  return number == 0 || module.Variables[number].IsUnused() ? "" : Describe(word, &module.Variables[number]);
}

}  // namespace zor
