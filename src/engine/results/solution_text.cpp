/*
 * Writes variables as name=value lines, for the clipboard or for a file. SolutionText walks the
 * lists of a tab, lets IsCopied and IsSelected choose, and has Line build the text. SaveSolution
 * goes its own way through the main program's DisplayOrder, with other rules for hidden variables,
 * strings and units. Both join their lines only at the end.
 */
#include "engine/results/solution_text.h"

#include <algorithm>

#include "engine/core/file_search.h"
#include "engine/core/run_state.h"
#include "engine/core/string_table.h"
#include "engine/equations/display_code.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

using Tab = SolutionTab::Kind;

std::string Heading(const SolutionTab& tab, int instance) {
  if (tab.Shows == Tab::KeyVariables) return "Key Variables";
  if (tab.Shows == Tab::Routine) {
    const RoutineRec& routine = g_problem.Routines[tab.Index];
    return std::string("Local variables in ") + (routine.IsFunction ? "FUNCTION " : "PROCEDURE ") +
           routine.Name;
  }
  const ModuleRec& module = *g_problem.ModuleList[tab.Index];
  return (module.IsMain() ? "Variables in " : "Local variables in ") + module.Name +
         InstanceLabel(module, instance);
}

// The tab is tested first, so VariableAt is not called for a routine's local, which has another
// type of record.
bool IsCopied(const SolutionTab& tab, VariableRef ref) {
  if (tab.Shows == Tab::Uncertainty) return IsUncertaintyVariable(ref.Number);
  return tab.Shows != Tab::Main || !IsLeftToArraysWindow(VariableAt(ref));
}

// Units follow only a number; one without units still gets a blank. A key variable's comment comes
// after a tab character.
std::string Line(const SolutionTab& tab, VariableRef ref) {
  if (ref.IsLocal()) return LocalAt(ref).Name + "=" + ValueText(LocalAt(ref));
  const VariableRec& variable = VariableAt(ref);
  std::string line = ExpandModuleName(variable.Name) + "=" + ValueText(variable);
  if (!variable.IsString) line += variable.Units.empty() ? " " : " [" + variable.Units + "]";
  if (tab.Shows == Tab::Uncertainty) line += UncertaintySuffix(ref.Number);
  if (tab.Shows == Tab::KeyVariables && !KeyVariableComment(ref.Number).empty()) {
    line += '\t' + KeyVariableComment(ref.Number);
  }
  return line;
}

// A complex number is selected by its real part, but takes two lines.
bool IsSelected(VariableRef ref, const std::set<VariableRef>& selection) {
  if (selection.contains(ref)) return true;
  if (ref.IsLocal() || !VariableAt(ref).IsImaginaryPart) return false;
  // With real part 4 and imaginary part 5, selecting 4 copies 5 too, as the PartnerVariable of 5
  // is 4.
  return selection.contains({.Module = ref.Module, .Number = VariableAt(ref).PartnerVariable});
}

}  // namespace

std::string SolutionText(const SolutionTab& tab, const std::set<VariableRef>& selection) {
  std::vector<std::string> lines;
  for (const VariableList& list : ListVariables(tab)) {
    // Only a copy of the whole tab gets headings, with an empty line before each one but the
    // first.
    if (selection.empty() && !lines.empty()) lines.emplace_back();
    if (selection.empty()) lines.push_back(Heading(tab, list.Instance));
    for (const VariableRef ref : list.Variables) {
      if (IsCopied(tab, ref) && (selection.empty() || IsSelected(ref, selection)))
        lines.push_back(Line(tab, ref));
    }
  }
  return JoinLines(lines);
}

IOError SaveSolution(const Path& file, bool append) {
  // Happens before the writing, so the folder is added even if the file then fails.
  AddSearchDirectory(file.parent_path());
  // Every macro keeps a log here, so the log is no sign of an unattended run: only a batch run saves what
  // the user hid.
  const bool with_hidden = g_mode.BatchMode;
  std::vector<std::string> lines;
  for (const int number : MainModule().DisplayOrder) {
    const VariableRec& variable = MainModule().Variables[number];
    if (IsLeftToArraysWindow(variable) ||
        (!with_hidden && UnpackFormatCode(variable.ShowInSolution).IsHidden()))
      continue;
    // A number stays alone after "=", for the programs that read the file; the clipboard copy shows the ±.
    const std::string value = variable.IsString ? NameByValue(variable.Value) : ValueText(variable);
    // The blank after the value stays even without units. A string does not pass through ValueText
    // here, which would put it in quotes.
    lines.push_back(ExpandModuleName(variable.Name) + "=" + value + " " + BracketUnits(variable.Units));
  }
  lines.emplace_back();
  return append ? AppendToFile(file, JoinLines(lines)) : ReplaceFile(file, JoinLines(lines));
}

}  // namespace zor
