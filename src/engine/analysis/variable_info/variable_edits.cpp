/*
 * Carries a round of edits to the variables of the listed blocks. The records are edited in place,
 * while copies from the start of the round show what changed and allow a return. Commit confirms
 * and applies the typed names, passes array settings on, records macro lines and takes new copies;
 * Cancel writes the copies back. The copies run parallel to the blocks and their records, so no
 * variable may be added or moved during a round. ApplyVarInfoCommand works outside the rounds and
 * sets one variable from text of the kind that Commit records.
 */
#include "engine/analysis/variable_info/variable_edits.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/text_items.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

constexpr std::string_view kFieldWords[] = {"GUESS", "LOWER", "UPPER"};  // in the order of NumberField

std::string_view WordOf(NumberField field) { return kFieldWords[static_cast<int>(field)]; }

// A variable or local, and what it was when the round began.
template <typename Record>
struct Edited {
  // Points into the live block, and Before into the copies, so an Edited may not be used after the
  // copies have been taken anew.
  Record* Now;
  const Record* Before;

  bool FormatChanged() const { return Now->Format != Before->Format; }
  bool DisplayChanged() const { return Now->ShowInSolution != Before->ShowInSolution; }
  bool UnitsChanged() const { return Now->Units != Before->Units; }
};

// What the user set for the element itself is spared.
template <typename Record>
void PassOn(Edited<Record> first, Edited<Record> element, bool with_units) {
  // If the first element goes from F2 to E4, an element that was not touched takes E4, while one
  // that was set to A3 in the same round keeps A3.
  if (first.FormatChanged() && !element.FormatChanged()) element.Now->Format = first.Now->Format;
  if (first.DisplayChanged() && !element.DisplayChanged())
    element.Now->ShowInSolution = first.Now->ShowInSolution;
  // The second case serves an element that has no units although the user gave some to the first
  // one in an earlier round. Units that were only suggested for the first are not spread this way.
  const bool takes_units = first.UnitsChanged() ||
                           (element.Now->Units.empty() && !first.Now->Units.empty() && !first.Now->UnitsAuto);
  if (with_units && takes_units && !element.UnitsChanged()) SetUserUnits(*element.Now, first.Now->Units);
}

// Gives the first element of each array.
template <typename Record>
std::vector<Edited<Record>> PassOnArraySettings(const std::vector<Edited<Record>>& variables) {
  // Holding Ctrl during the commit keeps the units from spreading; format and display still do.
  const bool with_units = !IsCtrlDown();
  std::vector<Edited<Record>> firsts;
  // The keys are views into the names of the records, which must not be moved or renamed while the
  // map is in use.
  std::unordered_map<std::string_view, size_t> first_of_array;
  for (const Edited<Record>& variable : variables) {
    if (!variable.Now->UpperName.ends_with(']')) continue;
    // The element that comes first in the given list leads its array. For a module that is the
    // display order, which need not begin with the lowest subscript.
    const auto [first, is_first] =
        first_of_array.try_emplace(ArrayBaseName(variable.Now->UpperName), firsts.size());
    if (is_first) {
      firsts.push_back(variable);
    } else {
      PassOn(firsts[first->second], variable, with_units);
    }
  }
  return firsts;
}

void FormatArraysColumn(const VariableRec& element) {
  TableRec* table = CurrentTable(TableKind::Arrays);
  if (!table) return;
  for (TableColumnRec& column : table->Columns) {
    // A column may refer to whichever element of the array, so the base names are compared and not
    // the numbers.
    const VariableRec* shown = MainModule().Variables.Find(column.ArrayVariable);
    if (shown && ArrayBaseName(shown->UpperName) == ArrayBaseName(element.UpperName))
      column.Format = element.Format;
  }
}

// A link is given by the name of its variable.
std::string RecordedText(const ModuleRec& module, const VariableRec& variable, NumberField field) {
  if (const VariableRec* linked = module.Variables.Find(LinkOf(variable, field))) return linked->Name;
  const NumberFormatRec format = field == NumberField::Guess ? variable.Format : kLimitFormat;
  return std::string(Trim(FormatValueUngrouped(format, NumberOf(variable, field))));
}

