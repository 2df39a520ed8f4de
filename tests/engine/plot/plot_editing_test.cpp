/*
 * Checks the editing of a plot with the mouse: selecting, dragging, snapping, aligning, ordering,
 * resizing, zooming and undoing. Most tests work on one plot held by the fixture; the selection is
 * a flag on each text and object, which the hit tests and the band set and the moving functions
 * then read. The zoom tests also go through the global plot list, since ZoomPlot takes and returns
 * plot numbers that count from 1. Positions are pixels of the window, with y growing downwards, so
 * limits and pixels run in opposite directions along y.
 */
#include "engine/plot/plot_editing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/plot/plot_list.h"

namespace zor {
namespace {

using testing::ElementsAre;

// A frame 400 pixels wide from x = 100 and 300 high from y = 50, its first curve 0..10 both ways.
class PlotEditingTest : public ::testing::Test {
 protected:
  PlotEditingTest() {
    plot_.Settings.Frame = {100, 50, 500, 350};
    PlotRec curve;
    // The minima keep their initial value of 0, so 40 pixels are one unit of x and 30 pixels one
    // unit of y.
    curve.X.Max = curve.Y.Max = 10;
    curve.X.Step = curve.Y.Step = 2;
    plot_.Curves.push_back(curve);
  }
  // The zoom tests fill the global plot list, which would otherwise carry their plots into the
  // next test.
  ~PlotEditingTest() override { g_plots = {}; }

  PlotTextRec& AddText(SmallRectRec bounds) {
    plot_.Texts.push_back({.Text = "t", .Bounds = bounds});
    return plot_.Texts.back();
  }
  PlotObjectRec& AddObject(ObjectKind kind, SmallRectRec bounds) {
    plot_.Objects.push_back({.Kind = kind, .Bounds = bounds});
    return plot_.Objects.back();
  }
  std::vector<int> Lefts() const {
    std::vector<int> lefts;
    // Texts come first and objects after them, whatever order they were added in. For a line, Left
    // is the x of its start, which may be its right end.
    for (const PlotTextRec& text : plot_.Texts) lefts.push_back(text.Bounds.Left);
    for (const PlotObjectRec& object : plot_.Objects) lefts.push_back(object.Bounds.Left);
    return lefts;
  }

