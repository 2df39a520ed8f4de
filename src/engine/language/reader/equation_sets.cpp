#include "engine/language/reader/equation_sets.h"

#include <algorithm>
#include <charconv>
#include <compare>
#include <cstdint>
#include <numeric>
#include <tuple>
#include <unordered_map>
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

// The Solution window lists variables by the name up to a "[", then by the subscripts as numbers. The names
// stand in the variables' records, all over memory: each distinct stem is ranked once, and the keys, with
// the subscripts of all of them in one array, are sorted as numbers alone.
class DisplayKeys {
 public:
  explicit DisplayKeys(size_t count) {
    keys_.reserve(count);
    stem_ids_.reserve(count);
  }

  void Add(std::string_view name, int number) {
    const size_t open = name.find('[');
    const std::string_view stem = open == name.npos ? name : name.substr(0, open + 1);
    const auto [found, added] = stem_ids_.try_emplace(stem, static_cast<uint32_t>(stems_.size()));
    if (added) stems_.push_back(stem);
    const auto first = static_cast<uint32_t>(subscripts_.size());
    if (open != name.npos) {
      const char* const end = name.data() + name.size();
      for (const char* before = name.data() + open; before != end && *before != ']';) {
        before = std::from_chars(before + 1, end, subscripts_.emplace_back()).ptr;
      }
    }
    keys_.push_back({found->second, first, static_cast<uint32_t>(subscripts_.size()) - first, number});
  }

  // The numbers in display order. Two keys never tie: each has its own number.
  void SortInto(std::vector<int>& numbers) {
    RankStems();
    for (Key& key : keys_) Pack(key);
    const int* const subscripts = subscripts_.data();
    std::sort(keys_.begin(), keys_.end(), [subscripts](const Key& a, const Key& b) {
      if (a.Packed && b.Packed) return std::tie(a.High, a.Low) < std::tie(b.High, b.Low);
      if (a.Stem != b.Stem) return a.Stem < b.Stem;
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
    uint32_t Stem;   // up to and including a "[": its id, then its rank among the stems
    uint32_t First;  // its subscripts in subscripts_
    uint32_t Count;
    int Number;
    // A key of two subscripts at most as two numbers that order as the key does: the stem and the first
    // subscript, then whether there is a second, the second and the variable's number.
    bool Packed = false;
    uint64_t High = 0;
    uint64_t Low = 0;
  };

  // Only the keys of one stem share the stem's rank, and they all have subscripts or none.
  void Pack(Key& key) const {
    if (key.Count > 2) return;
    const auto biased = [this, &key](uint32_t at) -> uint64_t {
      return static_cast<uint32_t>(subscripts_[key.First + at]) ^ 0x80000000U;
    };
    key.Packed = true;
    key.High = uint64_t{key.Stem} << 32 | (key.Count > 0 ? biased(0) : 0);
    key.Low = (key.Count > 1 ? uint64_t{1} << 63 | biased(1) << 31 : 0) | static_cast<uint32_t>(key.Number);
  }

  // The first eight characters as a number that orders as they do, to spare most comparisons a visit to
  // the text.
  static uint64_t PrefixOf(std::string_view stem) {
    uint64_t prefix = 0;
    for (size_t at = 0; at < sizeof prefix; ++at) {
      prefix = prefix << 8 | (at < stem.size() ? static_cast<unsigned char>(stem[at]) : 0U);
    }
    return prefix;
  }

  // Replaces each key's stem id by the stem's place in the order of the texts.
  void RankStems() {
    std::vector<uint64_t> prefixes(stems_.size());
    std::transform(stems_.begin(), stems_.end(), prefixes.begin(), PrefixOf);
    std::vector<uint32_t> order(stems_.size());
    std::iota(order.begin(), order.end(), 0U);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      return prefixes[a] != prefixes[b] ? prefixes[a] < prefixes[b] : stems_[a] < stems_[b];
    });
    std::vector<uint32_t> rank(stems_.size());
    for (size_t place = 0; place < order.size(); ++place) rank[order[place]] = static_cast<uint32_t>(place);
    for (Key& key : keys_) key.Stem = rank[key.Stem];
  }

  std::vector<Key> keys_;
  std::vector<int> subscripts_;
  std::vector<std::string_view> stems_;  // by id
  std::unordered_map<std::string_view, uint32_t> stem_ids_;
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
