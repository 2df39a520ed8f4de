/*
 * Checks the edits made to a finished plot: deleting and reordering curves, turning the secondary
 * axes round, exchanging x and y, and resizing the frame. Most tests build a plot in memory with
 * Curve and Text, call one edit and read the same plot again, so they need no engine state. The
 * last test goes the long way round, solving a table, committing a plot, resizing it and reading
 * it back from a saved document. What ties the edits together is that texts refer to curves by
 * line number, so a change to the curve list has to carry into the texts.
 */
#include "engine/plotsetup/modify_plot.h"

#include <gtest/gtest.h>

#include "engine/analysis/table_run.h"
#include "engine/core/number_format.h"
#include "engine/documents/document.h"
#include "engine/plot/plot_commit.h"
#include "engine/plot/plot_list.h"
#include "tests/support/engine_test.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

PlotRec Curve(int line_no, int y_side = kPrimarySide) {
  PlotRec curve;
  curve.LineNo = line_no;
  curve.Y.Side = y_side;
  curve.X.Values = {static_cast<Real>(line_no)};
  curve.Y.Values = {10.0L * line_no};
  return curve;
}

// A positive legend value ties the text to that line's legend, a negative one makes it a point
// label of that line, and a negative variable ties it to the line's area. With all three at zero
// the text belongs to no curve.
PlotTextRec Text(const char* text, int legend = 0, int variable = 0, AxisTitle kind = AxisTitle::None) {
  return {.Text = text, .AxisLabelKind = kind, .LegendLine = legend, .VariableNo = variable};
}

// Three curves, the second alone on the right axis, with legends, point labels and an integral text.
MPRRec ThreeCurves() {
  MPRRec plot;
  plot.Settings.Frame = {100, 50, 500, 350};
  plot.Curves = {Curve(1), Curve(2, kSecondarySide), Curve(3)};
  plot.Texts = {Text("x", 0, 0, AxisTitle::BottomX),
                Text("y", 0, 0, AxisTitle::LeftY),
                Text("y2", 0, 0, AxisTitle::RightY),
                Text("legend 1", 1),
                Text("legend 2", 2),
                Text("legend 3", 3),
                Text("point of 2", -2),
                Text("point of 3", -3),
                Text("area of 3", 0, -3)};
  return plot;
}

// Gives the first text with exactly these words, or null, which the checks for vanished texts rely
// on. The pointer looks into plot.Texts, so search again after an edit to that list.
const PlotTextRec* Find(const MPRRec& plot, std::string_view text) {
  for (const PlotTextRec& item : plot.Texts) {
    if (item.Text == text) return &item;
  }
  return nullptr;
}

TEST(ModifyPlotTest, ASplineNeedsThreePointsWhoseXKeepsItsDirection) {
  const std::pair<std::vector<Real>, bool> kCases[] = {
      {{0, 1, 2}, true},  {{2, 1, 0}, true}, {{0, 1, 1}, false},
      {{0, 2, 1}, false}, {{0, 1}, false},   {{3, 2, 2.5}, false},
  };
  // Only x is filled in, so the answer has to come from x alone. Falling values pass as well as
  // rising ones, while a repeated value (0, 1, 1) or a turn (3, 2, 2.5) fails.
  for (const auto& [x, expected] : kCases) {
    PlotRec curve;
    curve.X.Values = x;
    EXPECT_EQ(CanSmoothIt(curve), expected) << x.size() << " points from " << static_cast<double>(x[0]);
  }
}

