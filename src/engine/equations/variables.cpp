/*
 * Creates, finds and indexes the variables of an equation set, keeps its list of unknowns, and
 * resets or copies guesses, limits and units across sets. Variables go by number from 1, and
 * NameHash and FirstElement lead from upper-case names to those numbers. AppearanceOrder,
 * UnknownCount and each variable's AppearanceIndex and State must change together: a removal
 * leaves a 0 in the list, and Unknowns() closes the gaps and renumbers. StoredSolution copies
 * values and states by set, then puts them back where number and name still agree.
 */
#include "engine/equations/variables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/equations/titles.h"
#include "engine/equations/trace.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr int kHelpPurgeVariables = 17;

// X[i] stands for the whole array where the user sets information for all its elements.
constexpr std::string_view kGenericSubscript = "[I]";

// The number of the first element of the array that `number` belongs to, which it becomes if it is the
// first; 0 for a variable that is not an element.
int EnterAsElement(ModuleRec& module, int number) {
  // First means first entered, not lowest subscript: when X[5] is entered before X[2], both calls
  // return the number of X[5].
  const std::string_view key = module.Variables[number].UpperName;
  const size_t open = key.find('[');
  return open == key.npos ? 0 : module.FirstElement.FindOrAdd(key.substr(0, open), number);
}

void EnterInIndexes(ModuleRec& module, int number) {
  module.NameHash.Add(module.Variables[number].UpperName, number);
  EnterAsElement(module, number);
}

// A standalone expression has no loop to give X[j] an element, so the name means the whole array.
std::string GenericNameInExpression(const ModuleRec& module, std::string_view name) {
  // The character after '[' decides: X[j] becomes X[i], while X[3] keeps its spelling. That
  // character exists, because the name is longer than its base and ends in ']'.
  const std::string base(ArrayBaseName(name));
  const bool symbolic = name.ends_with(']') && base.size() < name.size() && !IsDigit(name[base.size() + 1]);
  // String names, and names of arrays whose X[i] is already in the set, are returned unchanged.
  if (!symbolic || Contains(name, '$') || FindVariable(module, base + "[i]")) return std::string(name);
  return base + "[i]";
}

void ApplyLetterDefaults(VariableRec& variable) {
  const DefaultVarInfoRec& defaults = DefaultVarInfoFor(variable.Name);
  variable.Guess = defaults.Guess;
  variable.LowerLimit = defaults.Lower;
  variable.UpperLimit = defaults.Upper;
  variable.Format = defaults.Format;
  variable.Units = defaults.Units;
  // Hidden as a default style is moved to ShowInSolution, and Format gets Auto, so that the format
  // still works if the variable is shown later.
  if (variable.Format.Style == NumberStyle::Hidden) {
    variable.ShowInSolution = kDisplayHidden;
    variable.Format.Style = NumberStyle::Auto;
  }
  // Comes after the letter's defaults because it overrides two of them, the format and the guess.
  // Value, SavedValue and Guess all start at the same marker for a string not yet known.
  if (variable.IsString) {
    variable.Format = {NumberStyle::String, 0};
    variable.Guess = variable.Value = variable.SavedValue = kUnknownString;
  }
}

// A link from X[i] to Z[i] becomes, for X[5], a link to Z[5].
int LinkForElement(const ModuleRec& module, int generic_link, std::string_view subscript) {
  const VariableRec* linked = module.Variables.Find(generic_link);
  if (!linked) return 0;
  const size_t generic = linked->UpperName.find(kGenericSubscript);
  // A link to a variable that is not X[i]-like, such as a plain T, is shared by all elements as it
  // stands.
  if (generic == std::string::npos) return generic_link;
  // The text before [I] takes the element's own subscript. When the set has no such element yet,
  // the result is 0, no link.
  return FindVariable(module, linked->UpperName.substr(0, generic).append(subscript));
}

void InheritFromArray(const ModuleRec& module, VariableRec& element, const VariableRec& first) {
  const std::string_view base = ArrayBaseName(element.UpperName);
  // Units come from the first element, whatever its subscript; the links below come only from the
  // X[i] entry, when there is one.
  element.Units = first.Units;

  const VariableRec* generic =
      module.Variables.Find(module.NameHash.Find(std::string(base).append(kGenericSubscript)));
  if (!generic) return;
  // Includes the brackets: for X[5] the base has one character and this is "[5]".
  const std::string_view subscript = std::string_view(element.UpperName).substr(base.size());
  element.GuessLink = LinkForElement(module, generic->GuessLink, subscript);
  element.LowerLimitLink = LinkForElement(module, generic->LowerLimitLink, subscript);
  element.UpperLimitLink = LinkForElement(module, generic->UpperLimitLink, subscript);
}

