/*
 * Checks the area under a plotted curve, both as a number and as the text shown for it, and the
 * scan that looks for blank cells in a range of table rows. CurveOf and ColumnOf turn plain lists
 * of numbers into the records that these functions read. The expected areas follow the integration
 * rule that the spacing of x calls for, not the true area.
 */
#include "engine/plot/curve_integral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace zor {
namespace {

PlotRec CurveOf(const std::vector<Real>& x, const std::function<Real(Real)>& f) {
  PlotRec curve;
  curve.X.Values = x;
  for (const Real value : x) curve.Y.Values.push_back(f(value));
  return curve;
}

Real Square(Real x) { return x * x; }
Real Cube(Real x) { return x * x * x; }

struct IntegralCase {
  const char* What;
  std::vector<Real> X;
  Real (*F)(Real);
  Real Expected;  // by hand, from the rule that the steps call for
  const char* Text;
};

// The unequal cases expect the rule's own error, which tells the rules apart: for steps 1 and 2
// the trapezoids give 0.5 + 10 = 10.5, while the true area is 9. Decreasing x gives a negative
// area, and fewer than two points give 0.
TEST(CurveIntegralTest, EqualStepsTakeSimpsonAndThreeEighthsUnequalOnesTrapezoids) {
  const IntegralCase kCases[] = {
      // Simpson over 0..2 and over 2..4 is exact for x^2: 64/3.
      {"five equal steps", {0, 1, 2, 3, 4}, Square, 64.0L / 3, "21.33"},
      // Simpson with step 1 over 0..2 (8/3), then with step 2 over 2..6 (2*2*(4+64+36)/6 = 208/3).
      {"steps 1, 1, 2, 2", {0, 1, 2, 4, 6}, Square, 72, "72"},
      // Three-eighths rule: 3*(0 + 3*1 + 3*8 + 27)/8.
      {"three equal steps", {0, 1, 2, 3}, Cube, 20.25L, "20.25"},
      // Two trapezoids: (0 + 1)/2 and 2*(1 + 9)/2.
      {"steps 1, 2", {0, 1, 3}, Square, 10.5L, "10.5"},
      {"two equal steps", {0, 1, 2}, Square, 8.0L / 3, "2.667"},
      {"one step", {1, 3}, Square, 10, "10"},
      {"decreasing x", {4, 3, 2, 1, 0}, Square, -64.0L / 3, "-21.33"},
      {"one point", {2}, Square, 0, "0"},
      {"no point", {}, Square, 0, "0"},
  };
  for (const IntegralCase& c : kCases) {
    const PlotRec curve = CurveOf(c.X, c.F);
    EXPECT_NEAR(static_cast<double>(CurveIntegral(curve)), static_cast<double>(c.Expected), 1e-12) << c.What;
    EXPECT_EQ(CurveIntegralText(curve), c.Text) << c.What;
  }
}

TEST(CurveIntegralTest, AnAreaThatOverflowsReadsAsAQuestionMark) {
  // Both factors are finite in an extended long double, which ends near 1.2E4932, but their
  // product of 1E8000 is not.
  const PlotRec curve = CurveOf({0, 1E4000L}, [](Real) { return 1E4000L; });
  EXPECT_EQ(CurveIntegralText(curve), "?");
}

TableColumnRec ColumnOf(const std::vector<Real>& values) {
  TableColumnRec column;
  for (const Real value : values) column.Cells.push_back({.Value = value});
  return column;
}

TEST(CurveIntegralTest, TheRowScanFindsTheFirstBlankAndCountsTheValues) {
  const TableColumnRec column = ColumnOf({1, 2, kBlankCell, 4, kBlankCell, 6});
  const ColumnRowsScan all = ScanColumnRows(column, 1, 6);
  // The scan goes on after the first blank: rows 1, 2, 4 and 6 are counted although row 3 is
  // empty.
  EXPECT_EQ(all.FirstBlankRow, 3);
  EXPECT_EQ(all.ValueCount, 4);

  const ColumnRowsScan clean = ScanColumnRows(column, 1, 2);
  EXPECT_FALSE(clean.FirstBlankRow);
  EXPECT_EQ(clean.ValueCount, 2);

  // An Arrays table numbered from 0: index 2 is the third cell.
  EXPECT_EQ(ScanColumnRows(column, 0, 5, 0).FirstBlankRow, 2);

  // A first row beyond the last makes an empty range, not a scan backwards over the blanks in rows
  // 3 and 5.
  const ColumnRowsScan backwards = ScanColumnRows(column, 5, 2);
  EXPECT_FALSE(backwards.FirstBlankRow);
  EXPECT_EQ(backwards.ValueCount, 0);

  // Rows beyond the table are blank.
  EXPECT_EQ(ScanColumnRows(column, 6, 8).FirstBlankRow, 7);
}

}  // namespace
}  // namespace zor