TEST(ModifyPlotTest, DeletingACurveTakesItsTextsAndRenumbersTheRest) {
  MPRRec plot = ThreeCurves();
  const std::vector<PlotRec> removed = DeleteCurves(plot, {1});
  ASSERT_EQ(removed.size(), 1U);
  EXPECT_EQ(removed[0].Y.Values[0], 20);
  ASSERT_EQ(plot.Curves.size(), 2U);
  EXPECT_EQ(plot.Curves[1].LineNo, 2);
  EXPECT_EQ(plot.Curves[1].Y.Values[0], 30);
  // The only right-axis curve went, and with it the right axis's title.
  EXPECT_FALSE(Find(plot, "y2"));
  EXPECT_FALSE(Find(plot, "legend 2"));
  EXPECT_FALSE(Find(plot, "point of 2"));
  EXPECT_EQ(Find(plot, "legend 1")->LegendLine, 1);
  EXPECT_EQ(Find(plot, "legend 3")->LegendLine, 2);
  EXPECT_EQ(Find(plot, "point of 3")->LegendLine, -2);
  EXPECT_EQ(Find(plot, "area of 3")->VariableNo, -2);

  DeleteCurves(plot, {0, 1});
  EXPECT_TRUE(plot.Curves.empty());
  EXPECT_EQ(plot.Texts.size(), 2U);  // the axis titles
}

TEST(ModifyPlotTest, ReorderedCurvesTakeTheirTextsAlong) {
  MPRRec plot = ThreeCurves();
  ReorderCurves(plot, {2, 0, 1});  // the third dragged to the top
  ASSERT_EQ(plot.Curves.size(), 3U);
  EXPECT_EQ(plot.Curves[0].Y.Values[0], 30);
  EXPECT_EQ(plot.Curves[0].LineNo, 1);
  EXPECT_EQ(plot.Curves[2].LineNo, 3);
  EXPECT_EQ(Find(plot, "legend 3")->LegendLine, 1);
  EXPECT_EQ(Find(plot, "legend 1")->LegendLine, 2);
  EXPECT_EQ(Find(plot, "legend 2")->LegendLine, 3);
  EXPECT_EQ(Find(plot, "point of 3")->LegendLine, -1);
  EXPECT_EQ(Find(plot, "point of 2")->LegendLine, -3);
  EXPECT_EQ(Find(plot, "area of 3")->VariableNo, -1);

  const MPRRec before = plot;
  // Index 0 appears twice and 2 is absent, so obeying it would double one curve and lose another.
  // The whole plot must stay as it was, texts included.
  ReorderCurves(plot, {0, 0, 1});  // not an order
  EXPECT_EQ(plot, before);
}

TEST(ModifyPlotTest, AFirstCurveOnTheSecondaryAxesTurnsThemRound) {
  MPRRec plot;
  plot.Curves = {Curve(1, kSecondarySide), Curve(2, kPrimarySide)};
  plot.Settings.Y2LabelOffset = 12;
  CheckX2Y2Scales(plot);
  EXPECT_EQ(plot.Curves[0].Y.Side, kPrimarySide);
  EXPECT_EQ(plot.Curves[1].Y.Side, kSecondarySide);
  EXPECT_EQ(plot.Settings.Y2LabelOffset, 0);
}

TEST(ModifyPlotTest, ExchangingXAndYSwapsScalesTitlesAndTextsInside) {
  MPRRec plot = ThreeCurves();
  // This reference is read again after ExchangeXY, which works only while that call changes the
  // curves in place and leaves the vector's storage alone.
  PlotRec& first = plot.Curves[0];
  first.X.Max = 4;
  first.Y.Max = 16;
  first.Y.LabelFormat.Style = NumberStyle::Hidden;
  PlotTextRec inside = Text("inside");
  inside.Bounds = {200, 200, 240, 212};  // a quarter across, half way down
  plot.Texts.push_back(inside);
  ExchangeXY(plot);
  EXPECT_EQ(first.X.Values[0], 10);
  EXPECT_EQ(first.Y.Values[0], 1);
  EXPECT_EQ(first.X.Max, 16);
  EXPECT_EQ(first.Y.Max, 4);
  EXPECT_EQ(first.X.LabelFormat.Style, NumberStyle::Hidden);
  EXPECT_EQ(first.Y.LabelFormat.Style, NumberStyle::Hidden);
  EXPECT_EQ(plot.Curves[1].Y.Side, kSecondarySide);
  EXPECT_EQ(plot.Texts[0].Text, "y");
  EXPECT_EQ(plot.Texts[1].Text, "x");
  // Only the top left corner is mapped through the exchanged fractions. The box keeps its 40 by 12
  // pixels even though the text is now vertical.
  const PlotTextRec& moved = plot.Texts.back();
  // left = 100 + (1 - 0.5) * 400, top = 50 + (1 - 0.25) * 300
  EXPECT_EQ(moved.Bounds, (SmallRectRec{300, 275, 340, 287}));
  EXPECT_EQ(moved.Orientation, TextOrientation::Vertical);
}

