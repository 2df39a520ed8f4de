#include "engine/language/reader/equation_sets.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/core/run_state.h"
#include "engine/core/substances.h"
#include "engine/equations/macro_set.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/language/reading_inputs.h"
#include "engine/solver/integrals/integrals.h"

namespace zor {
namespace {

void MakeKnown(ModuleRec& module, int number, int state) {
  RemoveFromAppearanceOrder(module, number);
  module.Variables[number].State = state;
}

void PutValuesAside(ModuleRec& main) {
  for (VariableRec& variable : main.Variables) {
    if (variable.Value != kNoValue) variable.SavedValue = std::exchange(variable.Value, kNoValue);
  }
}

// The edited text may number its routines otherwise, so their locals must be known again by name alone.
void DisposeRoutinesOfText() {
  std::vector<LocalVariableRec>& kept = g_problem.PendingLocalInfo;
  const size_t earlier = kept.size();
  DisposeFunctions();
  for (size_t at = earlier; at < kept.size(); ++at) kept[at].RoutineNumber = 0;
}

void ForgetCalls(ModuleRec& module) {
  module.InstanceCount = module.CallerIndex = module.SolveCount = module.SolveTime = 0;
  module.CallTexts.clear();
  module.SavedArguments.clear();
  module.Active = module.IsMain();
}

struct SortKey {
  std::string_view Stem;  // up to and including a "["
  std::vector<int> Subscripts;
  int Number = 0;

  bool operator<(const SortKey& other) const {
    return std::tie(Stem, Subscripts, Number) < std::tie(other.Stem, other.Subscripts, other.Number);
  }
};

SortKey SortKeyOf(std::string_view name, int number) {
  const size_t open = name.find('[');
  if (open == name.npos) return {name, {}, number};
  SortKey key = {name.substr(0, open + 1), {}, number};
  const char* const end = name.data() + name.size();
  for (const char* before = name.data() + open; before != end && *before != ']';) {
    before = std::from_chars(before + 1, end, key.Subscripts.emplace_back()).ptr;
  }
  return key;
}

}  // namespace

void ClearEquationSet(ModuleRec& module) {
  DisposeEquations(module);
  ClearAppearanceOrder(module);
  module.DisplayOrder.clear();
  module.BoundVariables.clear();
  module.SavedArguments.clear();
  module.BlockCount = 0;
  module.Complete = module.NotSquare = false;
  for (VariableRec& variable : module.Variables) {
    variable.State = kStateUnused;
    variable.MainLink = 0;
  }
}

void PrepareEquationSets() {
  // The second pass keeps the headers of the first, for the calls that precede them.
  const bool first_pass = g_compile.CompilePass == 1;
  if (first_pass) DisposeRoutinesOfText();
  ResetSolution(ResetMode::KeepRoutines);
  for (const auto& module : g_problem.ModuleList) {
    ForgetCalls(*module);
    if (module->FromLibrary) continue;
    ClearEquationSet(*module);
    if (first_pass) module->InUse = module->IsMain();
  }
  for (SubstanceRec& substance : g_substances) substance.Used = false;

  ModuleRec& main = MainModule();
  g_problem.CurrentModule = &main;
  g_problem.CurrentFunction = 0;
  main.TextStart = 0;
  if (!g_reading_inputs.KeepValuesOnCompile) PutValuesAside(main);
  RestoreMacroSetVariables();
}

void RestoreSavedValues() {
  for (VariableRec& variable : MainModule().Variables) {
    if (variable.Value == kNoValue) variable.Value = variable.SavedValue;
  }
}

UnsolvedValues::UnsolvedValues() {
  ModuleRec& main = MainModule();
  for (const int number : Unknowns(main)) before_.emplace_back(number, main.Variables[number].Value);
}

void UnsolvedValues::Restore() const {
  ModuleRec& main = MainModule();
  for (const auto& [number, value] : before_) {
    VariableRec& variable = main.Variables[number];
    if (variable.IsUnknown()) variable.Value = value == kNoValue ? variable.SavedValue : value;
  }
}

void KeepKnownValuesForSecondPass() {
  for (VariableRec& variable : MainModule().Variables) {
    variable.SavedState = variable.State;
    if (variable.IsKnown()) variable.SavedValue = variable.Value;
  }
}

void PrepareForDoLast() {
  ModuleRec& main = MainModule();
  g_problem.CurrentModule = &main;
  const int state = g_run.TableRunNumber > 0 ? kStateSetByTable : kStateKnown;
  for (const int number : main.DisplayOrder) MakeKnown(main, number, state);
  DisposeEquations(main);
  main.BlockCount = 0;
}

void RemoveIntegrationVariables(ModuleRec& module) {
  CountIntegralTerms(module);
  for (const IntegrationSlotRec& slot : module.IntegrationSlots)
    RemoveFromAppearanceOrder(module, slot.Variable);
}

void SortDisplayOrder(ModuleRec& module) {
  std::vector<SortKey> keys;
  keys.reserve(module.DisplayOrder.size());
  for (const int number : module.DisplayOrder)
    keys.push_back(SortKeyOf(module.Variables[number].UpperName, number));
  std::sort(keys.begin(), keys.end());
  std::transform(keys.begin(), keys.end(), module.DisplayOrder.begin(),
                 [](const SortKey& key) { return key.Number; });
}

}  // namespace zor
