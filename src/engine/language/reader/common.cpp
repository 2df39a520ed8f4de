/*
 * Carries out $COMMON, which gives a routine or module access to variables of the main program.
 * Each name is found or created in the main program first, and its number there is then linked to
 * a local variable of the routine or a bound variable of the module. Errors stay pending, and
 * ProcessCommon says only whether the statement was a $COMMON.
 */
#include "engine/language/reader/common.h"

#include "engine/core/errors.h"
#include "engine/core/run_state.h"
#include "engine/core/text_items.h"
#include "engine/equations/problem.h"
#include "engine/equations/titles.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/names.h"
#include "engine/language/directives/item_lists.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kCommon = "$COMMON";

// Being named here does not make a variable an unknown: only an equation does.
int FindOrCreate(ModuleRec& module, std::string_view name) {
  // A pending error also returns here, so that no variable is made for a name whose lookup failed.
  if (const int number = FindModuleVariable(module, name); number > 0 || Failed()) return number;
  const int number = NewVariable(module, name);
  if (number > 0) module.Variables[number].Value = kNoValue;
  return number;
}

void ShareWithRoutine(RoutineRec& routine, std::string_view name, int main_number) {
  const LocalVariableRec* known = FindLocalVariable(routine, name);
  // A negative slot refers to a variable of the main program: number 7 there is slot -7 here. A
  // name already linked that way is not added twice.
  if (known && known->SlotNumber == -main_number) return;
  const VariableRec& variable = MainModule().Variables[main_number];
  LocalVariableRec& local = NewLocalVariable(g_problem.CurrentFunction, -main_number, name);
  local.Units = variable.Units;
  local.Format = variable.Format;
  local.ShowInSolution = variable.ShowInSolution;
}

void ShareWithModule(ModuleRec& module, std::string_view name, int main_number) {
  const int number = FindOrCreate(module, name);
  if (Failed()) return;
  VariableRec& variable = module.Variables[number];
  // A link of 0 means not bound yet, so naming the variable again does not list it twice.
  if (variable.MainLink == 0) module.BoundVariables.push_back(number);
  variable.MainLink = main_number;
  RemoveFromAppearanceOrder(module, number);
  // The value comes from the main program, so the module must not treat the variable as an unknown
  // of its own.
  variable.State = kStateKnown;
}

std::vector<std::string> NamesOf(std::string_view item) {
  if (Contains(item, "..")) return ExpandItemRange(item).value_or(std::vector<std::string>());
  if (const auto name = CheckVariableName(item)) return {*name};
  return {};
}

bool Share(std::string_view list) {
  if (g_mode.LoadingLibrary) return Fail(Msg::CommonInLibrary);
  RoutineRec* routine = RoutineBeingCompiled();
  ModuleRec& module = CurrentModule();
  // In a module the links have to exist before its first equation is compiled. Routines are not
  // held to this.
  if (!routine && !module.Equations.empty()) return Fail(Msg::CommonMustComeFirst, BlockTitle(module));

  // The units of the main program's variables are known only once its equations have been read.
  g_problem.RecompileRequested = true;
  for (const std::string_view item : SplitItems(list)) {
    for (const std::string& name : NamesOf(item)) {
      const int main_number = FindOrCreate(MainModule(), name);
      if (Failed()) return false;
      if (routine) {
        ShareWithRoutine(*routine, name, main_number);
      } else {
        ShareWithModule(module, name, main_number);
      }
    }
    // Catches a name or range that NamesOf could not read, since its empty list skips the loop,
    // and a failure while sharing the last name.
    if (Failed()) return false;
  }
  return true;
}

}  // namespace

bool ProcessCommon(std::string_view statement) {
  if (!StartsWithNoCase(statement, kCommon)) return false;
  Share(RemoveSpaces(statement.substr(kCommon.size())));
  return true;
}

}  // namespace zor