// Overwrites guess, limits and units with those of the main-program variable of the same name.
// Format and links are not touched.
void InheritFromMainProgram(VariableRec& variable) {
  const VariableRec* namesake = MainModule().Variables.Find(FindVariable(MainModule(), variable.Name));
  if (!namesake) return;
  variable.Guess = namesake->Guess;
  variable.LowerLimit = namesake->LowerLimit;
  variable.UpperLimit = namesake->UpperLimit;
  variable.Units = namesake->Units;
}

bool IsAValue(Real value) { return value != kNoValue && value != kNotSet; }

Real SolvedValue(const ModuleRec& module, const VariableRec& variable) {
  // Only these sets hold solved values in their own variables. The result may be kNotSet, so the
  // caller tests it with IsAValue().
  const bool solved_here = module.IsMain() || module.IsSubprogram;
  if (solved_here && !variable.IsUnused() && variable.Value != kNotDefined && variable.Value != kNoValue) {
    return variable.Value;
  }
  // A MODULE is solved as copies in the main program; only a single copy can speak for it.
  if (module.InstanceCount != 1 || module.CallerIndex != 0) return kNotSet;
  // SavedState holds here the number of the main-program variable that is this one's copy.
  const VariableRec* instance = MainModule().Variables.Find(variable.SavedState);
  return instance ? instance->Value : kNotSet;
}

// Visits the sets in use that do not come from a library. kAllVariables is 0, which numbers no
// variable, so it leads to the loop over the whole set.
template <typename Action>
void ForOwnVariables(int number, Action action) {
  for (const auto& module : g_problem.ModuleList) {
    if (!module->InUse || module->FromLibrary) continue;
    if (module->Variables.Has(number)) {
      action(module->Variables[number]);
    } else {
      for (VariableRec& variable : module->Variables) action(variable);
    }
  }
}

}  // namespace

int FindVariable(const ModuleRec& module, std::string_view name) {
  // A reading looks up every name it meets, so the key is made on the stack, eight characters at a time.
  std::array<uint64_t, (kMaxNameLength + 7) / 8> key{};
  name = name.substr(0, kMaxNameLength);
  // The name was cut to 30 characters above, so it fits the key's four words of 8 bytes. The bytes
  // beyond it stay zero and are left out of the lookup, which passes name.size().
  std::memcpy(key.data(), name.data(), name.size());
  for (uint64_t& characters : key) characters = ToUpperWord(characters);
  return module.NameHash.Find(std::string_view(reinterpret_cast<const char*>(key.data()), name.size()));
}

int FindModuleVariable(const ModuleRec& module, std::string_view name) {
  // Compares no more than the part of the name that FindVariable() uses.
  if (!module.IsMain() && EqualsNoCase(name.substr(0, kMaxNameLength), module.UpperName)) {
    Fail(Msg::VariableNamedLikeBlock, BlockTitle(module), module.Name);
  }
  return FindVariable(module, name);
}

int NewVariable(ModuleRec& module, std::string_view name) {
  if (module.VariableCount() >= kVariableCapacity) {
    FailWithHelp(kHelpPurgeVariables, Msg::TooManyVariables, kVariableCapacity);
    return 0;
  }
  VariableRec& variable = module.Variables.Add();
  // Numbers start at 1, so the count after adding is the new variable's number.
  const int number = module.VariableCount();
  // In expression mode the variable may be entered as X[i] although the caller asked for X[j].
  variable.Name = g_problem.ExpressionMode ? GenericNameInExpression(module, name) : name;
  // Must come before UpperName is made: FindVariable() cuts names to the same length, and the
  // stored key has to match.
  if (variable.Name.size() > kMaxNameLength) variable.Name.resize(kMaxNameLength);
  // In place: a reading makes thousands.
  variable.UpperName = variable.Name;
  for (char& c : variable.UpperName) c = ToUpper(c);
  variable.IsString = IsStringName(variable.Name);

  ApplyLetterDefaults(variable);
  // An element takes after the array's first, the one found when it is looked up to be entered.
  const int first = EnterAsElement(module, number);
  // EnterAsElement() gives back the new number itself when it opens the array, and 0 when the name
  // has no subscript; neither case has an element to inherit from.
  const VariableRec* first_element = first != number ? module.Variables.Find(first) : nullptr;
  if (first_element && !variable.IsString && variable.Name.ends_with(']'))
    InheritFromArray(module, variable, *first_element);
  // After the letter's defaults and the array, so that the main-program namesake has the last word
  // on guess, limits and units.
  if (!module.IsMain()) InheritFromMainProgram(variable);
  // Entered only now, so the lookups made while inheriting find earlier variables and not the one
  // still being filled in.
  module.NameHash.Add(variable.UpperName, number);
  // VariableComments is indexed by variable number and shared by the sets, so it must reach the
  // highest number in any of them; slot 0 is spare.
  if (std::ssize(g_problem.VariableComments) <= number) g_problem.VariableComments.resize(number + 1);
  return number;
}

