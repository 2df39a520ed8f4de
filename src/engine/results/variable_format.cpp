/*
 * Reads, changes and restores how variables are shown, and finds the variable that a piece of
 * equation text names. ApplyFormat compares the new format with what FormatOf gives, saves the old
 * state in g_results.FormatUndoList, and then changes each affected record; UndoFormat swaps that
 * state back. Variables and locals go through WithRecord, so one lambda serves both record types.
 * Complex partners are changed together, and a column of the Arrays table follows its variable.
 */
#include "engine/results/variable_format.h"

#include <algorithm>

#include "engine/core/run_state.h"
#include "engine/equations/variables.h"
#include "engine/results/listing.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

// Variables and locals have these fields in common.
template <typename Action>
auto WithRecord(VariableRef ref, Action action) {
  return ref.IsLocal() ? action(LocalAt(ref)) : action(VariableAt(ref));
}

// Keeps the module and puts in the partner's number; a number that Exists rejects gives nullopt.
std::optional<VariableRef> PartnerOf(VariableRef ref) {
  if (ref.IsLocal() || !g_problem.ModuleList[ref.Module]->ComplexMode) return std::nullopt;
  ref.Number = VariableAt(ref).PartnerVariable;
  return Exists(ref) ? std::optional(ref) : std::nullopt;
}

// Clearing first leaves a single step to undo. Must run before any record is changed.
void SaveFormatUndo(const std::set<VariableRef>& variables) {
  g_results.FormatUndoList.clear();
  for (const VariableRef ref : variables) {
    g_results.FormatUndoList.push_back(WithRecord(ref, [&](const auto& record) {
      return FormatUndoEntry{ref, record.ShowInSolution, record.Format, record.Units, record.UnitsAuto};
    }));
  }
}

// Otherwise the column's format would come back over the variable's.
void FormatArraysColumn(VariableRef ref) {
  TableRec* table = CurrentTable(TableKind::Arrays);
  if (!table || !ref.IsOfMainProgram()) return;
  const VariableRec& variable = VariableAt(ref);
  if (!IsLeftToArraysWindow(variable) || !table->HasColumn(variable.ArrayColumn)) return;
  table->Column(variable.ArrayColumn).Format = variable.Format;
  NotifyTablesChanged(TableKind::Arrays, TableChange::Layout);
}

// Position 0 marks a variable that is no key. A new key goes after the highest position, and
// removing one leaves a gap: from 1, 2, 3 without 2, the next gets 4. A key that stays one keeps
// its place.
void SetKey(VariableRec& variable, bool is_key) {
  if (is_key == (variable.DisplayPosition > 0)) return;
  int last = 0;
  for (const VariableRec& other : MainModule().Variables) last = std::max(last, other.DisplayPosition);
  variable.DisplayPosition = is_key ? last + 1 : 0;
}

struct Changes {
  bool Number = true;
  bool Display = true;
  bool Units = true;
};

void Change(VariableRef ref, const VariableFormat& format, Changes changes) {
  WithRecord(ref, [&](auto& record) {
    // Texts and numbers cannot share a format.
    const bool suits = record.IsString == (format.Number.Style == NumberStyle::String);
    if (changes.Number && suits) record.Format = format.Number;
    if (changes.Display) record.ShowInSolution = PackFormatCode(format.Display);
    if (changes.Units) record.Units = format.Units.substr(0, kMaxUnitsLength);
    // Even a change that leaves the units alone ends their automatic status.
    record.UnitsAuto = false;
  });
  if (ref.IsLocal()) LocalAt(ref).InfoSet = true;
  // Comes after the record is changed, since it copies the format from there.
  if (changes.Number) FormatArraysColumn(ref);
}

std::optional<NamedVariable> FindInRoutines(const std::string& name, int position) {
  for (int number = 1; number <= g_problem.Routines.Count(); ++number) {
    RoutineRec& routine = g_problem.Routines[number];
    if (routine.FromLibrary || position < routine.HeaderStart || position > routine.EndPosition) continue;
    if (const LocalVariableRec* local = FindLocalVariable(routine, name)) {
      // Locals is counted from 0, so the pointer's distance from its start is the number: the
      // third local gives 2. Routines count from 1, since Routine 0 means no local.
      return NamedVariable{{.Routine = number, .Number = static_cast<int>(local - routine.Locals.data())},
                           routine.Name + ": " + name};
    }
  }
  return std::nullopt;
}

}  // namespace