// Gives text such as " GUESS=5 UNITS='m'", in the words that ApplySetting reads back, or nothing
// if the variable is as it was.
std::string DescribeChanges(const ModuleRec& module, Edited<VariableRec> variable) {
  const VariableRec& now = *variable.Now;
  const VariableRec& before = *variable.Before;
  std::string changes;
  for (const NumberField field : kNumberFields) {
    const bool changed =
        NumberOf(now, field) != NumberOf(before, field) || LinkOf(now, field) != LinkOf(before, field);
    // The guess of a string variable is a text and not a number, so it is not recorded, and
    // neither are its limits.
    if (changed && !now.IsString)
      changes += fmt::format(" {}={}", WordOf(field), RecordedText(module, now, field));
  }
  if (variable.FormatChanged()) {
    // Without a letter, "DISPLAY=3" changes just the digits when it is played, since ApplySetting
    // then keeps the style. The bool serves as the count of letters, 0 or 1.
    const bool has_letter =
        now.Format.Style != NumberStyle::Hidden && now.Format.Style != NumberStyle::String;
    changes += fmt::format(" DISPLAY={}{}", std::string(has_letter, DisplayLetterOf(now.Format.Style)),
                           now.Format.Digits);
  }
  if (variable.UnitsChanged()) changes += fmt::format(" UNITS='{}'", now.Units);
  return changes;
}

void CommitModule(ModuleRec& module, const std::vector<VariableRec>& copies) {
  std::vector<Edited<VariableRec>> variables;
  for (const int number : module.DisplayOrder) {
    VariableRec& variable = module.Variables[number];
    variable.DisplayPosition = std::max(variable.DisplayPosition, 0);
    // Variables are numbered from 1 and the copies from 0, so variable 5 is compared with
    // copies[4].
    if (!IsInternalName(variable.Name)) variables.push_back({&variable, &copies[number - 1]});
  }
  for (const Edited<VariableRec>& first : PassOnArraySettings(variables)) {
    if (module.IsMain() && (first.FormatChanged() || first.UnitsChanged())) FormatArraysColumn(*first.Now);
  }
  if (!g_mode.MacroRecording) return;
  // The settings of the arrays have been passed on by now, so an element that took one gets a line
  // of its own.
  for (const Edited<VariableRec>& variable : variables) {
    const std::string changes = DescribeChanges(module, variable);
    if (changes.empty()) continue;
    MacroMemoAdd(fmt::format("VARINFO  {}{}  {}", module.IsMain() ? "" : module.Name + '/',
                             variable.Now->Name, changes));
  }
}

void CommitRoutine(RoutineRec& routine, const std::vector<LocalVariableRec>& copies) {
  std::vector<Edited<LocalVariableRec>> locals;
  for (size_t place = 0; place < copies.size(); ++place)
    locals.push_back({&routine.Locals[place], &copies[place]});
  // Units that are passed on mark the local through SetUserUnits. A changed format or display code
  // has no such setter, so InfoSet is raised below, after the passing on, to include the elements
  // that took one.
  PassOnArraySettings(locals);
  for (const Edited<LocalVariableRec>& local : locals)
    local.Now->InfoSet |= local.FormatChanged() || local.DisplayChanged();
}

std::string ShownName(const std::string& name, bool is_array) { return is_array ? name + "[]" : name; }

// A key that ends in "[]" stands for a whole array: "X[]" typed over as "Y[]" gives X and Y. The
// old name is taken from the record, and so has the spelling used there. The key must belong to a
// variable or array of the module, since the lookup is not tested.
Rename MakeRename(ModuleRec& module, const std::string& key, const std::string& typed) {
  const bool is_array = key.ends_with("[]");
  if (!is_array) return {&module, module.Variables[FindVariable(module, key)].Name, typed};
  const VariableRec& first = module.Variables[module.FirstElement.Find(ArrayBaseName(key))];
  return {&module, std::string(ArrayBaseName(first.Name)), std::string(ArrayBaseName(typed)), true};
}

bool FitsEveryElement(const Rename& rename) {
  const std::string prefix = ToUpper(rename.OldName) + '[';
  for (const VariableRec& variable : rename.Module->Variables) {
    // Only the base changes: X[10] has 5 characters, and renaming X to Speed makes it 5 + 5 - 1 =
    // 9. Adding before subtracting keeps the unsigned result from wrapping.
    const size_t length = variable.Name.size() + rename.NewName.size() - rename.OldName.size();
    if (variable.UpperName.starts_with(prefix) && length > kMaxNameLength) return false;
  }
  return true;
}