void IndexVariables(ModuleRec& module) {
  // Both indexes are emptied first, since entries under old names would otherwise still lead to
  // numbers that have changed.
  module.NameHash.Clear();
  module.FirstElement.Clear();
  // In rising order, so the lowest-numbered element of each array becomes its FirstElement entry.
  for (int number = 1; number <= module.VariableCount(); ++number) {
    VariableRec& variable = module.Variables[number];
    variable.UpperName = ToUpper(variable.Name);
    variable.IsString = IsStringName(variable.Name);
    EnterInIndexes(module, number);
  }
  if (std::ssize(g_problem.VariableComments) <= module.VariableCount()) {
    g_problem.VariableComments.resize(module.VariableCount() + 1);
  }
}

void AddToAppearanceOrder(ModuleRec& module, int number, std::string_view spelling) {
  VariableRec* variable = module.Variables.Find(number);
  // Later appearances of a variable in use change nothing: the first one fixes its place and its
  // spelling. In expression mode a variable in use can still be respelt, but none becomes an
  // unknown.
  if (!variable || (!variable->IsUnused() && !g_problem.ExpressionMode)) return;
  // UpperName and NameHash are not updated here, so the spelling may differ from the name only in
  // case.
  if (!spelling.empty()) variable->Name = spelling.substr(0, kMaxNameLength);
  if (g_problem.ExpressionMode) return;

  // Taken before the push, so it is the index that the new entry gets.
  variable->AppearanceIndex = static_cast<int>(module.AppearanceOrder.size());
  module.AppearanceOrder.push_back(number);
  // Without gaps, the third unknown gets AppearanceIndex 2 and State 3. After a removal the list
  // is longer than the count, and the two no longer match until Unknowns() renumbers.
  variable->State = ++module.UnknownCount;
  module.DisplayOrder.push_back(number);
}

void RemoveFromAppearanceOrder(ModuleRec& module, int number) {
  VariableRec* variable = module.Variables.Find(number);
  // A second removal of the same variable stops here, since the first set AppearanceIndex to -1;
  // otherwise UnknownCount would drop twice.
  if (!variable || variable->AppearanceIndex < 0) return;
  if (module.IsMain()) TraceValue(number);
  // The slot is zeroed rather than erased, so the places of the other unknowns stay valid. The
  // count then falls below the list's length, which is how Unknowns() notices the gap.
  module.AppearanceOrder[std::exchange(variable->AppearanceIndex, -1)] = 0;
  --module.UnknownCount;
}

void ClearAppearanceOrder(ModuleRec& module) {
  // Entries of 0 left by removals are skipped. State and DisplayOrder are not touched, so a former
  // unknown keeps its positive State until something else sets it.
  for (const int number : module.AppearanceOrder) {
    if (VariableRec* variable = module.Variables.Find(number)) variable->AppearanceIndex = -1;
  }
  module.AppearanceOrder.clear();
  module.UnknownCount = 0;
}

namespace {

// Numbers the unknowns in AppearanceOrder from UnknownCount + 1 on.
void NumberInOrder(ModuleRec& module) {
  // The callers erase the zeros and bring UnknownCount to 0 beforehand; otherwise AppearanceIndex
  // would not be the entry's real place in the list.
  const std::vector<int>& order = module.AppearanceOrder;
  for (size_t place = 0; place < order.size(); ++place) {
    // The state and the place are all that a visit writes.
    if (place + kRecordsAheadOfQuickWalk < order.size())
      module.Variables.Prefetch(order[place + kRecordsAheadOfQuickWalk]);
    VariableRec& variable = module.Variables[order[place]];
    variable.AppearanceIndex = module.UnknownCount;
    variable.State = ++module.UnknownCount;
  }
}

}  // namespace

