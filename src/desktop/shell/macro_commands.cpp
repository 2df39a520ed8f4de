/*
 * Supplies the macro words for files, solving and windows, and registers them together with the
 * words of other modules. Handlers that return a bool report failure by recording an error through
 * Fail and returning its result, while those without a result leave only the recorded error.
 * Commands that would replace the document first go through MayReplaceDocument, and file names
 * mostly pass through ExistingFile. AddMacroCommands has to run before a macro can use any of
 * these words.
 */
#include "desktop/shell/macro_commands.h"

#include "desktop/shell/analysis_commands.h"

#include "desktop/macros/interpreter.h"
#include "desktop/macros/macro_window.h"
#include "desktop/macros/macro_words.h"
#include "desktop/macros/parametric_words.h"
#include "desktop/macros/plot_words.h"
#include "desktop/macros/table_words.h"
#include "desktop/macros/window_words.h"
#include "desktop/shell/calculation.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/library_commands.h"
#include "desktop/shell/preferences/settings_commands.h"
#include "desktop/shell/printing/print_commands.h"
#include "desktop/shell/report_commands.h"
#include "desktop/shell/variable_commands.h"
#include "desktop/toolkit/commands.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/text_items.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/language/attachments.h"
#include "engine/language/directives/data_directives.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

struct WindowName {
  std::string_view Word;
  ChildWindowTag Tag;
};

// The table is searched from the top and the first word that matches wins. Two words may lead to
// the same window, as the first two do.
constexpr WindowName kWindowNames[] = {
    {"EquationWindow", ChildWindowTag::Equations},
    {"Equations", ChildWindowTag::Equations},
    {"Solution", ChildWindowTag::Solution},
    {"Residuals", ChildWindowTag::Residuals},
    {"Parametric", ChildWindowTag::Parametric},
    {"Formatted", ChildWindowTag::FormattedEquations},
    {"LookupTable", ChildWindowTag::Lookup},
    {"Diagram", ChildWindowTag::Diagram},
    {"Arrays", ChildWindowTag::Arrays},
    {"Plot", ChildWindowTag::Plot},
    {"IntegralTable", ChildWindowTag::Integral},
    {"Report", ChildWindowTag::Report},
};

bool ShowWindowCommand(std::string_view argument) {
  for (const WindowName& name : kWindowNames) {
    // TakeWords removes the matched word from the view it is given, so each attempt starts from a
    // fresh copy. What remains after a match is the name of a tab, which may be quoted.
    std::string_view tab = argument;
    if (!TakeWords(tab, name.Word)) continue;
    TGForm* window = FindChild(name.Tag);
    if (!window || (!tab.empty() && !SelectTabByName(*window, StripOuterQuotes(tab)))) {
      return Fail(Msg::NotFound, "The window " + std::string(argument));
    }
    // The diagram's "tabs" are its child windows, which have come to the front themselves.
    if (window->HasContent() && (tab.empty() || name.Tag != ChildWindowTag::Diagram)) window->BringToFront();
    return true;
  }
  return FailUnrecognized("ShowWindow " + std::string(argument));
}

// When the file is not found the error is already recorded, so callers need only return false.
std::optional<Path> ExistingFile(std::string_view argument) {
  const std::string wanted = TextFromPath(MacroPath(argument));
  std::optional<Path> file = LocateFile(wanted);
  if (!file) Fail(Msg::FileNotFound, wanted);
  return file;
}

// CanClear is consulted only if TakeUserChanges returns true. A refusal there is recorded as a
// cancelled command.
bool MayReplaceDocument() { return !TakeUserChanges() || CanClear() || Fail(Msg::Cancelled); }

void NewCommand() {
  if (MayReplaceDocument()) StartNewDocument();
}

