#include "engine/language/reader/equation_sets.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <compare>
#include <cstdint>
#include <tuple>
#include <utility>

#include "engine/core/run_state.h"
#include "engine/core/substances.h"
#include "engine/equations/macro_set.h"
#include "engine/equations/name_index.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/language/reading_inputs.h"
#include "engine/platform/record_pool.h"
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

// Sorts `items` by the unsigned number of `kWords` words that `word_of(item, word)` gives, word 0 the least
// significant, keeping the order of equal numbers. The time is linear in the items, where a comparison sort
// of a large set's thousands of names grows faster than the set. Only the bytes in which the items differ
// take a pass.
template <size_t kWords, typename Item, typename WordOf>
void SortByWords(std::vector<Item>& items, WordOf word_of) {
  constexpr size_t kByteValues = 256;
  if (items.size() < 2) return;
  std::array<uint64_t, kWords> differing{};
  for (const Item& item : items) {
    for (size_t word = 0; word < kWords; ++word)
      differing[word] |= word_of(item, word) ^ word_of(items[0], word);
  }
  struct Place {
    size_t Word;
    unsigned Shift;
    std::array<uint32_t, kByteValues> Starts{};
  };
  std::vector<Place> places;
  for (size_t word = 0; word < kWords; ++word) {
    for (unsigned shift = 0; shift < 64; shift += 8) {
      if ((differing[word] >> shift & 0xFFU) != 0) places.push_back({word, shift});
    }
  }
  const auto byte_of = [&word_of](const Item& item, const Place& place) {
    return word_of(item, place.Word) >> place.Shift & 0xFFU;
  };
  for (const Item& item : items) {
    for (Place& place : places) ++place.Starts[byte_of(item, place)];
  }
  std::vector<Item> sorted(items.size());
  for (Place& place : places) {
    uint32_t start = 0;
    for (uint32_t& count : place.Starts) start += std::exchange(count, start);
    for (const Item& item : items) sorted[place.Starts[byte_of(item, place)]++] = item;
    items.swap(sorted);
  }
}

// The Solution window lists variables by the name up to a "[", then by the subscripts as numbers. The names
// stand in the variables' records, all over memory: each distinct stem is ranked once, and the keys, with
// the subscripts of all of them in one array, are sorted as numbers alone.
class DisplayKeys {
 public:
  explicit DisplayKeys(size_t count) { keys_.reserve(count); }

  void Add(std::string_view name, int number) {
    const size_t open = name.find('[');
    const std::string_view stem = open == name.npos ? name : name.substr(0, open + 1);
    // An array's elements mostly follow one another.
    if (stems_.empty() || stem != stems_[last_stem_]) {
      const auto id = static_cast<uint32_t>(stem_ids_.FindOrAdd(stem, static_cast<int>(stems_.size())));
      if (id == stems_.size()) stems_.push_back(stem);
      last_stem_ = id;
    }
    const auto first = static_cast<uint32_t>(subscripts_.size());
    if (open != name.npos) {
      const char* const end = name.data() + name.size();
      for (const char* before = name.data() + open; before != end && *before != ']';) {
        before = std::from_chars(before + 1, end, subscripts_.emplace_back()).ptr;
      }
    }
    keys_.push_back({last_stem_, first, static_cast<uint32_t>(subscripts_.size()) - first, number});
  }

  // The numbers in display order. Two keys never tie: each has its own number.
  void SortInto(std::vector<int>& numbers) {
    RankStems();
    for (Key& key : keys_) Pack(key);
    if (std::ranges::all_of(keys_, &Key::Packed)) return SortPacked(numbers);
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

  // When every key is two numbers, they alone are compared, and a few bytes of them decide. They are sorted
  // apart from the keys, at less than half their size: each round reads and writes every key, and ten
  // thousand full keys twice over no longer fit in the cache. Low ends in the variable's number, 31 bits.
  void SortPacked(std::vector<int>& numbers) {
    struct Pair {
      uint64_t High;
      uint64_t Low;
    };
    std::vector<Pair> pairs(keys_.size());
    std::ranges::transform(keys_, pairs.begin(), [](const Key& key) { return Pair{key.High, key.Low}; });
    SortByWords<2>(pairs, [](const Pair& key, size_t word) { return word == 0 ? key.Low : key.High; });
    numbers.resize(pairs.size());
    std::ranges::transform(pairs, numbers.begin(),
                           [](const Pair& key) { return static_cast<int>(key.Low & 0x7FFFFFFFU); });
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
    struct Stem {
      uint64_t Prefix;
      uint32_t Id;
    };
    std::vector<Stem> order(stems_.size());
    for (uint32_t id = 0; id < order.size(); ++id) order[id] = {PrefixOf(stems_[id]), id};
    SortByWords<1>(order, [](const Stem& stem, size_t /*word*/) { return stem.Prefix; });
    // Only stems alike in their first eight characters are compared as texts.
    for (auto run = order.begin(); run != order.end();) {
      const auto end =
          std::find_if(run, order.end(), [&](const Stem& stem) { return stem.Prefix != run->Prefix; });
      if (end - run > 1)
        std::sort(run, end, [this](const Stem& a, const Stem& b) { return stems_[a.Id] < stems_[b.Id]; });
      run = end;
    }
    std::vector<uint32_t> rank(stems_.size());
    for (size_t place = 0; place < order.size(); ++place)
      rank[order[place].Id] = static_cast<uint32_t>(place);
    for (Key& key : keys_) key.Stem = rank[key.Stem];
  }

  std::vector<Key> keys_;
  std::vector<int> subscripts_;
  std::vector<std::string_view> stems_;  // by id
  // Flat: a chain of scalars makes every name a stem of its own, and a table of nodes would take a heap
  // block for each.
  NameIndex stem_ids_;
  uint32_t last_stem_ = 0;  // the id of the stem of the key added last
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
  const std::vector<int>& order = module.DisplayOrder;
  DisplayKeys keys(order.size());
  for (size_t place = 0; place < order.size(); ++place) {
    // The names lie a few lines into records that do not fit in the cache together.
    if (place + kRecordsAhead < order.size())
      PrefetchRecord(&module.Variables[order[place + kRecordsAhead]].UpperName);
    keys.Add(module.Variables[order[place]].UpperName, order[place]);
  }
  keys.SortInto(module.DisplayOrder);
}

}  // namespace zor
