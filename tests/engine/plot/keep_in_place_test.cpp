#include "engine/plot/keep_in_place.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zor {
namespace {

// A frame 400 pixels wide from x = 100 and 300 high from y = 50, its first curve 0..10 both ways.
class KeepInPlaceTest : public ::testing::Test {
 protected:
  KeepInPlaceTest() {
    plot_.Settings.Frame = {100, 50, 500, 350};
    PlotRec curve;
    curve.X.Min = curve.Y.Min = 0;
    curve.X.Max = curve.Y.Max = 10;
    plot_.Curves.push_back(curve);
    before_ = ScalesOf(plot_.Curves.front());
  }

  PlotTextRec& AddText(SmallRectRec bounds) {
    plot_.Texts.push_back({.Bounds = bounds});
    return plot_.Texts.back();
  }
  PlotObjectRec& AddObject(SmallRectRec bounds) {
    plot_.Objects.push_back({.Bounds = bounds});
    return plot_.Objects.back();
  }
  PlotRec& First() { return plot_.Curves.front(); }

  MPRRec plot_;
  ScalesBefore before_;
};

TEST_F(KeepInPlaceTest, DoublingTheXMaximumMovesAMiddleTextToTheFirstQuarter) {
  AddText({300, 200, 360, 220});
  AddText({300, 20, 360, 40});    // above the plot area
  AddText({520, 200, 560, 220});  // beside it
  First().X.Max = 20;
  MapPlotText(plot_, kBottomX, before_);
  EXPECT_EQ(plot_.Texts[0].Bounds, (SmallRectRec{200, 200, 260, 220}));
  EXPECT_EQ(plot_.Texts[1].Bounds, (SmallRectRec{300, 20, 360, 40}));
  EXPECT_EQ(plot_.Texts[2].Bounds, (SmallRectRec{520, 200, 560, 220}));
}

TEST_F(KeepInPlaceTest, TextsStayInsideTheAreaAndTheWindow) {
  AddText({400, 100, 480, 120});  // x = 7.5: on 0..5 beyond the right end
  AddText({120, 140, 150, 160});  // x = 0.5: on 5..10 left of the window
  First().X.Max = 5;
  MapPlotText(plot_, kBottomX, before_);
  EXPECT_EQ(plot_.Texts[0].Bounds, (SmallRectRec{420, 100, 500, 120}));

  before_ = ScalesOf(First());
  plot_.Texts[1].Bounds = {120, 140, 150, 160};  // x = 0.25 on 0..5
  First().X.Min = 4;
  MapPlotText(plot_, kBottomX, before_);
  EXPECT_EQ(plot_.Texts[1].Bounds, (SmallRectRec{0, 140, 30, 160}));
}

TEST_F(KeepInPlaceTest, AYChangeMovesTextsVertically) {
  AddText({300, 200, 360, 220});  // y = 5
  First().Y.Max = 20;
  MapPlotText(plot_, kLeftY, before_);
  // 350 - 300 * 5/20
  EXPECT_EQ(plot_.Texts[0].Bounds, (SmallRectRec{300, 275, 360, 295}));
}

TEST_F(KeepInPlaceTest, ObjectsKeepBothEdgesAtTheirValues) {
  AddObject({-50, -50, 20, 20});                  // wholly outside the frame
  AddObject({180, 100, 260, 100});                // a line from x = 2 to x = 4
  AddObject({180, 300, 260, 320}).Locked = true;  // kept out of every rescaling
  First().X.Max = 20;
  MapPlotObjects(plot_, kBottomX, before_);
  EXPECT_EQ(plot_.Objects[0].Bounds, (SmallRectRec{-50, -50, 20, 20}));
  EXPECT_EQ(plot_.Objects[1].Bounds, (SmallRectRec{140, 100, 180, 100}));
  EXPECT_EQ(plot_.Objects[2].Bounds, (SmallRectRec{180, 300, 260, 320}));
}

TEST_F(KeepInPlaceTest, TheUpperXAxisMovesNoObjectAndTextsByTheLowerScale) {
  AddText({300, 200, 360, 220});
  AddObject({180, 100, 260, 100});
  MapPlotText(plot_, kTopX, before_);
  MapPlotObjects(plot_, kTopX, before_);
  EXPECT_EQ(plot_.Texts[0].Bounds, (SmallRectRec{300, 200, 360, 220}));
  EXPECT_EQ(plot_.Objects[0].Bounds, (SmallRectRec{180, 100, 260, 100}));
}

// Both scales are read with the axis's logarithmic setting as it is now.
TEST_F(KeepInPlaceTest, BothScalesTakeTheLogarithmicSettingOfNow) {
  First().X.Min = 1;
  First().X.Max = 100;
  before_ = ScalesOf(First());
  AddText({243, 200, 253, 220});  // x of about 46 on the linear 1..100
  First().X.Log = true;
  MapPlotText(plot_, kBottomX, before_);
  EXPECT_EQ(plot_.Texts[0].Bounds.Left, 243);

  plot_.Texts[0].Bounds = {300, 200, 310, 220};  // x = 10 on the logarithmic 1..100
  First().X.Max = 1000;
  MapPlotText(plot_, kBottomX, before_);
  EXPECT_EQ(plot_.Texts[0].Bounds.Left, 233);
}

TEST_F(KeepInPlaceTest, AnUnusableDirectionMovesNothing) {
  AddText({300, 200, 360, 220});
  AddObject({180, 100, 260, 100});
  plot_.Settings.Frame = {100, 50, 100, 50};  // never drawn
  First().X.Max = 20;
  MapPlotText(plot_, kBottomX, before_);
  MapPlotObjects(plot_, kBottomX, before_);
  EXPECT_EQ(plot_.Texts[0].Bounds.Left, 300);
  EXPECT_EQ(plot_.Objects[0].Bounds.Left, 180);

  plot_.Settings.Frame = {100, 50, 500, 350};
  First().X.Log = true;  // and so the old scale, which starts at 0
  First().X.Min = 1;
  MapPlotText(plot_, kBottomX, before_);
  EXPECT_EQ(plot_.Texts[0].Bounds.Left, 300);
}

}  // namespace
}  // namespace zor
