/*
 * Renames variables and arrays wherever their names are held: unit-check exclusions, variable
 * records, diagram statements, Parametric column headers and the equations text. RenameVariables
 * first builds a map from each block to its old and new names, including the blocks that share a
 * main-program variable through $COMMON, and the other steps work from that map or from the
 * renames themselves. Texts are scanned statement by statement, with a tracker telling which
 * block's names apply. IsLegalVariableName and IsRenameTargetTaken are separate checks that
 * RenameVariables does not make itself.
 */
#include "engine/analysis/variable_info/rename.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/analysis/name_uses.h"
#include "engine/core/separators.h"
#include "engine/diagram/diagram.h"
#include "engine/equations/editing/text_edits.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/language/compiler/syntax.h"
#include "engine/language/reader/handover.h"
#include "engine/language/reader/module_blocks.h"
#include "engine/language/reader/statement_scanner.h"
#include "engine/platform/text.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

// Tells the array T from the variable T.
std::string KeyOf(std::string_view name, bool is_array) { return ToUpper(name) + (is_array ? "[" : ""); }

// The array T covers T[1] and T[2] but not TA[1], because the prefix compared is "T[". The plain
// variable T covers T alone.
bool Covers(std::string_view name, bool is_array, std::string_view variable_name) {
  return is_array ? StartsWithNoCase(variable_name, KeyOf(name, true)) : EqualsNoCase(variable_name, name);
}

// Keeps what follows the old name: with T renamed to Temp, T[3] becomes Temp[3]. The variable must
// be one that the rename covers.
std::string NewNameOf(const Rename& rename, std::string_view variable_name) {
  return rename.NewName + std::string(variable_name.substr(rename.OldName.size()));
}

// The two overloads let SharersOf examine modules and routines with one lambda; a local variable
// always counts as in use.
bool IsInUse(const VariableRec& variable) { return !variable.IsUnused(); }
bool IsInUse(const LocalVariableRec&) { return true; }

// A routine or module that takes a main-program variable through $COMMON.
struct Sharer {
  std::string UpperName;
  // The block uses the new name for something of its own, which the rename would merge with the
  // shared variable.
  bool HasNewName = false;
};

std::vector<Sharer> SharersOf(const Rename& rename) {
  std::vector<Sharer> sharers;
  const auto examine = [&](const std::string& block, const auto& variables, auto is_shared) {
    bool shares = false;
    bool has_new_name = false;
    for (const auto& variable : variables) {
      shares |= is_shared(variable) && Covers(rename.OldName, rename.IsArray, variable.Name);
      has_new_name |=
          !is_shared(variable) && IsInUse(variable) && Covers(rename.NewName, rename.IsArray, variable.Name);
    }
    if (shares) sharers.push_back({ToUpper(block), has_new_name});
  };
  // Only variables of the main program are shared, so a rename in another module has no sharers.
  if (!rename.Module->IsMain()) return sharers;
  for (const auto& module : g_problem.ModuleList) {
    if (module->IsMain()) continue;
    examine(module->Name, module->Variables,
            [](const VariableRec& variable) { return variable.MainLink != 0; });
  }
  for (const RoutineRec& routine : g_problem.Routines) {
    // A negative slot number marks a local that stands for a main-program variable.
    examine(routine.Name, routine.Locals, [](const LocalVariableRec& local) { return local.SlotNumber < 0; });
  }
  return sharers;
}

using NewNames = std::unordered_map<std::string, std::string>;  // by KeyOf the old name
using NewNamesByBlock = std::map<std::string, NewNames>;        // the main program's under ""

// Follows the headers and ENDs of a text.
class BlockTracker {
 public:
  // Must be given each statement in order, since the answer depends on those before it. A header
  // already belongs to the block it opens, and its END to the main program, "". "FUNCTION f(x)"
  // gives "F". The reference returned changes with the next call.
  const std::string& BlockOf(std::string_view statement) {
    if (IsModuleHeader(statement) || StartsWithKeyword(statement, "FUNCTION") ||
        StartsWithKeyword(statement, "PROCEDURE")) {
      const std::string_view rest = statement.substr(statement.find(' ') + 1);
      block_ = ToUpper(Trim(rest.substr(0, rest.find('('))));
    } else if (StartsWithKeyword(statement, "DUPLICATE")) {
      // A DUPLICATE loop has an END of its own, which must not be taken for the end of the module
      // or routine around it.
      ++open_loops_;
    } else if (IsEndLine(statement) && open_loops_ > 0) {
      --open_loops_;
    } else if (IsEndLine(statement)) {
      block_.clear();
    }
    return block_;
  }