VariableFormat FormatOf(VariableRef variable) {
  VariableFormat format = WithRecord(variable, [](const auto& record) {
    const NumberFormatRec number = record.IsString ? NumberFormatRec{NumberStyle::String} : record.Format;
    return VariableFormat{number, UnpackFormatCode(record.ShowInSolution), record.Units};
  });
  if (variable.IsOfMainProgram()) {
    format.IsKey = VariableAt(variable).DisplayPosition > 0;
    format.Comment = KeyVariableComment(variable.Number);
  }
  return format;
}

void ApplyFormat(VariableRef edited, const VariableFormat& format, const std::set<VariableRef>& selection) {
  const VariableFormat old = FormatOf(edited);
  std::set<VariableRef> affected;
  const auto add = [&](VariableRef ref) {
    if (!Exists(ref)) return;
    affected.insert(ref);
    if (const std::optional<VariableRef> partner = PartnerOf(ref)) affected.insert(*partner);
  };
  add(edited);
  for (const VariableRef ref : selection) add(ref);
  SaveFormatUndo(affected);

  // When a variable of an equation set is edited and only its units change, the other selected
  // ones keep their number formats.
  const Changes changes{edited.IsLocal() || format.Number != old.Number,
                        edited.IsLocal() || format.Display != old.Display, format.Units != old.Units};
  // The edited variable's own partner takes the whole format, so that both parts agree; a nullopt
  // equals no reference.
  for (const VariableRef ref : affected) Change(ref, format, ref == PartnerOf(edited) ? Changes{} : changes);

  if (edited.IsOfMainProgram() && format.IsKey != old.IsKey) {
    SetKey(VariableAt(edited), format.IsKey);
    // Selected variables become keys in the order of the set, after the edited one.
    for (const VariableRef ref : selection) {
      if (ref.IsOfMainProgram() && Exists(ref)) SetKey(VariableAt(ref), format.IsKey);
    }
  }
  if (edited.IsOfMainProgram() && format.IsKey) {
    std::vector<std::string>& comments = g_problem.VariableComments;
    // Only grows the list: with 3 comments and variable 7 it becomes 8 long.
    comments.resize(std::max<size_t>(comments.size(), edited.Number + 1));
    comments[edited.Number] = format.Comment;
  }
  MarkDocumentChanged();
}

void UndoFormat() {
  for (FormatUndoEntry& entry : g_results.FormatUndoList) {
    if (!Exists(entry.Variable)) continue;
    WithRecord(entry.Variable, [&](auto& record) {
      // Swapping leaves the replaced values in the entry, which is how a second call can bring
      // them back.
      std::swap(record.ShowInSolution, entry.Code);
      std::swap(record.Format, entry.Format);
      std::swap(record.Units, entry.Units);
      std::swap(record.UnitsAuto, entry.UnitsAuto);
    });
    FormatArraysColumn(entry.Variable);
    MarkDocumentChanged();
  }
}

std::optional<NamedVariable> FindVariableInText(std::string_view selection, int position) {
  constexpr std::string_view kSurroundings = "+-*/^<>()= ";
  selection = selection.substr(0, kMaxNameLength);
  const size_t start = selection.find_first_not_of(kSurroundings);
  if (start == selection.npos) return std::nullopt;
  // From "(T_1)" the start is 1 and the last kept character 3, so 3 characters remain: T_1.
  // Operators inside stay, and a+b is looked up as one name.
  const std::string name(selection.substr(start, selection.find_last_not_of(kSurroundings) + 1 - start));

  // The block around the selection comes first: the main program may have a variable of the same name.
  if (std::optional<NamedVariable> local = FindInRoutines(name, position)) return local;
  for (const auto& module : g_problem.ModuleList) {
    if (module->IsMain() || module->FromLibrary || !module->InUse) continue;
    if (position < module->TextStart || position > module->TextEnd) continue;
    if (const int number = FindVariable(*module, name)) {
      return NamedVariable{{.Module = module->Index, .Number = number}, module->Name + ": " + name};
    }
  }
  const int number = FindVariable(MainModule(), name);
  return number != 0 ? std::optional(NamedVariable{{.Number = number}, name}) : std::nullopt;
}

}  // namespace zor
