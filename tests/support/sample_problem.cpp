/*
 * Fills the engine's global state with one sample problem: equations, variable details, settings,
 * tables, a plot, a diagram and a report. MakeSampleProblem creates the variables and checks the
 * equations first, because the later steps refer to variables by number and look up the module and
 * function that the text defines. The plot and diagram come near the end, when the variables and
 * tables they name exist.
 */
#include "tests/support/sample_problem.h"

#include "engine/analysis/min_max_settings.h"
#include "engine/analysis/uncertainty_settings.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/documents/report.h"
#include "engine/documents/window_layout.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/language/driver.h"
#include "engine/tables/table.h"
#include "tests/support/sample_drawings.h"

namespace zor {
namespace {

// These numbers follow the order in which MakeSampleProblem creates the variables: "stale" takes
// 1, so x, y and F$ get 2, 3 and 4. Change both together.
constexpr int kX = 2;
constexpr int kY = 3;
constexpr int kText = 4;

constexpr std::string_view kEquations = R"(function twice(a)
  b := 2*a
  twice := b
end
module square(p : q)
  q = p^2
end
call square(x : y)  {a {nested} comment \ with a backslash}
z = twice(y)
F$ = 'Steam'
x = 2)";

TableRec& AddFilled(TableRec table) {
  for (TableColumnRec& column : table.Columns) {
    column.Width = 120;
    for (int row = 1; row < table.Rows; ++row) {
      // The loop stops before the last row, so a table of 3 rows gets 1/3 and 2/3 and its row 3
      // stays as it was created. A string cell holds the number of its name instead. In a
      // Parametric table row 1 alone is marked as entered.
      column.Cell(row) = {
          .Value = column.IsString ? FindOrAddName("fluid " + std::to_string(row)) : row / 3.0L,
          .Entered = table.Kind != TableKind::Parametric || row == 1};
    }
  }
  return AddTable(std::move(table));
}

TableRec TableWithHeader(TableKind kind, std::string name, std::string header) {
  TableRec table = MakeTable(kind, std::move(name), 3, 1);
  table.Column(1).Header = std::move(header);
  return table;
}

void MakeTables() {
  TableRec& first = AddFilled(MakeParametricTable("Sweep", 3, {kX, kY}));
  first.RowInfo[1] = {.Border = true, .RowColor = 3};
  first.Column(2).ColumnColor = 5;
  first.Description = "x against y";
  first.FirstRun = 2;
  first.LastRunVariable = kY;
  AddFilled(MakeParametricTable("Fluids", 4, {kText, kX})).TabColor = 0x00FF00;
  SelectTable(TableKind::Parametric, 1);

  TableRec lookup = MakeTable(TableKind::Lookup, "Data", 3, 2);
  lookup.Column(1).Header = "T\r[K]";
  // Set before AddFilled, which looks at IsString to choose between names and numbers.
  lookup.Column(2).IsString = true;
  lookup.Column(2).Format.Style = NumberStyle::String;
  AddFilled(lookup);
  AddFilled(TableWithHeader(TableKind::Arrays, "Arrays Table", "A[i]"));
  g_tables.ArraysFirstIndex = -1;

  TableColumnRec& integral = AddFilled(TableWithHeader(TableKind::Integral, "Integral Table", "y")).Column(1);
  integral.VariableIndex = kY;
  // The first snapshot repeats what AddFilled leaves in this column, 1/3, 2/3 and a blank; the
  // second is shorter than the table.
  integral.RunSnapshots = {{1 / 3.0L, 2 / 3.0L, kBlankCell}, {7, 8}};
  g_tables.UpdateGuesses = false;
}

void MakeSettings() {
  g_settings.Units.PressureUnit = PressureUnits::MPa;
  g_settings.Units.EnergyUnit = EnergyUnits::J;
  g_settings.StopCriteria.MaxIterations = 77;
  g_settings.DefaultVarInfo['T' - 'A'].Units = "K";
  g_settings.Integral.StepFraction = 0.01L;
  g_min_max = {.Maximize = true, .ObjectiveVariable = kY, .IndependentVariables = {kX}, .Individuals = 64};
  g_uncertainty = {.Calculated = {kY}, .Measured = {{kX, 0.5L, true}}};
  g_layout.Of(ChildWindowTag::Equations) = {SmallRectRec{10, 20, 410, 320}, 2};
  g_layout.Of(ChildWindowTag::Plot) = {SmallRectRec{0, 0, 500, 400}, 1};
  g_layout.Active = ChildWindowTag::Plot;
  g_custom_colors = {"ColorA=FF8000"};
}

// Needs the equations to have been checked, since the results of looking up "square", "twice" and
// "b" are used without a test for absence.
void DescribeVariables() {
  VariableRec& y = MainModule().Variables[kY];
  y.Units = "m^2";
  y.GuessLink = kX;
  y.LowerLimitLink = 1;
  y.UpperLimit = 100;
  y.ShowInSolution = 1234;
  y.Uncertainty = 0.25L;
  g_problem.VariableComments[kY] = "the area";

  ModuleRec& module = *FindModule("square");
  module.Variables[FindVariable(module, "q")].Guess = 9;
  LocalVariableRec& local = *FindLocalVariable(g_problem.Routines[FindRoutine("twice")], "b");
  local.Units = "kg";
  local.InfoSet = true;
}

}  // namespace

void MakeSampleProblem() {
  g_settings.Options.SetUnitsAutomatically = g_settings.Options.CheckUnitsAutomatically = false;
  for (const char* name : {"stale", "x", "y", "F$"}) NewVariable(MainModule(), name);
  SetEquationText(kEquations, {{{0, 8}, 0x00FFFF}, {{15, 25}, 0xFFFF00}});
  CheckEquations(/*solve_direct=*/false);
  g_compile.UncheckedEquations = {"z=twice(y)", "F$='}'"};

  DescribeVariables();
  MakeSettings();
  MakeTables();
  // Must come before SampleDiagram, which formats this value into the text of its input item.
  MainModule().Variables[kX].Value = 2;
  g_plots = {{SamplePlot(kX, kY)}, 1};
  g_diagram = SampleDiagram(kX, kY, kText);
  g_report.RichText = "{\\rtf1 report}";
}

}  // namespace zor
