#include "desktop/shell/macro_commands.h"

#include "desktop/macros/macro_window.h"
#include "desktop/macros/macro_words.h"
#include "desktop/macros/window_words.h"
#include "desktop/shell/calculation.h"
#include "desktop/shell/document_commands.h"
#include "desktop/toolkit/commands.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/run_state.h"
#include "engine/core/text_items.h"
#include "engine/equations/problem.h"
#include "engine/language/attachments.h"
#include "engine/platform/encoding.h"

namespace zor {
namespace {

struct WindowName {
  std::string_view Word;
  ChildWindowTag Tag;
};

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
};

bool ShowWindowCommand(std::string_view argument) {
  for (const WindowName& name : kWindowNames) {
    std::string_view tab = argument;
    if (!TakeWords(tab, name.Word)) continue;
    TGForm* window = FindChild(name.Tag);
    if (!window || (!tab.empty() && !SelectTabByName(*window, StripOuterQuotes(tab)))) {
      return Fail(Msg::NotFound, "The window " + std::string(argument));
    }
    if (window->HasContent()) window->BringToFront();
    return true;
  }
  return FailUnrecognized("ShowWindow " + std::string(argument));
}

bool OpenCommand(std::string_view argument) {
  const Path wanted = MacroPath(argument);
  const std::optional<Path> file = LocateFile(TextFromPath(wanted));
  if (!file) return Fail(Msg::FileNotFound, TextFromPath(wanted));
  UseFolderOf(*file);
  return OpenFileName(*file) || Fail(Msg::Cancelled);
}

bool SaveCommand(std::string_view argument) {
  const Path file = argument.empty() ? g_document.Path : WithDefaultExtension(MacroPath(argument), ".ZOR");
  if (file.empty()) return FailWithText("SAVE needs a file name, as the document has none.");
  return SaveDocumentAs(absolute(file)) || Fail(Msg::Cancelled);
}

void SolveCommand() {
  Commands().Run(Command::Solve);
  if (!g_problem.SolutionValid && !Failed()) FailWithText("The equations were not solved.");
}

MacroWord WithoutArgument(const std::string& word, void (*run)()) {
  return {word, [=](std::string_view argument) {
            if (argument.empty()) return run();
            FailUnrecognized(word + " " + std::string(argument));
          }};
}

void IncludeMacro(const Path& file) {
  // A macro that is playing, or was typed and not saved, stays as it is.
  if (!g_mode.MacroLogOn && !g_mode.MacroRecording) CreateMacroWindow(file);
}

}  // namespace

void AddMacroCommands() {
  AddMacroWord({"Open", OpenCommand, MacroArgument::RestOfLine});
  AddMacroWord({"Save", SaveCommand, MacroArgument::RestOfLine});
  AddMacroWord(WithoutArgument("New", StartNewDocument));
  AddMacroWord(WithoutArgument("Solve", SolveCommand));
  AddMacroWord({"ShowWindow", ShowWindowCommand});
  AddMacroWord({"Show", ShowWindowCommand});
  AddWindowWords();

  g_attachments.Include.Macro = IncludeMacro;
}

}  // namespace zor