// Each rename is judged against the whole list, which is what lets X and Y trade names. The first
// one that fails is shown and ends the check.
bool CheckRenames(const std::vector<Rename>& renames) {
  for (const Rename& rename : renames) {
    const std::string new_name = ShownName(rename.NewName, rename.IsArray);
    if (IsRenameTargetTaken(rename, renames)) {
      ShowMessageBox(
          MessageText(Msg::RenameTargetExists, ShownName(rename.OldName, rename.IsArray), new_name));
      return false;
    }
    // A rename may not turn a numeric variable into a string variable or the reverse.
    const bool keeps_kind = IsStringName(rename.NewName) == IsStringName(rename.OldName);
    if (!IsLegalVariableName(rename.NewName) || !keeps_kind ||
        (rename.IsArray && !FitsEveryElement(rename))) {
      ShowMessageBox(MessageText(Msg::NotALegalVariableName, new_name));
      return false;
    }
  }
  return true;
}

bool ApplyNumberOrLink(const ModuleRec& module, VariableRec& variable, NumberField field,
                       std::string_view value) {
  // A number releases the field from its link. Text that only looks like a number and cannot be
  // converted is still tried as a name. Empty text also looks like one, so ApplySetting refuses it
  // beforehand.
  if (const std::optional<Real> number = LooksLikeNumber(value) ? TextToNumber(value) : std::nullopt) {
    NumberOf(variable, field) = *number;
    LinkOf(variable, field) = 0;
    return true;
  }
  const int link = FindVariable(module, value);
  if (link != 0) LinkField(module, variable, field, link);
  return link != 0;
}

bool ApplySetting(const ModuleRec& module, VariableRec& variable, std::string_view word,
                  std::string_view value) {
  for (const NumberField field : kNumberFields) {
    if (EqualsNoCase(word, WordOf(field)))
      return !value.empty() && ApplyNumberOrLink(module, variable, field, value);
  }
  if (EqualsNoCase(word, "UNITS")) {
    // The units are stored before they are tested, so a refusal can leave the record altered. The
    // caller therefore passes a copy.
    SetUserUnits(variable, StripOuterQuotes(value));
    return !Contains(variable.Units, '\'');
  }
  if (!EqualsNoCase(word, "DISPLAY") || value.empty()) return false;
  const std::optional<NumberStyle> style = DisplayStyleOf(ToUpper(value[0]));
  // "E4" gives style E and 4 digits; "4" has no letter, so the digits start at 0 and the style
  // stays.
  const std::optional<int> digits = ParsePlainInteger(value.substr(style ? 1 : 0));
  constexpr int kMostDigits = 18;
  if (!digits || *digits < 0 || *digits > kMostDigits) return false;
  variable.Format = {style.value_or(variable.Format.Style), *digits};
  return true;
}

// Up to the first of `ends` that is not in quotes, which is taken too.
std::string_view TakeItem(std::string_view& text, std::string_view ends) {
  text = TrimLeft(text);
  // In "'kg m' GUESS=2" the closing quote is at 5, so the item ends at the blank at 6 and not at
  // the one inside the units. If the quote is never closed, the item takes all the remaining text.
  const size_t close = text.starts_with('\'') ? text.find('\'', 1) : 0;
  const std::string_view item = text.substr(0, text.find_first_of(ends, close));
  text.remove_prefix(std::min(item.size() + 1, text.size()));
  return TrimRight(item);
}

}  // namespace

VariableEdits::VariableEdits() : blocks_(ListVariableBlocks()) { TakeCopies(); }

void VariableEdits::TakeCopies() {
  copies_.clear();
  for (const VariableBlock block : blocks_) {
    // A routine gets an entry as well, so that one index serves for both lists. Of the two vectors
    // in it, only the one for its kind of block is filled.
    Copy& copy = copies_.emplace_back();
    if (block.Routine) {
      copy.Locals = block.Routine->Locals;
      continue;
    }
    copy.Variables.reserve(block.Module->VariableCount());
    for (const VariableRec& variable : block.Module->Variables) copy.Variables.push_back(variable);
  }
}

std::string VariableEdits::RenameQuestion(const Rename& rename) const {
  const std::string place = blocks_.size() == 1       ? ""
                            : rename.Module->IsMain() ? " in the main program"
                                                      : " in Module " + rename.Module->Name;
  return fmt::format("Change every occurrence of {} {}{} to {}?", rename.IsArray ? "array" : "variable",
                     ShownName(rename.OldName, rename.IsArray), place,
                     ShownName(rename.NewName, rename.IsArray));
}

