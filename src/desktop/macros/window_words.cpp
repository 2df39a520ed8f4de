/*
 * Handles the macro words that copy the equations, the solution, a plot or the diagram to the
 * clipboard, and the one that saves the solution to a file. Each handler checks its argument and
 * that there is something to copy or save, reports a failure, and returns whether it succeeded.
 * The window copies are done by the forms themselves; saving goes through the engine.
 */
#include "desktop/macros/window_words.h"

#include "desktop/diagram/diagram_form.h"
#include "desktop/macros/macro_words.h"
#include "desktop/plot/plot_form.h"
#include "desktop/toolkit/clipboard.h"
#include "desktop/toolkit/workspace.h"
#include "desktop/windows/results/solution_form.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/text_items.h"
#include "engine/equations/editing/text_edits.h"
#include "engine/equations/editing/text_places.h"
#include "engine/platform/text.h"
#include "engine/results/solution_text.h"

namespace zor {
namespace {

constexpr std::string_view kAppendSwitch = " /A";

// Reports the error itself, so callers only need to pass on the false.
bool RequireSolution() {
  return g_problem.SolutionValid || FailWithText("The equations have not been solved.");
}

bool CopyEquations(std::string_view argument) {
  const std::optional<TextRange> range = ParseRange(g_source.Text, argument);
  if (!range) return FailUnrecognized("COPY Equations " + std::string(argument));
  PutTextOnClipboard(TextOf(*range));
  return true;
}

bool CopySolution(std::string_view argument) {
  if (!argument.empty()) return FailUnrecognized("COPY SolutionWindow " + std::string(argument));
  // Iteration values are enough without a valid solution. They are tested first, so that
  // RequireSolution reports an error only when neither exists.
  if (!g_problem.IterationValuesAvailable && !RequireSolution()) return false;
  FindChild<TSolutionForm>()->CopytoClip();
  return true;
}

bool CopyDiagramWindow(std::string_view argument) {
  if (!argument.empty()) return FailUnrecognized("COPY DiagramWindow " + std::string(argument));
  TDiagramForm* diagram = MainDiagram();
  if (!diagram || diagram->ShowsNothing()) return FailWithText("The Diagram window is empty.");
  diagram->CopytoClip();
  return true;
}

bool CopyPlotWindow(std::string_view argument) {
  // Text that is not a number becomes 0, which the range check refuses. The same check covers a
  // ShownPlot of 0. Plots count from 1.
  const int number = argument.empty() ? g_plots.ShownPlot : ParsePlainInteger(argument).value_or(0);
  if (number < 1 || number > std::ssize(g_plots.PlotList))
    return FailUnrecognized("Copy PlotWindow " + std::string(argument));
  TPlotForm& window = *FindChild<TPlotForm>();
  window.PlotTabControlChange(number);
  window.CopyToClip();
  return true;
}

bool SaveSolutionCommand(std::string_view argument) {
  // The switch counts only at the very end and includes its leading space, so a name that merely
  // ends in "/A" is left whole.
  const bool append = EndsWithNoCase(argument, kAppendSwitch);
  if (append) argument.remove_suffix(kAppendSwitch.size());
  if (argument.empty()) return FailWithText("SaveSolution needs a file name.");
  // Every quote mark goes, not just an enclosing pair; an unmatched one is reported once the file is saved.
  const std::string name = RemoveQuoteMarks(Trim(argument));
  // Has to be read before ClearError wipes it. Clearing lets the save go ahead without an old
  // error standing.
  const bool unmatched = FailedWith(Msg::UnmatchedQuotes);
  ClearError();
  // What the Solution window lists, solved or not: after CLEAR that is the variables without their results.
  PrepareSolution();
  const IOError error = SaveSolution(MacroPath(name), append);
  if (error != IOError::None) return FailWithText(IOErrorText(error));
  // With an unmatched quote the command still returns false, although the file has been written.
  return !unmatched || Fail(Msg::UnmatchedQuotes, "");
}

}  // namespace

void AddWindowWords() {
  AddMacroWord({"Copy Equations", CopyEquations, MacroArgument::RestOfLine});
  AddMacroWord({"Copy SolutionWindow", CopySolution});
  AddMacroWord({"Copy PlotWindow", CopyPlotWindow});
  AddMacroWord({"Copy DiagramWindow", CopyDiagramWindow});
  AddMacroWord({"SaveSolution", SaveSolutionCommand, MacroArgument::RestOfLine});
}

}  // namespace zor
