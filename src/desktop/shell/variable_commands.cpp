#include "desktop/shell/variable_commands.h"

#include "desktop/macros/macro_words.h"
#include "desktop/shell/calculation.h"
#include "desktop/toolkit/workspace.h"
#include "desktop/windows/equations/equation_form.h"
#include "desktop/windows/results/debug_form.h"
#include "desktop/windows/varinfo/var_info_dialog.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/equations/editing/text_edits.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"
#include "engine/units/unit_check.h"

namespace zor {
namespace {

bool IsUnattended() { return g_mode.BatchMode || g_mode.MacroLogOn; }

bool Confirm(const std::string& question) {
  return ShowMessageBox(question, MessageKind::InformationYesNo, /*play_sound=*/false) == Answer::Yes;
}

// A solution is left as it is. Otherwise the equations are compiled afresh, and the variables that this gives
// no value keep those of the last attempt; the compile forgets the units that the program chose, and the
// check gives them back, as after a table run that failed or a document that was opened.
bool CompileUnlessSolved() {
  if (g_problem.SolutionValid && g_problem.EquationsCompiled) {
    ClearError();
    return true;
  }
  g_problem.EquationsCompiled = false;
  const bool compiled = CheckBeforeCommand(/*solve_direct=*/true);
  for (VariableRec& variable : MainModule().Variables) {
    if (variable.Value == kNoValue) variable.Value = variable.SavedValue;
  }
  if (compiled) CheckUnitsAfterCompile();
  return compiled;
}

void VarInfoCommand(std::string_view argument) {
  // The variable may be one that only the text has so far.
  if (g_problem.EquationsCompiled || CheckBeforeCommand(/*solve_direct=*/false))
    ApplyVarInfoCommand(argument);
}

}  // namespace

void VariableInformation1Click() {
  const bool from_editor = ActiveChild() && ActiveChild()->Tag() == ChildWindowTag::Equations;
  const std::string selected(from_editor ? Trim(TextOf(g_source.Selection)) : "");
  const bool has_variables = CompileUnlessSolved() && !MainModule().DisplayOrder.empty();
  if (has_variables || ListVariableBlocks().size() >= 2) {
    TVarInfoDlg({.Variable = selected}).ShowModal();
    HideChild(ChildWindowTag::Debug);
  }
  RestartEquationsUndo();
}

void UpdateGuesses1Click() {
  if (!IsUnattended() && !Confirm(MessageText(Msg::UpdateGuessesQuestion))) return;
  CopyValuesToGuesses();
  MarkDocumentChanged();
  MacroMemoAdd("UpdateGuesses");
}

void ResetGuesses1Click() {
  if (!IsUnattended() && !Confirm(MessageText(Msg::ResetDefaultsQuestion, "guess values"))) return;
  ResetGuessesToDefaults();
  MarkDocumentChanged();
  if (!IsUnattended()) MacroMemoAdd("ResetGuesses");
}

void ResetLimits1Click() {
  if (!g_mode.BatchMode && !Confirm(MessageText(Msg::ResetDefaultsQuestion, "limits"))) return;
  ResetVariableLimits();
  MarkDocumentChanged();
}

void CheckUnitsClick() {
  if (CompileUnlessSolved()) TDebugForm::Open(DebugMode::CheckUnits, MainModule());
}

void AddVariableMacroWords() {
  AddMacroWord({"VARINFO", VarInfoCommand});
  AddMacroWord(WithoutArgument("UpdateGuesses", UpdateGuesses1Click));
  AddMacroWord(WithoutArgument("ResetGuesses", ResetGuesses1Click));
}

}  // namespace zor