  MPRRec plot_;
};

TEST_F(PlotEditingTest, AClickSelectsATextAndShiftTogglesIt) {
  AddText({10, 10, 50, 30});
  AddText({100, 10, 150, 30});
  EXPECT_EQ(InTextRect(plot_, {20, 20}, false), 0);
  EXPECT_EQ(InTextRect(plot_, {120, 20}, true), 1);
  EXPECT_EQ(NTextItemsSelected(plot_), 2);
  // The click that takes a text out of the selection still returns its index, so the result tells
  // what was hit and not what is selected.
  EXPECT_EQ(InTextRect(plot_, {120, 20}, true), 1);
  EXPECT_FALSE(plot_.Texts[1].Selected);
  // A plain click on another item selects it alone.
  EXPECT_EQ(InTextRect(plot_, {120, 20}, false), 1);
  EXPECT_THAT(std::vector({plot_.Texts[0].Selected, plot_.Texts[1].Selected}), ElementsAre(false, true));
  EXPECT_EQ(InTextRect(plot_, {300, 300}, false), -1);
}

TEST_F(PlotEditingTest, TheObjectHitTestFindsHandlesBodiesAndLines) {
  AddObject(ObjectKind::Rectangle, {200, 100, 300, 200});
  AddObject(ObjectKind::Ellipse, {400, 100, 500, 200});
  AddObject(ObjectKind::Line, {100, 50, 103, 150});  // steep
  AddObject(ObjectKind::Line, {10, 300, 110, 320});
  struct Case {
    PixelPoint At;
    int Index;
    GrabMode Mode;
    // Set for a near miss beside a line: at y = 100 the steep line is at x = 101.5, so x = 102
    // hits it, while x = 105 misses and beeps.
    bool Beep;
  } cases[] = {
      {{200, 100}, 0, GrabMode::TopLeft, false},     {{250, 102}, 0, GrabMode::Top, false},
      {{302, 200}, 0, GrabMode::BottomRight, false}, {{198, 150}, 0, GrabMode::Left, false},
      {{250, 150}, 0, GrabMode::BoxBody, false},     {{450, 150}, 1, GrabMode::EllipseBody, false},
      {{405, 105}, -1, GrabMode::LineBody, false},  // the ellipse's corner lies outside it
      {{102, 100}, 2, GrabMode::LineBody, false},    {{105, 100}, -1, GrabMode::LineBody, true},
      {{60, 310}, 3, GrabMode::LineBody, false},     {{60, 318}, -1, GrabMode::LineBody, false},
      {{108, 318}, 3, GrabMode::LineEnd, false},     {{11, 301}, 3, GrabMode::LineStart, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.At.X << "," << c.At.Y);
    const PlotObjectHit hit = OnObject(plot_, c.At, false);
    EXPECT_EQ(hit.Index, c.Index);
    EXPECT_EQ(hit.Beep, c.Beep);
    // A miss has no meaningful mode, so the LineBody in those cases is a filler and is not
    // compared.
    if (c.Index < 0) continue;
    EXPECT_EQ(hit.Mode, c.Mode);
    // The clicks are made without Shift, so each hit must also drop the object that the case
    // before it selected.
    EXPECT_EQ(NObjectItemsSelected(plot_), 1);
  }
}

TEST_F(PlotEditingTest, ABandSelectsWhatLiesInsideOnlyWhenItIsLargeEnough) {
  AddText({12, 12, 18, 18});
  AddObject(ObjectKind::Line, {14, 25, 16, 28});
  AddText({40, 40, 60, 60});
  // A width of 19 is too small and 20 is enough. The second band is dragged upwards, so its sides
  // are compared without regard to sign.
  EXPECT_FALSE(BandCounts({10, 10, 29, 30}));  // 19 x 20
  EXPECT_TRUE(BandCounts({10, 30, 30, 10}));
  const SelectedItem first = SelectInBand(plot_, {10, 10, 30, 30});
  // The text and the line are both inside and both selected, but the text is the one returned.
  EXPECT_EQ(first.Of, SelectedItem::kText);
  EXPECT_EQ(NTextItemsSelected(plot_), 1);
  EXPECT_EQ(NObjectItemsSelected(plot_), 1);
}

TEST_F(PlotEditingTest, DraggingKeepsItemsInTheWindowAndMovesPinsByTheirOffset) {
  AddObject(ObjectKind::Rectangle, {20, 30, 60, 50}).Selected = true;
  PlotObjectRec& locked = AddObject(ObjectKind::Rectangle, {200, 200, 220, 220});
  locked.Selected = locked.Locked = true;
  PlotTextRec& pinned = AddText({100, 100, 140, 120});
  pinned.PointIndex = 3;
  pinned.Selected = true;
  MoveSelection(plot_, -50, -10);
  // A move of -50 would put the left edge at -30. It stops at 0 with the size kept at 40 x 20,
  // while the text below still moves the full 50.
  EXPECT_EQ(plot_.Objects[0].Bounds, (SmallRectRec{0, 20, 40, 40}));
  EXPECT_EQ(plot_.Objects[1].Bounds, (SmallRectRec{200, 200, 220, 220}));
  EXPECT_EQ(plot_.Texts[0].Bounds, (SmallRectRec{50, 90, 90, 110}));
  // A pinned text also records the move as an offset from its point.
  EXPECT_EQ(plot_.Texts[0].PinOffsetX, -50);
}

TEST_F(PlotEditingTest, SnappingOfLinesAndSquares) {
  struct Case {
    PixelPoint To;
    int Ratio;
    PixelPoint Snapped;
  } cases[] = {
      {{100, 20}, 3, {100, 0}},   {{20, 100}, 3, {0, 100}},   {{100, 45}, 3, {100, 50}},
      {{100, 80}, 3, {100, 100}}, {{40, 90}, 3, {40, 80}},    {{100, -90}, 3, {100, -100}},
      {{100, 40}, 2, {100, 0}},   {{100, 60}, 2, {100, 100}}, {{-100, 60}, 2, {-100, 100}},
  };
  // With ratio 3 a line may also take the slopes 1/2 and 2: 45 over 100 becomes 50, and 90 over 40
  // becomes 80. With ratio 2 these are gone, so 40 over 100 falls flat and 60 over 100 goes to the
  // diagonal.
  for (const Case& c : cases)
    EXPECT_EQ(SnapLineEnd({0, 0}, c.To, c.Ratio), c.Snapped) << c.To.X << "," << c.To.Y << ":" << c.Ratio;
  // The shorter side sets the square and the direction is kept: 20 across and 60 up from (10, 10)
  // end at (30, -10).
  EXPECT_EQ(SquareCorner({10, 10}, {50, 30}), (PixelPoint{30, 30}));
  EXPECT_EQ(SquareCorner({10, 10}, {30, 50}), (PixelPoint{30, 30}));
  EXPECT_EQ(SquareCorner({10, 10}, {30, -50}), (PixelPoint{30, -10}));
}

TEST_F(PlotEditingTest, HandlesReshapeBoxesAndShiftKeepsAPicturesShape) {
  PlotObjectRec box{.Kind = ObjectKind::Rectangle, .Bounds = {10, 10, 50, 30}};
  // The top handle ignores the 5 pixels across and takes just the -4.
  DragObjectPart(box, GrabMode::Top, 5, -4, {}, false);
  EXPECT_EQ(box.Bounds, (SmallRectRec{10, 6, 50, 30}));
  DragObjectPart(box, GrabMode::BottomLeft, -10, 6, {}, false);
  EXPECT_EQ(box.Bounds, (SmallRectRec{0, 6, 50, 36}));
  PlotObjectRec picture{.Kind = ObjectKind::Picture, .Bounds = {10, 10, 50, 30}};
  // The width grows from 40 to 80, so the height follows from 20 to 40 and the 3 pixels dragged
  // down do not count.
  DragObjectPart(picture, GrabMode::BottomRight, 40, 3, {}, true);
  EXPECT_EQ(picture.Bounds, (SmallRectRec{10, 10, 90, 50}));
  PlotObjectRec line{.Kind = ObjectKind::Line, .Bounds = {0, 0, 10, 10}};
  // A line's end goes to the pointer itself, not by the two distances, which are 0 here. Shift
  // then snaps (100, 20) to (100, 0).
  DragObjectPart(line, GrabMode::LineEnd, 0, 0, {100, 20}, true);
  EXPECT_EQ(line.Bounds, (SmallRectRec{0, 0, 100, 0}));
}

TEST_F(PlotEditingTest, AlignmentLinesUpSpacesAndKeepsALinesDirection) {
  AddText({0, 0, 20, 10}).Selected = true;
  AddText({10, 20, 40, 30}).Selected = true;
  AddObject(ObjectKind::Line, {140, 50, 100, 60}).Selected = true;  // drawn right to left, rightmost
  DoAlign(plot_, kSpaceEqually, kNoChange, {SelectedItem::kText, 0});
  // Centres are spaced, not gaps: 10 and 120 stay, the middle one goes to 65, and a width of 30
  // puts its left side at 50.
  EXPECT_THAT(Lefts(), ElementsAre(0, 50, 140));
  EXPECT_EQ(plot_.Objects[0].Bounds, (SmallRectRec{140, 50, 100, 60}));

  DoAlign(plot_, kLeadingSides, kNoChange, {SelectedItem::kText, 0});
  EXPECT_THAT(Lefts(), ElementsAre(0, 0, 40));  // the line's leftmost point is at 0
  EXPECT_EQ(plot_.Objects[0].Bounds, (SmallRectRec{40, 50, 0, 60}));

  plot_.Objects[0].Locked = true;
  DoAlign(plot_, kAxisCenter, kTrailingSides, {SelectedItem::kText, 0});
  // The middle of the frame is x = 300, so widths of 20 and 30 give 290 and 285. The locked line
  // stays although it is selected.
  EXPECT_THAT(Lefts(), ElementsAre(290, 285, 40));
  // Bottoms follow the item passed as reference, text 0 with its bottom at 10, not the lowest item
  // of the selection.
  EXPECT_EQ(plot_.Texts[1].Bounds.Bottom, 10);
}

TEST_F(PlotEditingTest, SpacingNeedsThreeItems) {
  AddText({0, 0, 20, 10}).Selected = true;
  AddText({100, 0, 120, 10}).Selected = true;
  DoAlign(plot_, kSpaceEqually, kNoChange, {SelectedItem::kText, 0});
  EXPECT_THAT(Lefts(), ElementsAre(0, 100));
}

TEST_F(PlotEditingTest, OrderMovesOnlyASingleSelection) {
  AddObject(ObjectKind::Line, {1, 0, 0, 0});
  AddObject(ObjectKind::Line, {2, 0, 0, 0});
  AddObject(ObjectKind::Line, {3, 0, 0, 0});
  plot_.Objects[0].Selected = plot_.Objects[1].Selected = true;
  EXPECT_FALSE(MoveInOrder(plot_, OrderMove::ToFront));
  plot_.Objects[1].Selected = false;
  EXPECT_TRUE(MoveInOrder(plot_, OrderMove::ToFront));
  // The front is the end of the list, so the object brought to the front comes last.
  EXPECT_THAT(Lefts(), ElementsAre(2, 3, 1));
  EXPECT_FALSE(MoveInOrder(plot_, OrderMove::Forward));
  EXPECT_TRUE(MoveInOrder(plot_, OrderMove::ToBack));
  EXPECT_THAT(Lefts(), ElementsAre(1, 2, 3));
}

TEST_F(PlotEditingTest, TheGripDoublesTheFrameWithTextsAndSymbols) {
  AddText({300, 200, 340, 220}).FontSize = 12;
  plot_.Curves.front().SymbolSize = 10;
  AddObject(ObjectKind::Line, {100, 50, 300, 200}).ArrowSize = 3;
  ResizeFrame(plot_, {100, 50, 900, 650}, false);
  EXPECT_EQ(plot_.Texts[0].FontSize, 24);
  // Distances from the frame's corner double: 200 to 400 and 150 to 300. The new font size makes
  // the old right and bottom edges useless, so they are marked as unmeasured.
  EXPECT_EQ(plot_.Texts[0].Bounds, (SmallRectRec{500, 350, kUnmeasuredPlotText, kUnmeasuredPlotText}));
  EXPECT_EQ(plot_.Settings.Axes[kBottomX].AxisFontSize, 36);
  EXPECT_EQ(plot_.Curves.front().SymbolSize, 18);
  EXPECT_EQ(plot_.Objects[0].Bounds, (SmallRectRec{100, 50, 500, 350}));
  EXPECT_EQ(plot_.Objects[0].ArrowSize, 6);

  // Ctrl keeps the sizes; a grip dragged past the left stops at the least frame.
  ResizeFrame(plot_, {100, 50, 20, 650}, true);
  // The right side asked for lies left of the frame, so the width stops at 50, while the height of
  // 600 is kept.
  EXPECT_EQ(plot_.Settings.Frame, (SmallRectRec{100, 50, 150, 650}));
  EXPECT_EQ(plot_.Texts[0].FontSize, 24);
}

TEST_F(PlotEditingTest, AMovedAndResizedFrameMapsItemsFromItsOldPlace) {
  AddText({300, 200, 340, 220});
  const SmallRectRec old_frame = plot_.Settings.Frame;
  plot_.Settings.Frame = {200, 100, 1000, 700};
  // The new frame is already in the plot, so the old one must be passed in. The text was half way
  // along both sides: 200 + 800 / 2 = 600 and 100 + 600 / 2 = 400.
  MapPlotText(plot_, old_frame, true);
  EXPECT_EQ(plot_.Texts[0].Bounds.Left, 600);
  EXPECT_EQ(plot_.Texts[0].Bounds.Top, 400);
}

TEST_F(PlotEditingTest, AnEdgeDragSetsTheLimitAndKeepsTextsAtTheirValues) {
  PlotRec second = plot_.Curves.front();
  plot_.Curves.push_back(second);
  AddText({300, 200, 340, 220});  // at x = 5
  EXPECT_EQ(EdgeAt(plot_.Settings.Frame, {101, 200}), FrameEdge::Left);
  EXPECT_EQ(EdgeAt(plot_.Settings.Frame, {300, 349}), FrameEdge::Bottom);
  EXPECT_EQ(EdgeAt(plot_.Settings.Frame, {300, 200}), FrameEdge::None);
  DragEdgeTo(plot_, FrameEdge::Left, 60);  // 40 pixels left: a tenth of the width
  // 40 of 400 pixels are 1 of the 10 units. Both curves share the axis, so both must take the new
  // limit.
  for (const PlotRec& curve : plot_.Curves) EXPECT_DOUBLE_EQ(curve.X.Min, -1);
  // On -1 .. 10 the value 5 lies 6/11 of the way along. The frame itself does not move.
  EXPECT_EQ(plot_.Texts[0].Bounds.Left, 100 + 400 * 6 / 11);
  EXPECT_EQ(plot_.Settings.Frame.Left, 100);
}

TEST_F(PlotEditingTest, ZoomCopiesThePlotWithTheBandsLimits) {
  plot_.Title = "Plot 1";
  // Halving a step of 0 would never make more steps fit, so a new step has to be found.
  plot_.Curves.front().Y.Step = 0;  // as a bound step may leave it
  plot_.Texts = {{.Text = "in", .Bounds = {350, 100, 390, 120}},
                 {.Text = "out", .Bounds = {120, 60, 150, 80}},
                 {.Text = "below", .Bounds = {300, 400, 340, 420}}};
  AddObject(ObjectKind::Line, {300, 200, 340, 220});
  g_plots.PlotList = {plot_};
  const int copy_no = ZoomPlot(1, {300, 200, 400, 50});  // x 5..7.5, y 5..10
  ASSERT_EQ(copy_no, 2);
  const MPRRec& zoom = g_plots.PlotList[1];
  EXPECT_EQ(zoom.Title, "Plot 1 (zoom)");
  const PlotRec& curve = zoom.Curves.front();
  EXPECT_DOUBLE_EQ(curve.X.Min, 5);
  EXPECT_DOUBLE_EQ(curve.X.Max, 7.5);
  EXPECT_DOUBLE_EQ(curve.X.Step, 0.5);  // 2 halved until four fit
  EXPECT_DOUBLE_EQ(curve.Y.Min, 5);
  EXPECT_DOUBLE_EQ(curve.Y.Max, 10);
  EXPECT_DOUBLE_EQ(curve.Y.Step, 1);
  // A text inside the frame but outside the band is dropped, while one below the frame is kept.
  ASSERT_EQ(zoom.Texts.size(), 2u);
  EXPECT_EQ(zoom.Texts[0].Text, "in");
  // 350 is the middle of the band 300 .. 400 and so becomes the middle of the frame.
  EXPECT_EQ(zoom.Texts[0].Bounds.Left, 300);
  EXPECT_EQ(zoom.Texts[0].Bounds.Top, 170);
  EXPECT_EQ(zoom.Texts[1].Text, "below");
  EXPECT_TRUE(zoom.Objects[0].ClipToFrame);
  EXPECT_EQ(zoom.Objects[0].Bounds.Left, 100);
}

// Laid out as any plot is: the legend stays in its place, and the y title clear of numbers grown wider.
TEST_F(PlotEditingTest, AZoomKeepsItsLegendAndItsTitlesClearOfTheNumbers) {
  plot_.Curves.front().Y.Max = 100;
  plot_.Curves.front().Y.Step = 20;
  plot_.Texts = {{.Text = "y", .Bounds = {40, 150, 999, 999}, .AxisLabelKind = AxisTitle::LeftY},
                 {.Text = "x", .Bounds = {280, 400, 999, 999}, .AxisLabelKind = AxisTitle::BottomX},
                 {.Text = "y of x", .Bounds = {450, 60, 999, 999}, .LegendLine = 1}};
  g_plots.PlotList = {plot_};
  // y from 33.3 to 34.3, whose labels need more digits than 0 to 100.
  const MPRRec& zoom = *PlotOf(ZoomPlot(1, {300, 250, 400, 247}));
  ASSERT_EQ(zoom.Texts.size(), 3u);
  EXPECT_EQ(zoom.Texts[2].Text, "y of x");
  // The legend lies outside the band and is kept all the same. Its distance from the frame is
  // compared, as the frame may shift to make room for the numbers.
  EXPECT_EQ(zoom.Texts[2].Bounds.Left - zoom.Settings.Frame.Left, 350);
  EXPECT_EQ(zoom.Texts[2].Bounds.Top - zoom.Settings.Frame.Top, 10);
  // The title stood 60 pixels left of the frame and must now stand farther out, yet still within
  // the window.
  EXPECT_LT(zoom.Texts[0].Bounds.Left - zoom.Settings.Frame.Left, 40 - 100);
  EXPECT_GE(zoom.Texts[0].Bounds.Left, 0);
}

TEST_F(PlotEditingTest, UndoSwapsOnceAndRepeatedCopiesDoNotPileUp) {
  AddText({10, 10, 50, 30});
  for (int move = 0; move < 10; ++move) {
    MakeUndo(plot_, PlotUndo::kTexts);
    plot_.Texts[0].Selected = true;
    NudgeSelection(plot_, 1, 0);
  }
  EXPECT_EQ(plot_.Undo.Texts.size(), 1u);
  doUndo(plot_);
  // Ten nudges bring the text from 10 to 20, and each MakeUndo replaces the copy before it, so
  // undo goes back one nudge to 19.
  EXPECT_EQ(plot_.Texts[0].Bounds.Left, 19);
  // The text was already selected when the last copy was made, yet undo brings it back unselected.
  EXPECT_FALSE(plot_.Texts[0].Selected);
  // Undo swaps the plot with its copy, so a second call restores the newer state. Once ClearUndo
  // has run, a call changes nothing.
  doUndo(plot_);
  EXPECT_EQ(plot_.Texts[0].Bounds.Left, 20);
  ClearUndo(plot_);
  EXPECT_EQ(plot_.Undo.Parts, 0);
  doUndo(plot_);
  EXPECT_EQ(plot_.Texts[0].Bounds.Left, 20);
}

// The axis limits sit in the curves and not in the settings, so a copy of the settings must take
// the curves along.
TEST_F(PlotEditingTest, UndoOfTheSettingsBringsTheCurvesBack) {
  MakeUndo(plot_, PlotUndo::kSettings);
  plot_.Curves.front().X.Max = 50;
  plot_.Settings.Frame.Right = 700;
  doUndo(plot_);
  EXPECT_EQ(plot_.Curves.front().X.Max, 10);
  EXPECT_EQ(plot_.Settings.Frame.Right, 500);
}

}  // namespace
}  // namespace zor
