// Work of every kind that records a line, played again from the Macro window to the same document.

#include <QListWidget>
#include <QPlainTextEdit>

#include "desktop/macros/macro_window.h"
#include "desktop/plot/plot_form.h"
#include "desktop/plotsetup/delete_plot_dialog.h"
#include "desktop/plotsetup/plot_window_link.h"
#include "desktop/shell/calculation.h"
#include "engine/analysis/solve_tables.h"
#include "engine/core/substances.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/plot/colors.h"
#include "engine/plot/plot_commit.h"
#include "engine/plot/plot_list.h"
#include "engine/plotsetup/contour_setup.h"
#include "engine/plotsetup/modify_axis.h"
#include "engine/plotsetup/property_plot.h"
#include "engine/tables/alter_values.h"
#include "engine/tables/parametric_table.h"
#include "engine/tables/table.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using RecordedWorkTest = DesktopTest;

// What the work leaves that a replay must make again.
struct DocumentState {
  std::vector<MPRRec> Plots;
  std::vector<TableRec> Tables;
  double Y = 0;
};

DocumentState StateNow() {
  DocumentState state{.Plots = g_plots.PlotList, .Y = ValueOf("y")};
  // A curve's tie to its table is an address, which a new document gives anew.
  for (MPRRec& plot : state.Plots) {
    for (PlotRec& curve : plot.Curves) curve.Table = nullptr;
  }
  if (const TableRec* table = CurrentTable(TableKind::Parametric)) state.Tables.push_back(*table);
  return state;
}

// As the setup dialog does from its opening to its OK, for a curve of y against x of the Parametric table.
void PlotColumns(PlotSetup setup, std::string_view y, std::optional<int> color = {}) {
  MeasureStandardFont();
  setup.SetTable(TableKind::Parametric, 1);
  PlotChoices choices =
      ProposeChoices(setup, setup.ColumnByName("x")->Column, {setup.ColumnByName(y)->Column});
  if (color) choices.Color = *color;
  ASSERT_TRUE(CommitPlot(setup, choices).Done);
  ShowCommittedPlot(setup.CurvePlot, setup.ShownPlot);
}

void PlotR134aTs() {
  MeasureStandardFont();
  PropPlotChoices choices = OpenPropPlot();
  const std::vector<Substance> fluids = SortedSubstances();
  choices.ListIndex =
      static_cast<int>(std::find(fluids.begin(), fluids.end(), *FindSubstance("R134a")) - fluids.begin());
  choices.Kind = DiagramKind::Ts;
  ChooseFluid(choices);
  choices.First = {};
  choices.First[0] = {true, "100"};
  choices.First[1] = {true, "500"};
  choices.Second = {};
  choices.Second[0] = {true, "0.1"};
  // As a click on the dialog's box for the lines of constant quality.
  choices.QualityLines = g_prop_plot_memory.QualityLinesOn = true;
  const PropPlotResult result = BuildPropertyPlot(choices);
  ASSERT_TRUE(result.Done);
  ShowCommittedPlot(result.PlotNo);
}

// As the X-Y-Z dialog's OK with its proposed title: contour lines of z over the (x, y) points of the
// Parametric table, with the levels typed in.
void PlotContoursOfZ() {
  MeasureStandardFont();
  const ContourChoices choices{.Kind = TableKind::Parametric,
                               .TableNo = 1,
                               .FirstRow = 1,
                               .LastRow = 11,
                               .X = {.Min = "0", .Max = "10", .Step = "2"},
                               .Y = {.Min = "0", .Max = "100", .Step = "20"},
                               .LevelMin = "100",
                               .LevelMax = "900",
                               .LevelStep = "200",
                               .Title = fmt::format("Plot {}", PlotCount() + 1),
                               .Edited = {.ZMin = true, .ZMax = true, .ZStep = true}};
  ASSERT_TRUE(MakeContourPlot(choices).Done);
  ShowCommittedPlot(PlotCount());
}

