/*
 * Exercises the path from a curve to the table rows behind it and back: BindingOf describes where
 * a curve's points come from, a test edits that description, and ReadBoundCurve applies it or
 * refuses and leaves the curve untouched. The fixture supplies the table and a curve that starts
 * on rows 1 to 3. Two further tests stand apart: one turns a curve's points into a Lookup table,
 * and the other packs band settings into the Y values of a colour-band plot and reads them back.
 */
#include "engine/plotsetup/curve_binding.h"

#include <gmock/gmock.h>

#include "engine/plotsetup/band_options.h"
#include "tests/support/engine_test.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

using testing::ElementsAre;

// y = x^2 over x = 1 .. 12 in a Parametric table, y blank in row 7.
class CurveBindingTest : public EngineTest {
 protected:
  CurveBindingTest() {
    std::vector<double> x;
    std::vector<double> y;
    for (int row = 1; row <= 12; ++row) {
      x.push_back(row);
      y.push_back(row == 7 ? kNone : row * row);
    }
    table_ = &MakeRuns("", {{"x", x}, {"y", y}});
    curve_.Source = static_cast<int>(TableKind::Parametric);
    curve_.TableNo = 1;
    // The curve names its columns by variable index, not by position, so the indices are taken
    // from the table just made.
    curve_.X.Column = table_->Column(1).VariableIndex;
    curve_.Y.Column = table_->Column(2).VariableIndex;
    curve_.X.ColumnName = "x";
    curve_.Y.ColumnName = "y";
    curve_.FirstRow = 1;
    curve_.LastRow = 3;
    curve_.X.Values = {1, 2, 3};
    curve_.Y.Values = {1, 4, 9};
  }

  TableRec* table_ = nullptr;
  PlotRec curve_;
};

TEST_F(CurveBindingTest, NewRowsAreReadWithoutTheirBlanksAndDropErrorsThatNoLongerFit) {
  curve_.Y.ErrorBars = true;
  curve_.Y.Upper.Kind = ErrorKind::Absolute;
  curve_.Y.Upper.Errors = {1, 1, 1};
  CurveBinding binding = BindingOf(curve_);
  binding.FirstRow = 5;
  binding.LastRow = 10;
  // Rows 5 to 10 are six rows, and the blank y in row 7 leaves five points.
  EXPECT_EQ(BoundPointCount(binding), 5);
  ASSERT_TRUE(ReadBoundCurve(curve_, binding));
  EXPECT_THAT(curve_.X.Values, ElementsAre(5, 6, 8, 9, 10));
  EXPECT_THAT(curve_.Y.Values, ElementsAre(25, 36, 64, 81, 100));
  EXPECT_EQ(curve_.FirstRow, 5);
  EXPECT_EQ(curve_.LastRow, 10);
  // Three errors cannot serve five points, so reading drops them and switches the bars off.
  EXPECT_FALSE(curve_.Y.ErrorBars);
  EXPECT_TRUE(curve_.Y.Upper.Errors.empty());

  // The same rows again keep the errors chosen since.
  curve_.Y.Upper.Errors = {1, 2, 3, 4, 5};
  ASSERT_TRUE(ReadBoundCurve(curve_, binding));
  EXPECT_EQ(curve_.Y.Upper.Errors.size(), 5U);

  // Exchanging the columns reads x over y.
  std::swap(binding.XColumn, binding.YColumn);
  ASSERT_TRUE(ReadBoundCurve(curve_, binding));
  EXPECT_THAT(curve_.X.Values, ElementsAre(25, 36, 64, 81, 100));
}

TEST_F(CurveBindingTest, ABindingThatGivesNoPointLeavesTheCurveAsItWas) {
  const PlotRec before = curve_;
  CurveBinding binding = BindingOf(curve_);
  binding.FirstRow = 7;
  binding.LastRow = 7;  // only the blank row
  EXPECT_FALSE(ReadBoundCurve(curve_, binding));
  binding = BindingOf(curve_);
  binding.FirstRow = 9;
  binding.LastRow = 2;
  EXPECT_FALSE(ReadBoundCurve(curve_, binding));
  binding = BindingOf(curve_);
  // Matches no column of the table.
  binding.YColumn = 999;
  EXPECT_FALSE(ReadBoundCurve(curve_, binding));
  EXPECT_EQ(curve_, before);
}

TEST_F(CurveBindingTest, GetDataMakesALookupTableOfThePointsHeadedByTheirNames) {
  PlotRec curve;
  curve.X.ColumnName = "T";
  for (int i = 0; i < 20; ++i) {
    curve.X.Values.push_back(i);
    curve.Y.Values.push_back(2 * i);
  }
  ASSERT_TRUE(CurveToLookupTable(curve, "Points"));
  const TableRec& table = *CurrentTable(TableKind::Lookup);
  EXPECT_EQ(table.TableName, "Points");
  ASSERT_EQ(table.Rows, 20);
  ASSERT_EQ(table.ColumnCount(), 2);
  EXPECT_EQ(table.Column(1).Header, "T");
  // The curve has no Y.ColumnName, so the header falls back to Y.
  EXPECT_EQ(table.Column(2).Header, "Y");
  EXPECT_EQ(table.Column(1).Cell(20).Value, 19);
  EXPECT_EQ(table.Column(2).Cell(20).Value, 38);
  // Differs from the existing name only in case, which counts as a duplicate: nothing is added.
  EXPECT_FALSE(CurveToLookupTable(curve, "points"));
  EXPECT_EQ(TablesOf(TableKind::Lookup).Tables.Count(), 1);
}

TEST(BandOptionsTest, TheSettingsLiveInTheBandCurvesArrayAndNowhereElse) {
  PlotRec band;
  band.Kind = PlotKind::ColorBands;
  band.Y.Values.assign(25, 0);
  band.Y.Values[11] = -5;  // colour bands, density 5
  BandOptions options = BandOptionsOf(band);
  EXPECT_FALSE(options.Gradient);
  EXPECT_EQ(options.Density, 5);
  options.FullSpectrum = true;
  options.Gradient = true;
  SetBandOptions(band, options);
  EXPECT_EQ(band.Y.Values[6], 1);
  EXPECT_EQ(band.Y.Values[11], 5);
  // The sign of element 11 carries Gradient and its size the density: 5 with a gradient, -5
  // without.
  options.Gradient = false;
  SetBandOptions(band, options);
  EXPECT_EQ(band.Y.Values[11], -5);
  options = BandOptionsOf(band);
  options.Gradient = true;
  SetBandOptions(band, options);
  EXPECT_EQ(band.Y.Values[11], 5);

  PlotRec curve;
  curve.Y.Values.assign(25, 0);
  // This plot is not of the ColorBands kind, so its 25 zeros must stay as they are.
  SetBandOptions(curve, options);
  EXPECT_EQ(curve.Y.Values, std::vector<Real>(25, 0));
}

}  // namespace
}  // namespace zor
