#pragma once

// What the diagram's buttons do in run mode.

#include <functional>
#include <string>
#include <vector>

#include "engine/diagram/diagram.h"
#include "engine/platform/files.h"

namespace zor {

class TableAnimation;
class TDiagramForm;
class TGForm;

// The main window's commands that the buttons need and that lie above this folder; the shell fills them.
struct DiagramCommandHooks {
  // The Solve command itself, which an animation runs while the commands refuse to start.
  std::function<void()> Solve;
  // Compiles with the inputs and solves what depends on them alone, after a check box or radio button.
  std::function<void()> DoDiagramUpdate;
  // Shows the $SHOWWINDOW window, or `fallback` when the equations name none.
  std::function<void(TGForm* fallback)> CheckShowWindow;
  std::function<bool()> CanClear;
  std::function<bool(const Path&)> OpenFileName;
  std::function<void(const Path&, const std::vector<std::string>&)> RunMacro;
  // A distributable program: reads its own model of that number in place of the current one.
  std::function<bool(int variant)> OpenVariant;
};
inline DiagramCommandHooks g_diagram_hooks;

enum class CalcAction { Solve, SolveTable, MinMax, MinMaxTable, Uncertainty, UncertaintyTable };

// A calculate button's click: one of the six calculations, for every Parametric table or the one of that
// tab (from 1). Nothing is calculated in edit mode.
void doCalcButtonSolve(TDiagramForm& window, CalcAction action, int table_no, bool skip_confirmations);

// Solves the current Parametric table over its run range without the Solve Table dialog, with the diagram's
// inputs. False when it did not run to its end.
bool RunDiagramTable(TableAnimation* animation = nullptr);

// A click on the button in run mode.
void PerformButtonAction(TDiagramForm& window, DiagramItemId button);

// Whether a link button may start what it names: the user is asked once for each button of a document that
// this session did not make.
bool MayRunLink(PlotButtonRec& button, const std::string& what);
// Buttons made or changed by the user are trusted from then on.
void TrustButton(const PlotButtonRec& button);

}  // namespace zor
