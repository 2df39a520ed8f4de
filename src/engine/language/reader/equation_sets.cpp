#include "engine/language/reader/equation_sets.h"

#include <algorithm>
#include <charconv>
#include <compare>
#include <cstdint>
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

// The Solution window lists variables by the name up to a "[", then by the subscripts as numbers. The
// subscripts of all the keys are kept in one array, so that sorting moves no more than a few words a key.
class DisplayKeys {
 public:
  explicit DisplayKeys(size_t count) { keys_.reserve(count); }

  void Add(std::string_view name, int number) {
    const size_t open = name.find('[');
    if (open == name.npos) {
      keys_.push_back({name, 0, 0, number});
      return;
    }
    const auto first = static_cast<uint32_t>(subscripts_.size());
    const char* const end = name.data() + name.size();
    for (const char* before = name.data() + open; before != end && *before != ']';) {
      before = std::from_chars(before + 1, end, subscripts_.emplace_back()).ptr;
    }
    keys_.push_back(
        {name.substr(0, open + 1), first, static_cast<uint32_t>(subscripts_.size()) - first, number});
  }

  // The numbers in display order. Two keys never tie: each has its own number.
  void SortInto(std::vector<int>& numbers) {
    const int* const subscripts = subscripts_.data();
    std::sort(keys_.begin(), keys_.end(), [subscripts](const Key& a, const Key& b) {
      if (const int by_stem = a.Stem.compare(b.Stem); by_stem != 0) return by_stem < 0;
      const auto by_subscripts =
          std::lexicographical_compare_three_way(subscripts + a.First, subscripts + a.First + a.Count,
                                                 subscripts + b.First, subscripts + b.First + b.Count);
      return std::is_neq(by_subscripts) ? std::is_lt(by_subscripts) : a.Number < b.Number;
    });
    numbers.resize(keys_.size());
    std::transform(keys_.begin(), keys_.end(), numbers.begin(), [](const Key& key) { return key.Number; });
  }

 private:
  struct Key {
    std::string_view Stem;  // up to and including a "["
    uint32_t First;         // its subscripts in subscripts_
    uint32_t Count;
    int Number;
  };
  std::vector<Key> keys_;
  std::vector<int> subscripts_;
};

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
  DisplayKeys keys(module.DisplayOrder.size());
  for (const int number : module.DisplayOrder) keys.Add(module.Variables[number].UpperName, number);
  keys.SortInto(module.DisplayOrder);
}

}  // namespace zor