std::span<const int> Unknowns(ModuleRec& module) {
  // Equal sizes mean that no gap is open. With the order {4, 0, 9} and a count of 2, the list
  // becomes {4, 9} and variable 9 goes from State 3 to State 2. The span views AppearanceOrder
  // itself: adding unknowns can invalidate it, and a removal writes a 0 into it.
  if (std::ssize(module.AppearanceOrder) == module.UnknownCount) return module.AppearanceOrder;
  // Closes, in place, the gaps that the variables solved since leave: a table run asks at every run.
  std::erase(module.AppearanceOrder, 0);
  module.UnknownCount = 0;
  NumberInOrder(module);
  return module.AppearanceOrder;
}

void SetUnknowns(ModuleRec& module, std::span<const int> numbers) {
  // Resets the places of the old unknowns, so that one missing from the new list cannot be removed
  // through a stale index. The numbers must not be a view of AppearanceOrder, which is emptied
  // before they are copied.
  ClearAppearanceOrder(module);
  // Into the room that the order has: a table run sets them again at every run.
  module.AppearanceOrder.assign(numbers.begin(), numbers.end());
  std::erase(module.AppearanceOrder, 0);
  NumberInOrder(module);
}

bool HasMainValue(int number) {
  VariableRec* variable = MainModule().Variables.Find(number);
  if (!variable) return false;
  // The question has a side effect: a value never set is turned into kNoValue.
  if (variable->Value == kNotSet) variable->Value = kNoValue;
  return variable->Value != kNoValue;
}

bool HasMainValueOrSaved(int number) {
  const VariableRec* variable = MainModule().Variables.Find(number);
  return variable && (HasMainValue(number) || IsAValue(variable->SavedValue));
}

void CopyValuesToGuesses(ModuleRec& module) {
  if (!module.Active) return;
  for (VariableRec& variable : module.Variables) {
    // A variable without a usable value keeps its old guess.
    if (const Real value = SolvedValue(module, variable); IsAValue(value)) variable.Guess = value;
  }
}

void CopyValuesToGuesses() {
  for (const auto& module : g_problem.ModuleList) CopyValuesToGuesses(*module);
}

void UpdateFlaggedGuesses() {
  for (const auto& module : g_problem.ModuleList) {
    if (module->UpdateGuesses) CopyValuesToGuesses(*module);
  }
}

void ResetGuessesToDefaults(int number) {
  ForOwnVariables(number,
                  [](VariableRec& variable) { variable.Guess = DefaultVarInfoFor(variable.Name).Guess; });
}

void ResetVariableLimits(int number) {
  ForOwnVariables(number, [](VariableRec& variable) {
    const DefaultVarInfoRec& defaults = DefaultVarInfoFor(variable.Name);
    variable.LowerLimit = defaults.Lower;
    variable.UpperLimit = defaults.Upper;
    // A link left in place would go on supplying the limit instead of the default.
    variable.LowerLimitLink = variable.UpperLimitLink = 0;
  });
}

void ClearAutoUnits() {
  // Generic because it serves both VariableRec and the locals of routines.
  const auto clear = [](auto& variable) {
    // Reads and clears the flag in one step; units that the user chose have no flag and stay.
    if (std::exchange(variable.UnitsAuto, false)) variable.Units.clear();
  };
  for (const auto& module : g_problem.ModuleList) {
    if (module->FromLibrary) continue;
    for (VariableRec& variable : module->Variables) clear(variable);
  }
  for (RoutineRec& routine : g_problem.Routines) {
    if (!routine.FromLibrary) std::for_each(routine.Locals.begin(), routine.Locals.end(), clear);
  }
}

