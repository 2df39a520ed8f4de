/*
 * Creates, finds, resets and disposes of the equation sets and routines held in g_problem. A reset
 * drops the equations of sets that did not come from a library and marks their variables unused,
 * while the records stay for the next compile. Disposal removes whole routines or sets, keeps the
 * library ones and renumbers them. Pointers to the current set or equation are cleared or moved to
 * the main program before their targets go.
 */
#include "engine/equations/problem.h"

#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/preferences.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

void ForgetSolution(ModuleRec& module) {
  DisposeEquations(module);
  ClearAppearanceOrder(module);
  module.DisplayOrder.clear();
  module.SavedArguments.clear();
  for (VariableRec& variable : module.Variables) {
    variable.State = kStateUnused;
    variable.ArrayRow = kNoArrayRow;
    variable.MainLink = 0;
    if (variable.UnitsAuto) variable.Units.clear();
    variable.UnitsAuto = false;
  }
}

void SearchPreferredFolders() {
  AddSearchDirectory(g_folders.ProgramFolder);
  for (const auto& folder : g_preferences.FolderList) AddSearchDirectory(folder);
}

}  // namespace

void InitMainModule() {
  g_problem = {};
  ModuleRec& main = NewModule();
  main.Name = main.HeaderText = MessageText(Msg::MainProgram);
  main.Active = main.InUse = true;
  main.ComplexMode = g_settings.Options.ComplexMode;
  // The reset above left this null, and CurrentModule() dereferences it.
  g_problem.CurrentModule = &main;
}

ModuleRec& NewModule() {
  ModuleRec& module = *g_problem.ModuleList.emplace_back(std::make_unique<ModuleRec>());
  module.Index = static_cast<int>(g_problem.ModuleList.size()) - 1;
  return module;
}

ModuleRec* FindModule(std::string_view name) {
  for (const auto& module : g_problem.ModuleList) {
    // Stored names are cut to kMaxNameLength, so the name looked for is cut alike; a longer one
    // would otherwise not match.
    if (!module->IsMain() && EqualsNoCase(module->UpperName, name.substr(0, kMaxNameLength)))
      return module.get();
  }
  return nullptr;
}

ModuleRec& FindOrAddModule(std::string_view name) {
  SearchPreferredFolders();
  ModuleRec* module = FindModule(name);
  if (!module) {
    module = &NewModule();
    module->Name = name.substr(0, kMaxNameLength);
    module->UpperName = ToUpper(module->Name);
    module->FromLibrary = g_mode.LoadingLibrary;
  } else if (!module->FromLibrary || g_mode.LoadingLibrary) {
    // The records stay with their values and guesses, and just the state is cleared. A library's
    // set is left as it is unless a library is loading.
    for (VariableRec& variable : module->Variables) variable.State = kStateUnused;
  }
  return *module;
}

void ResetSolution(ResetMode mode) {
  g_problem.ResidualsAvailable = g_problem.IterationValuesAvailable = false;
  g_problem.EquationsCompiled = false;
  if (mode == ResetMode::DisposeRoutines) {
    DisposeFunctions();
    TheEquationView().EquationsChanged();
  }
  for (const auto& module : g_problem.ModuleList) {
    if (!module->FromLibrary) ForgetSolution(*module);
  }
}

void DisposeEquations(ModuleRec& module) {
  // It points into Equations, so it must not outlive them.
  module.LastEquation = nullptr;
  module.Equations.clear();
  module.EquationCount = 0;
  module.IntegrationSlots.clear();
  module.Structure.reset();
  module.LowestBlock = 0;
}

void ClearModuleVariables(ModuleRec& module) {
  ClearAppearanceOrder(module);
  module.DisplayOrder.clear();
  module.Variables.Clear();
  // Without this the name indexes would still lead to the removed variables.
  IndexVariables(module);
}

void DisposeFunctions() {
  // While a routine runs, its statement is the current equation of the calling set.
  for (const auto& module : g_problem.ModuleList) module->LastEquation = nullptr;

  Numbered<RoutineRec>& routines = g_problem.Routines;
  for (const RoutineRec& routine : routines) {
    // Must come before the removal, which destroys the locals that carry the user's units and
    // formats.
    if (!routine.FromLibrary) KeepUserLocalInfo(routine);
  }
  routines.RemoveIf([](const RoutineRec& routine) { return !routine.FromLibrary; });
  // Removal closes the gaps: if routine 1 goes and a library's was 2, that one is now 1, and its
  // locals must say so.
  for (int number = 1; number <= routines.Count(); ++number) {
    for (LocalVariableRec& local : routines[number].Locals) local.RoutineNumber = number;
  }
  g_problem.CurrentFunction = 0;
  g_problem.EquationsCompiled = false;
}

void DisposeModules() {
  auto& modules = g_problem.ModuleList;
  // The current set may be among those about to be destroyed.
  g_problem.CurrentModule = &MainModule();
  MainModule().LastEquation = nullptr;
  std::erase_if(modules, [](const auto& module) { return !module->IsMain() && !module->FromLibrary; });
  for (int index = 1; index < std::ssize(modules); ++index) {
    modules[index]->Index = index;
    modules[index]->Active = false;
  }
}

}  // namespace zor