 private:
  std::string block_;
  int open_loops_ = 0;
};

struct Replacement {
  TextRange Range;
  std::string Text;
};

// The last in the text comes first, so that making one does not move the next.
std::vector<Replacement> FindReplacements(const std::string& text, const NewNamesByBlock& names) {
  std::vector<Replacement> replacements;
  BlockTracker tracker;
  for (StatementScanner scanner(text); !scanner.AtEnd();) {
    const Statement statement = scanner.NextStatement();
    // The tracker is called before any statement is skipped, or it would miss headers and ENDs.
    const auto block = names.find(tracker.BlockOf(statement.Text));
    if (block == names.end() || statement.Text.empty()) continue;
    // Names are looked for in the text's own range rather than in statement.Text, so that their
    // positions plus the statement's start are positions in the whole text.
    const std::string_view source =
        std::string_view(text).substr(statement.Range.Start, statement.Range.Length());
    for (const NameUse& use : FindNameUses(source)) {
      const auto name = block->second.find(KeyOf(use.Base(source), use.HasSubscript()));
      if (name == block->second.end()) continue;
      const int start = statement.Range.Start;
      // Only the base name is replaced. A subscript stays, and names within it are uses to be
      // found separately.
      replacements.push_back(
          {{start + static_cast<int>(use.Start), start + static_cast<int>(use.BaseEnd)}, name->second});
    }
  }
  std::reverse(replacements.begin(), replacements.end());
  return replacements;
}

std::string Renamed(std::string statements, const NewNamesByBlock& names) {
  // All places are found before the first is changed, so A to B and B to A can be swapped in one
  // pass.
  for (const Replacement& replacement : FindReplacements(statements, names)) {
    statements.replace(replacement.Range.Start, replacement.Range.Length(), replacement.Text);
  }
  return statements;
}

void RenameInDiagram(const NewNamesByBlock& names) {
  for (DiagramTextRec& item : g_diagram.TextList) {
    if (!item.DropDown) continue;
    for (std::string& entry : item.DropDown->Entries) {
      // Only the part after "//" holds statements; the label before it is kept, and an entry
      // without the mark is left alone.
      const size_t mark = entry.find("//");
      if (mark != entry.npos) entry = entry.substr(0, mark + 2) + Renamed(entry.substr(mark + 2), names);
    }
  }
  for (CheckBoxRec& box : g_diagram.CheckBoxList) {
    box.CheckedStatements = Renamed(box.CheckedStatements, names);
    box.UncheckedStatements = Renamed(box.UncheckedStatements, names);
  }
  for (RadioGroupRec& group : g_diagram.RadioGroupList) {
    for (RadioButtonRec& button : group.Buttons) button.Statements = Renamed(button.Statements, names);
  }
}

// Equations are kept out of the unit check by their text, which must follow.
void RenameInUncheckedEquations(const NewNamesByBlock& names) {
  for (const auto& module : g_problem.ModuleList) {
    const auto own = names.find(module->IsMain() ? "" : module->UpperName);
    if (own == names.end()) continue;
    for (const auto& equation : module->Equations) {
      // RecheckEquation takes the old text off the list and tells whether it was there; only then
      // is the renamed text put back.
      if (equation->CheckUnits || !RecheckEquation(equation->Text)) continue;
      // An equation's text has no module header, so the tracker files it under "", and the
      // module's names are passed under that key.
      UncheckEquation(Renamed(equation->Text, {{"", own->second}}));
    }
  }
}