void SetArrayUnits(ModuleRec& module, std::string_view name, std::string_view new_units, bool automatic,
                   std::string_view old_units) {
  if (!g_settings.Options.SetUnitsAutomatically || !Contains(name, "[1]")) return;
  // The bracket belongs to the prefix, so that units for X[1] do not reach XY[2].
  const std::string prefix = ToUpper(ArrayBaseName(name)) + '[';
  // The texts may belong to one of the elements.
  const std::string units(new_units);
  const std::string replaced(old_units);
  for (const int number : module.DisplayOrder) {
    VariableRec& element = module.Variables[number];
    if (!element.UpperName.starts_with(prefix)) continue;
    // Units set by the user are replaced only if they equal the old ones: when element 1 changes
    // from kJ to J, a user's kJ changes too, but a user's MJ stays.
    if (!element.Units.empty() && !element.UnitsAuto && element.Units != replaced) continue;
    element.Units = units;
    element.UnitsAuto = automatic;
  }
}

std::string ExpandModuleName(std::string_view name) {
  const size_t backslash = name.find('\\');
  if (!name.starts_with('@') || backslash == name.npos) return std::string(name);

  // For "@2\1.x" this is "2", which is replaced by the name of ModuleList[2]. Text that is no
  // number, or an index outside the list, is shown as written.
  std::string shown(name.substr(1, backslash - 1));
  const int index = ParsePlainInteger(shown).value_or(-1);
  if (index >= 0 && index < std::ssize(g_problem.ModuleList)) shown = g_problem.ModuleList[index]->Name;
  std::string rest(name.substr(backslash));
  // Only the first point after the backslash is replaced, so "\1.x" becomes "\1: x".
  if (const size_t point = rest.find('.'); point != rest.npos) rest.replace(point, 1, ": ");
  return (shown + rest).substr(0, kMaxNameLength);
}

int CountEquations(const ModuleRec& module) {
  int count = 0;
  for (size_t place = 0; place < module.Equations.size(); ++place) {
    PrefetchFieldsAhead<&EquationRec::NotCounted>(module.Equations, place);
    const EquationRec& equation = *module.Equations[place];
    // An equation whose text starts with '@' counts even when it is marked NotCounted.
    count += !equation.NotCounted || equation.Text.starts_with('@');
  }
  return count;
}

int CountBlocks(const ModuleRec& module) {
  bool any_outside_blocks = false;
  for (size_t place = 0; place < module.Equations.size() && !any_outside_blocks; ++place) {
    PrefetchFieldsAhead<&EquationRec::Block>(module.Equations, place);
    any_outside_blocks = module.Equations[place]->Block < 1;
  }
  // The flag adds 0 or 1: with a BlockCount of 4 and three equations outside the blocks, the
  // result is 5.
  return module.BlockCount + any_outside_blocks;
}

}  // namespace zor

namespace zor {

StoredSolution::StoredSolution() {
  for (const auto& module : g_problem.ModuleList) {
    const std::string name = module->IsMain() ? std::string() : module->Name;
    std::vector<Kept>& kept = sets_.emplace_back(name, std::vector<Kept>()).second;
    for (const VariableRec& variable : module->Variables) {
      // Entries follow the variable numbers, so variable 1 is at index 0; Restore() relies on
      // this. SavedValue steps in where Value is kNoValue.
      kept.push_back({variable.UpperName, variable.Value == kNoValue ? variable.SavedValue : variable.Value,
                      variable.State});
    }
  }
}

void StoredSolution::Restore() const {
  for (const auto& [name, kept] : sets_) {
    // Sets are found again by name, not by position, and one that no longer exists is passed over.
    ModuleRec* module = name.empty() ? &MainModule() : FindModule(name);
    if (!module) continue;
    bool order_changed = false;
    for (int number = 1; number <= std::min<int>(module->VariableCount(), std::ssize(kept)); ++number) {
      VariableRec& variable = module->Variables[number];
      const Kept& stored = kept[number - 1];
      // The number alone is not proof of identity: a variable that has moved or fallen out of use
      // keeps what it has.
      if (variable.UpperName != stored.UpperName || variable.IsUnused()) continue;
      variable.Value = variable.SavedValue = stored.Value;
      // A variable that the solution found stays found; the check has counted every other one already.
      if (stored.State < 0 && variable.IsUnknown()) {
        // Must happen while the variable still has its place in the order; its stored State is
        // written just below.
        RemoveFromAppearanceOrder(*module, number);
        order_changed = true;
      }
      // A positive stored State is not brought back, since it is a position in an order that may
      // have changed.
      if (stored.State < 0) variable.State = stored.State;
    }
    // Once after the loop, because renumbering walks the whole list of unknowns.
    if (order_changed) Unknowns(*module);
  }
}

}  // namespace zor
