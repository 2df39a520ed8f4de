/*
 * Replays recorded plot lines as macro words and checks the plots they make, change or delete.
 * Each test starts from a solved Parametric table, and Replay looks up the word, runs it with its
 * argument and turns the outcome into a string, empty on success. Bad lines are checked twice
 * over: for the message that names the faulty entry, and for plots left as they were. One test
 * goes the other way, recording a plot from the setup and replaying the result.
 */
#include "desktop/macros/plot_words.h"

#include "desktop/macros/macro_words.h"
#include "engine/analysis/table_run.h"
#include "engine/core/run_state.h"
#include "engine/documents/document.h"
#include "engine/plot/colors.h"
#include "engine/plot/plot_commit.h"
#include "engine/plot/plot_list.h"
#include "engine/tables/new_lookup.h"
#include "tests/support/engine_test.h"
#include "tests/support/sample_tables.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

class PlotWordsTest : public EngineTest {
 protected:
  PlotWordsTest() {
    AddPlotWords();
    // Eleven rows with x from 0 to 10, y as its square and z as its cube. The limits expected in
    // the tests follow from this: row n holds x = n - 1, so y ends at 100 and z at 1000.
    MakeRuns("y=x^2; z=x^3", {{"x", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {"y"}, {"z"}});
    // EXPECT rather than ASSERT, because a fatal assertion returns from the function and can't be
    // used in a constructor.
    EXPECT_TRUE(DoSolveTable());
  }

  // Runs one macro line; the error it leaves, if any.
  std::string Replay(std::string_view line) {
    // The error state is global, so a failure left by an earlier line would otherwise be reported
    // as this line's.
    ClearError();
    const MacroCall call = FindMacroWord(line);
    if (!call.Word) return "no such word";
    call.Word->Run(call.Argument);
    if (!Failed()) return {};
    const std::string text = MessageText(g_error.ErrorNumber);
    ClearError();
    return text.empty() ? g_error.ErrorText : text;
  }
};

TEST_F(PlotWordsTest, RecordedLinesMakeThePlotAgain) {
  EXPECT_EQ(Replay("NewPlot  Table=PAR1  X=x  Y=y  Rows=1..11  Line=1  Symbol=0  Color=0"), "");
  ASSERT_EQ(PlotCount(), 1);
  const MPRRec& plot = *PlotOf(1);
  EXPECT_EQ(plot.Title, "Plot 1");
  ASSERT_EQ(plot.Curves.size(), 1U);
  EXPECT_EQ(plot.Curves[0].NPoints(), 11);
  EXPECT_EQ(plot.Curves[0].X.Max, 10);
  EXPECT_EQ(plot.Curves[0].Y.Max, 100);

  // RIGHT puts the curve on the secondary y axis, which gives the plot its second scale. The color
  // may be a name, as here, or a number, as in the NewPlot lines.
  EXPECT_EQ(Replay("OverlayPlot 1 Table=PAR1  X=x  Y=z  Rows=3..11  Line=4  Symbol=2  Color=Blue  RIGHT"),
            "");
  ASSERT_EQ(plot.Curves.size(), 2U);
  const PlotRec& overlay = plot.Curves[1];
  EXPECT_EQ(overlay.Y.Side, kSecondarySide);
  // Both ends of the row range count: rows 3 to 11 are 9 points, with x from 2 to 10.
  EXPECT_EQ(overlay.NPoints(), 9);
  EXPECT_EQ(overlay.Y.Max, 1000);
  EXPECT_EQ(overlay.LineStyle, 4);
  EXPECT_EQ(overlay.SymbolKind, 2);
  EXPECT_EQ(overlay.ColorIndex, 1);
  EXPECT_TRUE(Y2ScaleExists(plot));

  EXPECT_EQ(Replay("NewPlot  Table=PAR1  X=x  Y=z  Rows=1..11  Line=0  Symbol=16  Color=3"), "");
  EXPECT_EQ(PlotOf(2)->Curves[0].SymbolKind, 16);
  // Takes away one plot, not all of them: two existed before this line.
  EXPECT_EQ(Replay("DeletePlot 0"), "");
  EXPECT_EQ(PlotCount(), 1);
}

TEST_F(PlotWordsTest, BadLinesNameWhatIsWrongAndLeaveNoPlot) {
  // The table has 11 rows and no column w, and no Lookup table exists here. A range up to row
  // 40000 fails with the message that names both variables.
  const std::pair<const char*, const char*> kCases[] = {
      {"NewPlot  Table=TAB1  X=x  Y=y", "Unrecognized plot option: Table=TAB1."},
      {"NewPlot  Table=PAR1  X=x  Y=w", "w is not in the Parametric table."},
      {"NewPlot  Table=LOOK1  X=x  Y=y", "Can not plot because Lookup table does not exist."},
      {"NewPlot  Table=PAR1  X=x  Y=y  Rows=1..40000", "The plot of y against x could not be made."},
      {"OverlayPlot 3 Table=PAR1  X=x  Y=y", "There is no plot 3 to overlay."},
      {"DeletePlot 2", "There is no plot 2 to delete."},
  };
  for (const auto& [line, error] : kCases) EXPECT_EQ(Replay(line), error) << line;
  // None of the refused lines may leave an empty or half-made plot behind.
  EXPECT_EQ(PlotCount(), 0);
}

TEST_F(PlotWordsTest, WhatTheSetupRecordsReplaysToTheSamePlot) {
  // Recording is on only around CommitPlot, so the host collects just the lines for this plot: two
  // of them, for the two y columns.
  g_mode.MacroRecording = true;
  PlotSetup setup = PlotSetup::ForNewPlot(false);
  PlotChoices choices = ProposeChoices(setup, 1, {2, 3});
  ASSERT_TRUE(CommitPlot(setup, choices).Done);
  g_mode.MacroRecording = false;
  // A copy, because DisposeAll removes the plot before the comparison. The table has to survive
  // that call, as the replayed lines read their data from it.
  const MPRRec made = *PlotOf(1);
  ASSERT_EQ(host_.MacroLines.size(), 2U);
  DisposeAll();
  for (const std::string& line : host_.MacroLines) EXPECT_EQ(Replay(line), "") << line;
  ASSERT_EQ(PlotCount(), 1);
  const MPRRec& replayed = *PlotOf(1);
  ASSERT_EQ(replayed.Curves.size(), made.Curves.size());
  for (size_t at = 0; at < made.Curves.size(); ++at) {
    EXPECT_EQ(replayed.Curves[at].Y.Values, made.Curves[at].Y.Values);
    EXPECT_EQ(replayed.Curves[at].Y.Side, made.Curves[at].Y.Side);
  }
  // A line does not carry the limits, so the later curve joins the axis that the first one proposed.
  EXPECT_EQ(replayed.Curves[1].Y.Max, replayed.Curves[0].Y.Max);
}

TEST_F(PlotWordsTest, AModifyAxisLineSetsTheAxisAndTheDocumentKeepsIt) {
  ASSERT_EQ(Replay("NewPlot  Table=PAR1  X=x  Y=y  Rows=1..5  Line=1  Symbol=0  Color=0"), "");
  // Switched on first, so the later check shows that a line giving Min, Max and Int turns
  // automatic scaling off.
  PlotOf(1)->Settings.Axes[kLeftY].AutoScale = true;
  ASSERT_EQ(Replay("ModifyAxis Y Plot=1 Min=0 Max=250 Int=50 Size=14 Style=Bold Color=Red Linear Grids=ON "
                   "Format=F1"),
            "");
  // Saving and reading back comes before the checks, so each value below has also passed through
  // the file. The plot is looked up again afterwards, since reading replaces the document.
  ASSERT_TRUE(SaveDocument("axis.zor"));
  ASSERT_TRUE(ReadDocument("axis.zor"));
  const MPRRec& plot = *PlotOf(1);
  const CurveAxis& y = plot.Curves[0].Y;
  EXPECT_EQ(y.Min, 0);
  EXPECT_EQ(y.Max, 250);
  // The line gives the step but the axis keeps a count: (250 - 0) / 50 = 5.
  EXPECT_EQ(y.Intervals, 5);
  EXPECT_TRUE(y.Grid);
  EXPECT_EQ(y.LabelFormat, (NumberFormatRec{NumberStyle::Fixed, 1}));
  const AxisSettings& axis = plot.Settings.Axes[kLeftY];
  EXPECT_EQ(axis.AxisFontSize, 14);
  EXPECT_EQ(axis.AxisFontStyle, 1);
  EXPECT_EQ(axis.AxisColor, *ColorByName("Red"));
  EXPECT_FALSE(axis.AutoScale);

  ASSERT_EQ(Replay("ModifyAxis X Plot=1 Min=0 Max=4 Int=1 Size=12 Style=None Color=Black Log Format=A3"), "");
  // A logarithmic axis can't start at 0, so the requested minimum becomes 0.001 while the maximum
  // of 4 stands.
  EXPECT_EQ(PlotOf(1)->Curves[0].X.Min, 0.001L);
  EXPECT_EQ(PlotOf(1)->Curves[0].X.Max, 4);
  // What a line leaves out is off.
  EXPECT_FALSE(PlotOf(1)->Curves[0].X.Grid);

  // AutoScale stands in place of Min, Max and Int. ShowScale=OFF has no flag of its own in this
  // check: it shows up as the Hidden number style of the labels.
  ASSERT_EQ(Replay("ModifyAxis Y Plot=1 AutoScale Size=14 Style=Bold Color=Red Linear ShowScale=OFF"), "");
  EXPECT_TRUE(PlotOf(1)->Settings.Axes[kLeftY].AutoScale);
  EXPECT_EQ(PlotOf(1)->Curves[0].Y.LabelFormat.Style, NumberStyle::Hidden);
}

TEST_F(PlotWordsTest, ARefusedModifyAxisEntryFailsTheLineAndChangesNothing) {
  ASSERT_EQ(Replay("NewPlot  Table=PAR1  X=x  Y=y  Rows=1..5  Line=1  Symbol=0  Color=0"), "");
  const MPRRec before = *PlotOf(1);
  // The message names the entry that fails, not always the first odd one: with Min=300 and Max=250
  // it is Max. Int=300 is wider than the whole range of 250, and Y2 is refused on a plot whose one
  // curve is on the left axis.
  const std::pair<const char*, const char*> kCases[] = {
      {"ModifyAxis Y Plot=1 Min=0 Max=250 Int=300 Size=14", "Unrecognized plot option: Int=300."},
      {"ModifyAxis Y Plot=1 Min=0 Max=250 Int=50 Size=0", "Unrecognized plot option: Size=0."},
      {"ModifyAxis Y Plot=1 Min=300 Max=250 Int=50", "Unrecognized plot option: Max=250."},
      {"ModifyAxis Y2 Plot=1 Min=0 Max=250 Int=50", "Unrecognized plot option: AXIS=Y2."},
      {"ModifyAxis Z Plot=1", "Unrecognized AXIS=Z"},
      {"ModifyAxis Y Plot=9 Min=0", "Unrecognized plot option: Plot=9."},
      {"ModifyAxis Y Plot=1 Style=Heavy", "Unrecognized plot option: Style=Heavy."},
      {"ModifyAxis Y Plot=1 Format=Q1", "Unrecognized plot option: Format=Q1."},
  };
  for (const auto& [line, error] : kCases) EXPECT_EQ(Replay(line), error) << line;
  // Compares the whole plot, so valid entries ahead of the bad one, such as Min=0 before Int=300,
  // must not have been applied either.
  EXPECT_EQ(*PlotOf(1), before);
}

TEST_F(PlotWordsTest, AModifyPlotLineSizesTheFrame) {
  ASSERT_EQ(Replay("NewPlot  Table=PAR1  X=x  Y=y  Rows=1..5  Line=1  Symbol=0  Color=0"), "");
  ASSERT_EQ(Replay("ModifyPlot 1 Width=15 cm Height=10 cm"), "");
  const SmallRectRec frame = PlotOf(1)->Settings.Frame;
  EXPECT_EQ(frame.Width(), 567);  // 15 / 2.54 inches at 96 pixels an inch
  // Rounded to the nearest pixel: 10 / 2.54 * 96 = 377.95, which cutting off would make 377.
  EXPECT_EQ(frame.Height(), 378);
  // The unit is a word of its own after the number, so "5 ft" is refused by naming just "ft". In
  // the "Height=x in" row the width is valid, yet the frame must keep its old size.
  const std::pair<const char*, const char*> kCases[] = {
      {"ModifyPlot 1 Width=1 cm Height=10 cm", "Unrecognized plot option: Width=1 cm."},
      {"ModifyPlot 1 Width=5 in Height=x in", "Unrecognized plot option: Height=x in."},
      {"ModifyPlot 1 Width=5 ft Height=4 in", "Unrecognized plot option: ft."},
      {"ModifyPlot 7 Width=5 in Height=4 in", "Unrecognized plot option: Plot=7."},
  };
  for (const auto& [line, error] : kCases) EXPECT_EQ(Replay(line), error) << line;
  EXPECT_EQ(PlotOf(1)->Settings.Frame, frame);
}

TEST_F(PlotWordsTest, PropPlotLinesMakeTheirPropertyPlots) {
  EXPECT_EQ(Replay("PropPlot R134a TS 2 100 500 1 0.1 DoQLines"), "");
  ASSERT_EQ(PlotCount(), 1);
  EXPECT_EQ(PlotOf(1)->Title, "T-s: R134a");
  EXPECT_EQ(PlotOf(1)->Curves.size(), 9U);

  // The recorded pressure holds over the chart's default.
  EXPECT_EQ(Replay("PropPlot AirH2O PSY 0 0  P=90"), "");
  ASSERT_EQ(PlotCount(), 2);
  EXPECT_EQ(PlotOf(2)->Curves.front().IsolineValue, 90);
  EXPECT_EQ(PlotOf(2)->Curves.front().Source, -51);

  EXPECT_EQ(Replay("PropPlot NoSuchFluid TS 0 0"), "Unrecognized plot option: NoSuchFluid.");
  // In batch mode the bad number has to come back as an error from the line itself, and no third
  // plot may appear.
  g_mode.BatchMode = true;
  EXPECT_EQ(Replay("PropPlot R134a TS 1 abc 0"), "Unrecognized plot option: abc.");
  EXPECT_EQ(PlotCount(), 2);
}

TEST_F(PlotWordsTest, NewContourPlotLinesMakeTheirContourPlots) {
  // Makes the Lookup table that the lines below reach both by number, as LOOK1, and by its name,
  // "Bowl".
  NewBowlTable();
  EXPECT_EQ(Replay("NEWCONTOURPLOT  TABLE=LOOK1  X=x  Y=y  Z=z  TYPE=Isometric  LEGEND=YES  RESOLUTION=0  "
                   "ZMIN=0.25  ZMAX=0.75  ZINT=0.25"),
            "");
  ASSERT_EQ(PlotCount(), 1);
  // One curve for each level: from 0.25 to 0.75 in steps of 0.25 gives 0.25, 0.5 and 0.75.
  EXPECT_EQ(PlotOf(1)->Curves.size(), 3U);
  EXPECT_EQ(PlotOf(1)->Curves[0].X.Min, -1);
  // 101 is the far end of the dialog's resolution bar, which the dialog records as it stands.
  EXPECT_EQ(
      Replay("NEWCONTOURPLOT  TABLE=\"Bowl\"  X=x  Y=y  Z=z  TYPE=ColorBands  LEGEND=NO  RESOLUTION=101"),
      "");
  ASSERT_EQ(PlotCount(), 2);
  EXPECT_EQ(PlotOf(2)->Curves[0].Kind, PlotKind::ColorBands);
  EXPECT_EQ(PlotOf(2)->Curves[0].Y.Values[4], 2) << "the levels run over the data";
  // A 3-D plot is recorded with an empty type.
  EXPECT_EQ(Replay("NEWCONTOURPLOT  TABLE=LOOK1  X=x  Y=y  Z=z  TYPE=  LEGEND=YES  RESOLUTION=0"), "");
  ASSERT_EQ(PlotCount(), 3);
  EXPECT_EQ(PlotOf(3)->Curves[0].Kind, PlotKind::Surface);

  // Covers an unknown table name, a missing column, a table that doesn't exist, a resolution one
  // past the accepted 101, and a step of 0, which could never get from one level to the next.
  const std::pair<const char*, const char*> kCases[] = {
      {"NEWCONTOURPLOT  TABLE=FOO  X=x  Y=y  Z=z  TYPE=Isometric", "Unrecognized plot option: TABLE=FOO."},
      {"NEWCONTOURPLOT  TABLE=LOOK1  X=x  Y=y  Z=nosuch  TYPE=Isometric",
       "nosuch is not in the Lookup table."},
      {"NEWCONTOURPLOT  TABLE=PAR3  X=x  Y=y  Z=z  TYPE=Isometric",
       "Can not plot because Parametric table does not exist."},
      {"NEWCONTOURPLOT  TABLE=LOOK1  X=x  Y=y  Z=z  TYPE=Isometric  RESOLUTION=102",
       "Unrecognized plot option: RESOLUTION=102."},
      {"NEWCONTOURPLOT  TABLE=LOOK1  X=x  Y=y  Z=z  TYPE=Isometric  ZINT=0",
       "The X-Y-Z plot could not be made."},
  };
  for (const auto& [line, error] : kCases) EXPECT_EQ(Replay(line), error) << line;
  EXPECT_EQ(PlotCount(), 3);

  // Nobody can be asked for a larger step: it is refused with the dialog's message.
  g_mode.BatchMode = true;
  // A step of 0.00001 over a range of 2 would ask for 200,000 intervals. The message gives the
  // smallest step allowed for that range, and the plot count stays at 3.
  EXPECT_EQ(
      Replay("NEWCONTOURPLOT  TABLE=LOOK1  X=x  Y=y  Z=z  TYPE=Isometric  ZMIN=0  ZMAX=2  ZINT=0.00001"),
      "The interval is too small.  For the specified range, the lower limit for the interval is 0.04082.");
  EXPECT_EQ(PlotCount(), 3);
}

}  // namespace
}  // namespace zor
