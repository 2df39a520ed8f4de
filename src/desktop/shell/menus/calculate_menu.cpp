/*
 * Builds the Calculate menu as a list of command entries, each tying a caption, and for some a
 * shortcut and icon, to a click handler. TZOR_D::AddMenu moves the entries into the frame's
 * command table. The conditions go along as functions, not as results, so they can be asked again
 * as the problem and its tables change.
 */
#include "desktop/shell/analysis_commands.h"
#include "desktop/shell/calculation.h"
#include "desktop/shell/menus/menus.h"
#include "desktop/shell/parametric_commands.h"
#include "desktop/shell/variable_commands.h"
#include "engine/equations/problem.h"

namespace zor {
namespace {

bool HasVariables() { return MainModule().VariableCount() > 0; }

// The count is tested first, so a solution still marked valid over no variables gives false and
// Update Guesses rests.
bool HasSolution() { return HasVariables() && g_problem.SolutionValid; }

}  // namespace

MenuSpec CalculateMenu() {
  // AddMenu adds the items in this order. Within an entry the fields must keep the order in which
  // CommandSpec declares them, or the designated initialisers do not compile.
  std::vector<CommandSpec> items = {
      {.Id = Command::CheckFormat,
       .Caption = "Chec&k/Format",
       .Shortcut = "F7",
       .Icon = "check",
       .Run = CheckFormat1Click},
      {.Id = Command::Solve, .Caption = "&Solve", .Shortcut = "F5", .Icon = "solve", .Run = Solve1Click},
      {.Id = Command::SolveTable,
       .Caption = "Solve &Table",
       .Shortcut = "Shift+F5",
       .Icon = "solve_table",
       .Run = SolveTable1Click,
       .Enabled = HasParametricTable},
      {.Id = Command::MinMax, .Caption = "&Min/Max", .Icon = "min_max", .Run = MinMax1Click},
      {.Id = Command::MinMaxTable,
       .Caption = "Min/Ma&x Table",
       .Run = MinMaxTable1Click,
       .Enabled = HasParametricTable},
      {.Id = Command::UncertaintyPropagation,
       .Caption = "&Uncertainty Propagation",
       .Run = UncertaintyPropagation1Click},
      {.Id = Command::UncertaintyPropagationTable,
       .Caption = "Uncertainty &Propagation Table",
       .Run = UncertaintyPropagationTable1Click,
       .Enabled = HasParametricTable},
      {},
      {.Id = Command::CheckUnits, .Caption = "Check Units", .Shortcut = "F8", .Run = CheckUnitsClick},
      {},
      {.Id = Command::UpdateGuesses,
       .Caption = "Update &Guesses",
       .Icon = "update_guesses",
       .Run = UpdateGuesses1Click,
       .Enabled = HasSolution},
      {.Id = Command::ResetGuesses,
       .Caption = "&Reset Guesses",
       .Run = ResetGuesses1Click,
       .Enabled = HasVariables},
      {.Id = Command::ResetLimits,
       .Caption = "Reset Limits",
       .Run = ResetLimits1Click,
       .Enabled = HasVariables},
  };
  // HelpTopicOfMenu looks the menu up by this exact caption, so a change here needs the same
  // change there. Tail and OnOpen stay empty, which AddMenu tests for.
  return {.Caption = "&Calculate", .Items = std::move(items)};
}

}  // namespace zor