void LimitY(int plot_no, std::string min, std::string max) {
  std::optional<AxisEditor> editor = AxisEditor::Open(plot_no, kLeftY);
  ASSERT_TRUE(editor);
  std::optional<AxisForm> form = editor->Defaults();
  ASSERT_TRUE(form);
  form->Min = std::move(min);
  form->Max = std::move(max);
  form->MinEdited = form->MaxEdited = true;
  form->AutoScale = false;
  ASSERT_EQ(editor->Accept(*form, [](const std::string&, std::string_view) { return true; }),
            AxisField::None);
  ShowCommittedPlot(plot_no);
}

TEST_F(RecordedWorkTest, EveryRecordedLinePlaysBackToTheSameDocument) {
  const Path model = WriteFile("m.txt", "y = x^2\nz = x^3");
  ChooseFile(folder_ / "recorded");
  Run(Command::MakeMacro);
  ChooseFile(model);
  Run(Command::Open);

  ASSERT_TRUE(CheckBeforeCommand(/*solve_direct=*/true));
  const ModuleRec& main = MainModule();
  TableRec* table = NewParametricTable(
      "Table 1", 11, {FindVariable(main, "x"), FindVariable(main, "y"), FindVariable(main, "z")});
  ASSERT_NE(table, nullptr);
  const AlterSettings fill{.AlterFirstValue = 0, .AlterSecondValue = 10};
  SetColumnRuns(*table, 1, {1, 11}, fill);
  RecordAlterValues(*table, 1, {1, 11}, FillMacroText(fill, "0", "10"));
  table->FirstRun = 1;
  table->LastRun = 11;
  ASSERT_TRUE(SolveTables({1}));

  PlotColumns(PlotSetup::ForNewPlot(false), "y");
  PlotColumns(PlotSetup::ForOverlay(1), "z", ColorByName("Red"));
  PlotR134aTs();
  LimitY(1, "0", "100");
  PlotColumns(PlotSetup::ForNewPlot(false), "z");
  OnDialog([](QDialog& dialog) {
    auto& list = *static_cast<TDeletePlotDlg&>(dialog).PlotListBox();
    list.clearSelection();
    list.item(1)->setSelected(true);
    ClickButton(dialog, "Delete");
  });
  RunDeletePlot();
  PlotContoursOfZ();
  FindChild<TPlotForm>()->PlotTabControlChange(1);
  FindChild<TPlotForm>()->CopyToClip();
  Settle();

  const DocumentState made = StateNow();
  ASSERT_EQ(made.Plots.size(), 3U);
  EXPECT_EQ(made.Plots[2].Curves.front().Kind, PlotKind::ContourLines);
  const QString recorded = FindChild<TMacroWindow>()->MacroMemo()->toPlainText();
  for (const char* line :
       {"Open ", "NewTable 'Table 1'", "AlterValues  'Table 1'  x", "SolveTable 'Table 1'",
        "NewPlot  Table=PAR1  X=x  Y=y", "OverlayPlot 1 Table=PAR1  X=x  Y=z", "Color=Red",
        "PropPlot R134a TS 2 100 500 1 0.1 DoQLines", "ModifyAxis Y Plot=1 Min=0 Max=100", "DeletePlot 2",
        "NEWCONTOURPLOT  TABLE=PAR1  X=x  Y=y  Z=z  TYPE=Isometric  LEGEND=YES  RESOLUTION=0  "
        "ZMIN=100  ZMAX=900  ZINT=200",
        "Copy PlotWindow 1"}) {
    EXPECT_TRUE(recorded.contains(line)) << line << " is not in\n" << recorded.toStdString();
  }

  // The work is the user's, so Open in the macro asks before dropping it.
  AnswerWith("No");
  ClickButton(*FindChild<TMacroWindow>(), "Play");
  EXPECT_THAT(boxes_, testing::ElementsAre(testing::HasSubstr("has changed.  Save?")));
  const DocumentState replayed = StateNow();
  ASSERT_EQ(replayed.Plots.size(), made.Plots.size());
  for (size_t at = 0; at < made.Plots.size(); ++at)
    EXPECT_EQ(replayed.Plots[at], made.Plots[at]) << "plot " << at + 1;
  EXPECT_EQ(replayed.Tables, made.Tables);
  EXPECT_EQ(replayed.Y, made.Y);
  EXPECT_EQ(replayed.Y, 100);
  EXPECT_EQ(g_plots.ShownPlot, 1);
}

}  // namespace
}  // namespace zor