std::optional<std::vector<Rename>> VariableEdits::ConfirmRenames() {
  std::vector<Rename> renames;
  // Going through the blocks on the outside puts the questions in the order of the blocks. A
  // routine has no module, so it matches no typed name.
  for (const VariableBlock block : blocks_) {
    for (const auto& [key, typed] : typed_names_) {
      if (key.first == block.Module) renames.push_back(MakeRename(*key.first, key.second, typed));
    }
  }
  // The comparison heeds case, so a change from flow to Flow is still a rename.
  std::erase_if(renames, [](const Rename& rename) { return rename.NewName == rename.OldName; });
  // The full list is checked before the first question, so that the user is not asked about names
  // that cannot be used.
  if (!CheckRenames(renames)) return std::nullopt;

  std::vector<Rename> confirmed;
  bool ask = true;
  for (const Rename& rename : renames) {
    const Answer answer =
        ask ? ShowMessageBox(RenameQuestion(rename), MessageKind::InformationYesNoAll, /*play_sound=*/false)
            : Answer::Yes;
    if (answer != Answer::Yes && answer != Answer::All) continue;
    confirmed.push_back(rename);
    // After All, or once an array has been confirmed, the remaining renames go through without a
    // question. A refusal leaves out only its own rename.
    ask = ask && answer != Answer::All && !rename.IsArray;
  }
  // A name that was to become free may now stay in use.
  return CheckRenames(confirmed) ? std::optional(confirmed) : std::nullopt;
}

bool VariableEdits::Commit() {
  // Without a usable set of renames nothing is committed: the typed names, the edits and the
  // copies stay for another attempt.
  const std::optional<std::vector<Rename>> renames = ConfirmRenames();
  if (!renames) return false;
  typed_names_.clear();
  // First, so that the macro lines have the names that the text will have when they are played.
  if (!renames->empty()) RenameVariables(*renames);
  for (size_t i = 0; i < blocks_.size(); ++i) {
    if (blocks_[i].Routine) {
      CommitRoutine(*blocks_[i].Routine, copies_[i].Locals);
    } else {
      CommitModule(*blocks_[i].Module, copies_[i].Variables);
    }
  }
  MarkDocumentChanged();
  NotifyTablesChanged(TableKind::Parametric, TableChange::Layout);
  // These are the state that a later Cancel returns to, with the new names. The old copies would
  // bring back the old names and make the same changes count again in the next commit.
  TakeCopies();
  return true;
}

void VariableEdits::Cancel() {
  for (size_t i = 0; i < blocks_.size(); ++i) {
    const Copy& copy = copies_[i];
    // Only one of the two vectors has content, so the loop for the other kind does not run and its
    // null pointer is never touched.
    for (int number = 1; number <= std::ssize(copy.Variables); ++number) {
      blocks_[i].Module->Variables[number] = copy.Variables[number - 1];
    }
    for (size_t place = 0; place < copy.Locals.size(); ++place) {
      LocalVariableRec& local = blocks_[i].Routine->Locals[place];
      // The display code of a local outlasts the cancel; the rest of the record goes back.
      const int display_code = local.ShowInSolution;
      local = copy.Locals[place];
      local.ShowInSolution = display_code;
    }
  }
}

// False for a routine, which has no module, and for a module with several instances unless it is a
// subprogram.
bool CanUpdateGuesses(VariableBlock block) {
  const ModuleRec* module = block.Module;
  return module && g_problem.SolutionValid && !module->DisplayOrder.empty() &&
         (module->IsMain() || module->IsSubprogram || module->InstanceCount == 1);
}

bool ApplyVarInfoCommand(std::string_view text) {
  const std::string_view name = TakeItem(text, " \t");
  const size_t slash = name.find('/');
  // "PUMP/X" is looked up in the module PUMP, and a name without a slash in the main program. An
  // unknown module and an unknown variable lead to the same error.
  ModuleRec* module = slash == name.npos ? &MainModule() : FindModule(name.substr(0, slash));
  VariableRec* variable =
      module ? module->Variables.Find(FindVariable(*module, name.substr(slash + 1))) : nullptr;
  if (!variable) return Fail(Msg::NotFound, "Variable " + std::string(name));

  // The settings are made in a copy that is stored at the end. In "X GUESS=5 LOWER=abc", with no
  // variable abc, the second setting fails and the guess is not changed either.
  VariableRec changed = *variable;
  while (!Trim(text).empty()) {
    // The word ends at "=" and the value at a blank, so a value with blanks has to stand in
    // quotes, as in UNITS='kg m'.
    const std::string_view word = TakeItem(text, "=");
    const std::string_view value = TakeItem(text, " \t");
    if (!ApplySetting(*module, changed, word, value))
      return FailWithText(fmt::format("VARINFO cannot set {} to {}.", word, value));
  }
  *variable = changed;
  MarkDocumentChanged();
  return true;
}

}  // namespace zor