TEST(ModifyPlotTest, TheFrameTakesItsSizeInInchesOrCentimetres) {
  MPRRec plot = ThreeCurves();
  PlotTextRec middle = Text("middle");
  middle.Bounds = {300, 200, 320, 210};
  plot.Texts.push_back(middle);
  ASSERT_EQ(SetFrameSize(plot, 15, 10, SizeUnit::Centimetres), SizeRefusal::None);
  // 15 / 2.54 inches at 96 pixels an inch
  EXPECT_EQ(plot.Settings.Frame.Width(), 567);
  EXPECT_EQ(FormatValue({NumberStyle::Fixed, 2}, FrameWidth(plot, SizeUnit::Inches)), "5.91");
  // Half way across: 283.5 of 567 pixels, rounded to the even 284.
  EXPECT_EQ(plot.Texts.back().Bounds.Left, 100 + 284);

  const SmallRectRec frame = plot.Settings.Frame;
  // At 96 pixels an inch, 1 cm is about 38 pixels wide and 0.4 inch about 38 high, both too small,
  // while 400 inches would be 38400 pixels. A refusal names the side at fault and leaves the frame
  // untouched.
  EXPECT_EQ(SetFrameSize(plot, 1, 10, SizeUnit::Centimetres), SizeRefusal::Width);
  EXPECT_EQ(SetFrameSize(plot, 4, 0.4L, SizeUnit::Inches), SizeRefusal::Height);
  EXPECT_EQ(SetFrameSize(plot, 400, 4, SizeUnit::Inches), SizeRefusal::Width);  // beyond any pixel
  EXPECT_EQ(plot.Settings.Frame, frame);
}

using ModifyPlotDocumentTest = EngineTest;

// The titles stand outside the frame before the change of size, and still do in the document saved after it.
TEST_F(ModifyPlotDocumentTest, AxisTitlesFollowTheFrameIntoTheSavedDocument) {
  MakeRuns("y=x^2", {{"x", {0, 1, 2, 3, 4}}, {"y"}});
  ASSERT_TRUE(DoSolveTable());
  PlotSetup setup = PlotSetup::ForNewPlot(false);
  ASSERT_TRUE(CommitPlot(setup, ProposeChoices(setup, 1, {2})).Done);
  MPRRec& plot = *PlotOf(1);
  const SmallRectRec before = plot.Settings.Frame;
  ASSERT_EQ(SetFrameSize(plot, FrameWidth(plot, SizeUnit::Inches) * 1.5L,
                         FrameHeight(plot, SizeUnit::Inches) * 1.5L, SizeUnit::Inches),
            SizeRefusal::None);
  // The frame must grow well past its old bottom edge, or a title left at its old place could
  // still pass the checks below.
  ASSERT_GT(plot.Settings.Frame.Bottom, before.Bottom + 50);
  ASSERT_TRUE(SaveDocument("sized.zor"));
  ASSERT_TRUE(ReadDocument("sized.zor"));

  // Looked up again so that the checks see the plot that came from the file, not the one that was
  // resized.
  const MPRRec& read = *PlotOf(1);
  const SmallRectRec& frame = read.Settings.Frame;
  int titles = 0;
  for (const PlotTextRec& text : read.Texts) {
    if (text.AxisLabelKind == AxisTitle::BottomX) {
      EXPECT_GT(text.Bounds.Top, frame.Bottom) << text.Text;
      ++titles;
    } else if (text.AxisLabelKind == AxisTitle::LeftY) {
      EXPECT_LT(text.Bounds.Left, frame.Left) << text.Text;
      EXPECT_GT(text.Bounds.Top, frame.Top) << text.Text;
      ++titles;
    }
  }
  // Without this count the loop would pass on a document that had lost its titles.
  EXPECT_EQ(titles, 2);
}

}  // namespace
}  // namespace zor