void RenameRecords(std::span<const Rename> renames) {
  // Names change only after all renames are gathered, since the searches below rely on the old
  // ones.
  std::vector<std::pair<VariableRec*, std::string>> changes;
  for (const Rename& rename : renames) {
    ModuleRec& module = *rename.Module;
    for (VariableRec& variable : module.Variables) {
      if (!Covers(rename.OldName, rename.IsArray, variable.Name)) continue;
      const std::string name = NewNameOf(rename, variable.Name);
      changes.emplace_back(&variable, name);
      // A variable of an earlier text may still hold the name. It gets the one that has become free.
      VariableRec* holder = module.Variables.Find(FindVariable(module, name));
      // Put at the front so that, if the holder is itself renamed, its own entry comes later and
      // decides its name.
      if (holder && holder->IsUnused()) changes.emplace(changes.begin(), holder, variable.Name);
    }
  }
  for (const auto& [variable, name] : changes) variable->Name = name;
  // The index is rebuilt once all names are final.
  for (const Rename& rename : renames) IndexVariables(*rename.Module);
}

void RelabelParametricTables() {
  for (TableRec& table : TablesOf(TableKind::Parametric).Tables) {
    for (TableColumnRec& column : table.Columns) {
      const VariableRec* variable = MainModule().Variables.Find(column.VariableIndex);
      // ColumnHeaderName still gives the old name, whose length marks the part to replace; the
      // rest of the header stays. The records must have been renamed by now.
      if (variable) column.Header.replace(0, ColumnHeaderName(column).size(), variable->Name);
    }
  }
  NotifyTablesChanged(TableKind::Parametric, TableChange::Layout);
}

}  // namespace

bool IsLegalVariableName(std::string_view name) {
  const std::string_view base = ArrayBaseName(name);
  const auto ends_name = [](char c) {
    return IsNameDelimiter(c) || Contains(",<>'&@\t", c) || c == kMiddleDot;
  };
  if (base.empty() || !IsLetter(base[0]) || std::any_of(base.begin(), base.end(), ends_name)) return false;
  if (Contains(base, "..") || base.ends_with('#')) return false;
  if (base.size() == name.size()) return true;
  const std::string_view subscript = name.substr(base.size() + 1);
  // The size test refuses "T[]", whose subscript is just "]". With a comma as list separator,
  // "T[1,2]" passes.
  return subscript.size() > 1 && subscript.ends_with(']') &&
         std::all_of(subscript.begin(), subscript.end() - 1,
                     [](char c) { return IsDigit(c) || c == g_separators.ListSeparator; });
}

bool IsRenameTargetTaken(const Rename& rename, std::span<const Rename> others) {
  const auto any_other = [&](auto test) {
    // The rename is told from the others by its address, so it must be an element of that span; a
    // copy would clash with itself.
    return std::any_of(others.begin(), others.end(), [&](const Rename& other) {
      return &other != &rename && other.Module == rename.Module && test(other);
    });
  };
  if (any_other([&](const Rename& other) {
        return KeyOf(other.NewName, other.IsArray) == KeyOf(rename.NewName, rename.IsArray);
      })) {
    return true;
  }
  for (const VariableRec& variable : rename.Module->Variables) {
    if (variable.IsUnused() || !Covers(rename.NewName, rename.IsArray, variable.Name)) continue;
    const auto gives_up = [&](const Rename& other) {
      return Covers(other.OldName, other.IsArray, variable.Name);
    };
    // A name that is being given up is free, which allows swaps and a change of case only.
    if (!gives_up(rename) && !any_other(gives_up)) return true;
  }
  const std::vector<Sharer> sharers = SharersOf(rename);
  return std::any_of(sharers.begin(), sharers.end(), [](const Sharer& sharer) { return sharer.HasNewName; });
}

void RenameVariables(std::span<const Rename> renames) {
  NewNamesByBlock names;
  for (const Rename& rename : renames) {
    const std::string key = KeyOf(rename.OldName, rename.IsArray);
    names[rename.Module->IsMain() ? "" : rename.Module->UpperName][key] = rename.NewName;
    // Sharers are found by the old names in the records, so this must come before RenameRecords.
    for (const Sharer& sharer : SharersOf(rename)) names[sharer.UpperName][key] = rename.NewName;
  }
  RenameInUncheckedEquations(names);
  RenameRecords(renames);
  RenameInDiagram(names);
  RelabelParametricTables();
  // The replacements come last to first, so each edit leaves the remaining ranges valid.
  for (const Replacement& replacement : FindReplacements(g_source.Text, names)) {
    EditEquationText(replacement.Range, replacement.Text);
  }
  MarkEquationsEdited();
}

}  // namespace zor
