/*
 * Gives main-program variables the values that a macro set and marks them known, and records each
 * by name so that RestoreMacroSetVariables can do the same again for another problem.
 */
#include "engine/equations/macro_set.h"

#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

void MakeKnown(int number, Real value) {
  ModuleRec& main = MainModule();
  VariableRec& variable = main.Variables[number];
  // Passing through the unknowns is what puts a variable among those that are displayed.
  if (variable.IsUnused()) AddToAppearanceOrder(main, number);
  if (variable.IsUnknown()) RemoveFromAppearanceOrder(main, number);
  variable.State = kStateSetByMacro;
  variable.Value = variable.SavedValue = value;
}

}  // namespace

void SetByMacro(int number, Real value) {
  const std::string& name = MainModule().Variables[number].Name;
  // The map tells letter case apart, so X and x would be two entries for one variable; whatever
  // matches goes before the present spelling is stored.
  std::erase_if(g_macro_set_variables, [&](const auto& entry) { return EqualsNoCase(entry.first, name); });
  g_macro_set_variables[name] = value;
  MakeKnown(number, value);
}

void RestoreMacroSetVariables() {
  for (const auto& [name, value] : g_macro_set_variables) {
    int number = FindVariable(MainModule(), name);
    if (number == 0) number = NewVariable(MainModule(), name);
    if (number != 0) MakeKnown(number, value);
  }
}

}  // namespace zor
