/*
 * Lists the blocks that own variables and provides the conversions and setters that the editing
 * and file code share. A style and its display letter are translated through one string, whose
 * order has to match the enumeration. The setters write directly to the record they are given and
 * keep its flags and links in step with the value.
 */
#include "engine/analysis/variable_info/variable_block.h"

#include "engine/core/number_parse.h"
#include "engine/core/separators.h"
#include "engine/equations/titles.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kStyleLetters = "EFNASGT";  // in the order of NumberStyle

}  // namespace

std::string VariableBlock::Title() const {
  if (Routine) return BlockTitle(*Routine);
  if (Module->IsMain()) return "MAIN program";
  return (Module->IsSubprogram ? "Subprogram " : "Module ") + Module->UpperName;
}

std::vector<VariableBlock> ListVariableBlocks() {
  std::vector<VariableBlock> blocks;
  // The blocks point at the records themselves, so a list is good only as long as the modules and
  // routines stay where they are.
  for (const auto& module : g_problem.ModuleList) {
    if (module->InUse && module->Active) blocks.push_back({.Module = module.get()});
  }
  for (RoutineRec& routine : g_problem.Routines) {
    if (!routine.FromLibrary) blocks.push_back({.Routine = &routine});
  }
  return blocks;
}

char DisplayLetterOf(NumberStyle style) {
  const auto index = static_cast<size_t>(style);
  return index < kStyleLetters.size() ? kStyleLetters[index] : 'A';
}

// Only capitals match, so typed text has to be put in upper case first. 'F' is at index 1 and
// gives the second style.
std::optional<NumberStyle> DisplayStyleOf(char letter) {
  const size_t index = kStyleLetters.find(letter);
  return index == kStyleLetters.npos ? std::nullopt : std::optional(static_cast<NumberStyle>(index));
}

// Empty text counts as a number, and testing for it first also keeps text[0] within the text. A
// leading sign is enough, so "-INF" passes too.
bool LooksLikeNumber(std::string_view text) {
  return text.empty() || text[0] == '-' || text[0] == '+' || IsDigitChar(text[0]) ||
         EqualsNoCase(text, "INF") || EqualsNoCase(text, "INFINITY");
}

void LinkField(const ModuleRec& module, VariableRec& variable, NumberField field, int link) {
  LinkOf(variable, field) = link;
  const Real value = module.Variables[link].Value;
  // While the linked variable has no value yet, the field keeps its own number.
  if (value != kNoValue && value != kNotSet) NumberOf(variable, field) = value;
}

// Longer units are cut at kMaxUnitsLength without notice.
void SetUserUnits(VariableRec& variable, std::string_view units) {
  variable.Units = std::string(units.substr(0, kMaxUnitsLength));
  variable.UnitsAuto = false;
}

void SetUserUnits(LocalVariableRec& local, std::string_view units) {
  local.Units = std::string(units.substr(0, kMaxUnitsLength));
  local.UnitsAuto = false;
  local.InfoSet = true;
}

}  // namespace zor
