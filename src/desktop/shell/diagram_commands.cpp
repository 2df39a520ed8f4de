/*
 * Shows, edits and refreshes the diagram windows, and fills the hook tables through which diagram,
 * macro and solver code reach these commands. Showing the main window or adding text first goes
 * through CheckBeforeCommand, with the solved flag saved around it; DoDiagramUpdate compiles by
 * itself, with the diagram's inputs. Menu choices carry hot area numbers counted from 1, which
 * ShowDiagramWindow turns back into windows. InstallDiagramHooks has to run before anything is
 * called through the tables.
 */
#include "desktop/shell/diagram_commands.h"

#include "desktop/diagram/button_actions.h"
#include "desktop/diagram/diagram_form.h"
#include "desktop/macros/interpreter.h"
#include "desktop/shell/calculation.h"
#include "desktop/shell/distributable/distributable_run.h"
#include "desktop/shell/document_commands.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "desktop/windows/equations/equation_form.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/equations/problem.h"
#include "engine/language/driver.h"
#include "engine/language/reading_inputs.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/solver/solver_hooks.h"
#include "engine/units/unit_check.h"

namespace zor {

void DiagramWindow1Click() {
  // A calculation lets events through, so this command can arrive in the middle of one and is then
  // refused.
  if (g_run.Calculating) return void(Fail(Msg::Cancelled));
  TDiagramForm* active = ActiveDiagram();
  if (active && active->IsShown()) {
    if (!g_mode.DistributableMode) active->HideorShowToolBar();
    return;
  }
  ShowMainDiagram(active);
}

void ShowMainDiagram(TDiagramForm* active) {
  MacroMemoAdd("ShowWindow Diagram");
  // If the active window does not let go of its input, nothing is checked or brought forward,
  // though the macro line is already recorded.
  if (active && !active->UnloadHide()) return;
  // The flag is put back after the check whatever its outcome. The check's result is ignored and
  // its error cleared, so the window comes forward even over equations that do not compile.
  const bool solved = g_problem.SolutionValid;
  CheckBeforeCommand(false);
  ClearError();
  RestartEquationsUndo();
  g_problem.SolutionValid = solved;
  if (TDiagramForm* main = MainDiagram()) main->BringToFront();
}

bool CanShowDiagramToolBar() { return ActiveDiagram() != nullptr && !g_mode.DistributableMode; }

void ShowDiagramToolBarClick() {
  TDiagramForm* window = ActiveDiagram();
  if (!window) {
    window = MainDiagram();
    if (!window) return;
    window->BringToFront();
  }
  window->HideorShowToolBar();
}

void ShowHideToolbars1Click() {
  // The main window's mode decides for all of them, so windows in mixed modes end up alike.
  if (const TDiagramForm* main = MainDiagram()) TDiagramForm::doToolBars(!main->IsEditMode());
}

void AddDiagramText1Click() {
  TDiagramForm* window = ActiveDiagram();
  if (!window) window = MainDiagram();
  if (!window) return;
  const bool solved = g_problem.SolutionValid;
  if (CheckBeforeCommand(true)) {
    window->EditText(0);
    window->BringToFront();
  }
  // Restored on both paths, also when the check failed and no text was edited.
  g_problem.SolutionValid = solved;
}

void DoDiagramUpdate() {
  if (!MainDiagram()) return;
  ClearError();
  // Cleared first so that an earlier compile does not count as current.
  g_problem.EquationsCompiled = false;
  {
    const ScopedValue updating(g_reading_inputs.DiagramUpdate, true);
    // While this is set, the commands here that show a diagram window are refused. Both scoped
    // flags go back at the end of the block; UseDiagramInputs is not restored here.
    const ScopedValue busy(g_run.Calculating, true);
    g_reading_inputs.UseDiagramInputs = true;
    CheckEquations(true);
  }
  // The failure has to be read before ClearError drops it; afterwards only EquationsCompiled still
  // tells of it. Errors from the unit check are cleared too, before the windows are notified.
  if (Failed()) g_problem.EquationsCompiled = false;
  CheckUnitsAfterCompile();
  ClearError();
  NotifyWindows(ProblemEvent::Compiled);
}

void InstallDiagramHooks() {
  g_diagram_hooks = {
      .Solve = Solve1Click,
      .DoDiagramUpdate = DoDiagramUpdate,
      .CheckShowWindow = CheckShowWindow,
      .CanClear = CanClear,
      .OpenFileName = OpenFileName,
      .RunMacro = [](const Path& file,
                     const std::vector<std::string>& arguments) { RunMacro(file, arguments); },
      .OpenVariant = OpenVariant,
  };
  // A macro reads the diagram's inputs, so what is half typed into one must count first.
  g_macro_hooks.CommitDiagramInput = [] {
    // Without a main diagram there is nothing to commit, which counts as success.
    TDiagramForm* window = MainDiagram();
    return !window || window->UnloadHide();
  };
  g_solver_hooks.DiagramSize = [](std::string_view name) {
    // The first hot area with this name, in any case, picks the window. An unknown name gives the
    // main window's size; a window that does not exist gives a default Size.
    TDiagramForm* window = MainDiagram();
    for (const HotAreaRec& area : g_diagram.HotAreaList) {
      if (EqualsNoCase(area.Name, name)) {
        window = DiagramWindow(area.ChildWindowNo);
        break;
      }
    }
    if (!window) return SolverHooks::Size();
    const QSize size = window->ClientSize();
    return SolverHooks::Size{size.width(), size.height()};
  };
}

namespace {

// The child windows under the window `parent`, each followed by its own, four blanks deeper a level.
void ListChildWindows(int parent, int depth, std::vector<bool>& listed, std::vector<MenuChoice>& choices) {
  const std::vector<HotAreaRec>& areas = g_diagram.HotAreaList;
  for (size_t entry = 0; entry < areas.size(); ++entry) {
    if (listed[entry] || areas[entry].WindowNo != parent) continue;
    // Marked before the recursion, so hot areas that lead back to a window already listed cannot
    // make it endless. If an area in window 0 opens window 5, and one in window 5 opens window 7,
    // they are indented by 4 and 8 blanks.
    listed[entry] = true;
    // Shifted by one because 0 stands for the main window.
    const int tag = static_cast<int>(entry) + 1;
    choices.push_back({QString(4 * depth, ' ') + EscapeMnemonics(ToQString(areas[entry].Name)),
                       [tag] { ShowDiagramWindow(tag); }});
    ListChildWindows(areas[entry].ChildWindowNo, depth + 1, listed, choices);
  }
}

}  // namespace

std::vector<MenuChoice> DiagramWindowChoices() {
  const std::vector<HotAreaRec>& areas = g_diagram.HotAreaList;
  if (areas.empty()) return {};
  std::vector<MenuChoice> choices = {{"Main Diagram Window", [] { ShowDiagramWindow(0); }, "Ctrl+D"}};
  // Several hot areas may open one window: it is listed once, where it first comes.
  std::vector<bool> listed(areas.size());
  for (size_t entry = 0; entry < areas.size(); ++entry) {
    // For areas opening windows 3, 5 and 3, only the third is marked beforehand and so skipped.
    for (size_t earlier = 0; earlier < entry && !listed[entry]; ++earlier)
      listed[entry] = areas[earlier].ChildWindowNo == areas[entry].ChildWindowNo;
  }
  ListChildWindows(0, 1, listed, choices);
  return choices;
}

void ShowDiagramWindow(int entry) {
  if (g_run.Calculating) return void(Fail(Msg::Cancelled));
  TDiagramForm* active = ActiveDiagram();
  if (entry == 0) {
    if (active == MainDiagram() && active && !g_mode.DistributableMode) return active->HideorShowToolBar();
    return ShowMainDiagram(active);
  }
  // The list may have become shorter since the menu was built. Entry 3 reads index 2.
  if (entry > std::ssize(g_diagram.HotAreaList)) return;
  TDiagramForm* window = DiagramWindow(g_diagram.HotAreaList[static_cast<size_t>(entry - 1)].ChildWindowNo);
  if (!window) return;
  if (window == active) {
    if (!g_mode.DistributableMode) window->HideorShowToolBar();
    return;
  }
  window->BringToFront();
  MacroMemoAdd("ShowWindow Diagram '" + ToEngineText(window->windowTitle()) + "'");
}

}  // namespace zor
