/*
 * Lists the variables that one statement of a routine uses, with their units, and writes edited
 * units back. The compiled tokens are read first, then the text, for array elements whose
 * subscript does not begin with a digit. A slot ties each entry to its record: below zero it is
 * the negated number of a main-program variable, otherwise an index in the routine's locals.
 * Listing and storing decode it in the same way.
 */
#include "engine/analysis/variable_info/statement_units.h"

#include <algorithm>
#include <map>

#include "engine/analysis/name_uses.h"
#include "engine/analysis/variable_info/variable_block.h"
#include "engine/core/run_state.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

std::string ElementPrefix(std::string_view name) { return ToUpper(ArrayBaseName(name)) + '['; }

// The slot of an array entry is that of one element, so the units are stored there and then in
// each local with the same prefix.
void StoreLocalUnits(RoutineRec& routine, const StatementVariable& variable) {
  LocalVariableRec& local = routine.Locals[variable.Slot];
  SetUserUnits(local, variable.Units);
  if (!Contains(local.Name, '[')) return;
  const std::string prefix = ElementPrefix(local.Name);
  for (LocalVariableRec& element : routine.Locals) {
    if (element.UpperName.starts_with(prefix)) SetUserUnits(element, variable.Units);
  }
}

const std::string& UnitsOf(const RoutineRec& routine, int slot) {
  return slot < 0 ? MainModule().Variables[-slot].Units : routine.Locals[slot].Units;
}

}  // namespace

std::vector<StatementVariable> ListStatementVariables(const RoutineRec& routine,
                                                      const EquationRec& statement) {
  std::map<std::string, StatementVariable> by_name;
  const auto add = [&](const std::string& name, int slot) {
    if (!IsInternalName(name))
      by_name.try_emplace(ToUpper(name), StatementVariable{name, UnitsOf(routine, slot), slot});
  };
  ForEachToken(statement, [&](Token token, int slot) {
    if (token == Token::PushLocal)
      add(slot < 0 ? MainModule().Variables[-slot].Name : routine.Locals[slot].Name, slot);
  });
  // An element that is chosen while the routine runs is no operand of the program.
  const std::string& text = statement.Text;
  // A subscript such as X[3] names a local that the tokens have shown already. For X[i] the text
  // is the source, and the entry "X[ ]" borrows the slot of the first element found.
  for (const NameUse& use : FindNameUses(text)) {
    if (!use.HasSubscript() || IsDigit(text[use.BaseEnd + 1])) continue;
    const std::string prefix = ElementPrefix(use.Base(text));
    const auto first =
        std::find_if(routine.Locals.begin(), routine.Locals.end(),
                     [&](const LocalVariableRec& local) { return local.UpperName.starts_with(prefix); });
    if (first != routine.Locals.end()) add(std::string(use.Base(text)) + "[ ]", first->SlotNumber);
  }
  std::vector<StatementVariable> variables;
  variables.reserve(by_name.size());
  for (auto& entry : by_name) variables.push_back(std::move(entry.second));
  return variables;
}

void StoreStatementUnits(RoutineRec& routine, const std::vector<StatementVariable>& variables) {
  std::vector<StatementVariable> changed = variables;
  // The changes are picked out before one is stored. If X[1] is edited to m and X[2] still has ft,
  // storing X[1] gives m to the whole array; a comparison made after that would see X[2] as
  // changed and put ft back.
  std::erase_if(changed, [&](const StatementVariable& variable) {
    return variable.Units == UnitsOf(routine, variable.Slot);
  });
  for (const StatementVariable& variable : changed) {
    if (variable.Slot < 0) {
      SetUserUnits(MainModule().Variables[-variable.Slot], variable.Units);
    } else {
      StoreLocalUnits(routine, variable);
    }
    MarkDocumentChanged();
  }
}

}  // namespace zor