bool OpenCommand(std::string_view argument) {
  const std::optional<Path> file = ExistingFile(argument);
  // The file is looked up first, so a wrong name fails before the question of replacing the
  // document arises.
  if (!file || !MayReplaceDocument()) return false;
  UseFolderOf(*file);
  if (!OpenFileName(*file)) return Fail(Msg::Cancelled);
  // When CheckAwaitsInputs holds, the error is cleared so that opening the file counts as a
  // success.
  if (CheckAwaitsInputs()) ClearError();
  return true;
}

// "Merge part.zor  /120": the number is the place in the text, by default the cursor's.
bool MergeCommand(std::string_view argument) {
  // The last " /" is taken, so an earlier one in the path does no harm.
  const size_t mark = argument.rfind(" /");
  const std::optional<int> place =
      mark == argument.npos ? std::nullopt : ParsePlainInteger(argument.substr(mark + 2));
  // In "part.zor  /120" the mark is at index 9, the number is 120, and the text before the mark is
  // trimmed to "part.zor". If no plain integer follows the mark, the whole argument is the file
  // name.
  const std::optional<Path> file = ExistingFile(place ? TrimRight(argument.substr(0, mark)) : argument);
  if (!file) return false;
  if (g_source.Protected) return FailWithText("The equations are locked.");
  // An empty selection at the given place puts the cursor there, which is where MergeFile then
  // inserts.
  if (place) SelectAndScroll({*place, *place});
  return MergeFile(*file) || Fail(Msg::Cancelled);
}

bool LoadLibCommand(std::string_view argument) {
  const std::optional<Path> file = ExistingFile(argument);
  return file && (LoadChosenLibraries({*file}) || Fail(Msg::Cancelled));
}

bool SaveCommand(std::string_view argument) {
  // Without an argument the document's own path is used, and that is empty for a document that has
  // none.
  const Path file = argument.empty() ? g_document.Path : WithDefaultExtension(MacroPath(argument), ".ZOR");
  if (file.empty()) return FailWithText("SAVE needs a file name, as the document has none.");
  if (!NamesFile(file)) return Fail(Msg::CannotWrite, TextFromPath(file));
  return SaveDocumentAs(absolute(file)) || Fail(Msg::Cancelled);
}

void SolveCommand() {
  Commands().Run(Command::Solve);
  // An error recorded during the run says more than this general one, so it is kept.
  if (!g_problem.SolutionValid && !Failed()) FailWithText("The equations were not solved.");
}

// Opens a macro window for an included file, unless a macro or batch run is under way or the macro
// window already holds that file.
void IncludeMacro(const Path& file) {
  const auto* window = FindChild<TMacroWindow>();
  const bool is_playing = g_mode.MacroLogOn || g_mode.BatchMode;
  if (!is_playing && !(window && window->Holds(file))) CreateMacroWindow(file);
}

}  // namespace

void AddMacroCommands() {
  AddMacroWord({"Open", OpenCommand, MacroArgument::RestOfLine});
  AddMacroWord({"Save", SaveCommand, MacroArgument::RestOfLine});
  AddMacroWord({"Merge", MergeCommand, MacroArgument::RestOfLine});
  AddMacroWord({"LoadLib", LoadLibCommand, MacroArgument::RestOfLine});
  AddMacroWord(WithoutArgument("New", NewCommand));
  AddMacroWord(WithoutArgument("Solve", SolveCommand));
  AddMacroWord(WithoutArgument("CLEAR", ClearResults));
  AddMacroWord({"ShowWindow", ShowWindowCommand});
  AddMacroWord({"Show", ShowWindowCommand});
  AddMacroWord({"Import", [](std::string_view text) { DoImport(text, /*from_macro=*/true); }});
  AddMacroWord({"Export", ExportNow});
  AddWindowWords();
  AddTableWords();
  AddSettingsWords();
  AddPrintWords();
  AddReportWords();
  AddParametricWords();
  AddPlotWords();
  AddVariableMacroWords();
  AddAnalysisWords();

  // The engine reaches the desktop through this hook, so engine code need not include any desktop
  // header.
  g_attachments.Include.Macro = IncludeMacro;
}

}  // namespace zor
