#include "engine/plot/crosshair_readout.h"

#include <gtest/gtest.h>

#include "engine/plot/band_grid.h"

namespace zor {
namespace {

// A 3 x 3 grid over 0..2 both ways whose value is x + 10 y, which the triangles give back exactly.
PlotRec Bands() {
  PlotRec bands{.Kind = PlotKind::ColorBands};
  bands.X.Values = {2, 0, 2};
  bands.Y.Values = {2, 0, 2, 0, 22, 2};
  bands.Y.Values.resize(kBandHeaderLength);
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; j <= 2; ++j) bands.X.Values.push_back(i + 10 * j);
  return bands;
}

TEST(CrossHairReadoutTest, TheGridValueComesFromTheNearestTriangle) {
  const PlotRec bands = Bands();
  const struct {
    Real X, Y, Z;
  } cases[] = {
      {0.3, 0.6, 6.3},  // between nodes
      {0, 0, 0},        // on a node at x = 0, where elimination on x would divide by it
      {2, 2, 22},       // the last node: its triangle turns inward
      {1.9, 0.1, 2.9},  // next to the last column
      {2.5, 1, 12.5},   // beyond the grid, from the triangle at its edge
  };
  for (const auto& c : cases) {
    const std::optional<Real> z = GridValue(bands, c.X, c.Y);
    ASSERT_TRUE(z) << c.X << "," << c.Y;
    EXPECT_NEAR(*z, c.Z, 1e-9) << c.X << "," << c.Y;
  }
}

TEST(CrossHairReadoutTest, AGridThatCannotBeReadGivesNoValue) {
  PlotRec flat = Bands();
  flat.X.Values[2] = 0;  // no extent along x
  EXPECT_FALSE(GridValue(flat, 1, 1));
  PlotRec short_grid = Bands();
  short_grid.X.Values.resize(8);  // nodes missing
  EXPECT_FALSE(GridValue(short_grid, 2, 2));
  EXPECT_FALSE(GridValue(PlotRec{}, 1, 1));
}

TEST(CrossHairReadoutTest, TheReadoutNamesTheAxesThatThePlotHas) {
  MPRRec plot{.Settings = {.Frame = {100, 50, 400, 350}}};
  PlotRec first{.X = {.Min = 1, .Max = 1000, .Log = true}, .Y = {.Min = 0, .Max = 300}};
  PlotRec right = first;
  right.Y.Side = kSecondarySide;
  plot.Curves = {first, right};
  // A right axis with the left one's scale adds nothing.
  CrossHairReadout readout = SetupCrossHairs(plot);
  EXPECT_FALSE(readout.HasY2);
  EXPECT_EQ(CoordInfo(readout, plot, 200, 200), "X=10   Y=150.00");

  plot.Curves[1].Y.Max = 30;
  readout = SetupCrossHairs(plot);
  ASSERT_TRUE(readout.HasY2);
  EXPECT_EQ(CoordInfo(readout, plot, 200, 200), "X=10   Y1=150.00   Y2=15.000");
}

}  // namespace
}  // namespace zor
