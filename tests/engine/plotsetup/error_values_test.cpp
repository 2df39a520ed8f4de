/*
 * Checks how error bars are built from the choice made for a curve. ApplyErrorBars takes the
 * curve, the axis (1 for x, 2 for y) and a choice for the upper and lower side, then fills one
 * error per point from a typed value or a table column. It either stores the result and returns
 * None, or names what stopped it and leaves the curve as it was. When a column has fewer rows than
 * the curve has points, it first calls the question passed in, which the fixture answers and
 * counts.
 */
#include "engine/plotsetup/error_values.h"

#include <gmock/gmock.h>

#include "tests/support/engine_test.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

class ErrorValuesTest : public EngineTest {
 protected:
  // A curve of y over x from rows 1 .. n of the Parametric table, keyed by variable as plots are.
  PlotRec CurveOf(const std::vector<Real>& x, const std::vector<Real>& y) {
    PlotRec curve;
    curve.Source = static_cast<int>(TableKind::Parametric);
    curve.FirstRow = 1;
    curve.LastRow = static_cast<int>(x.size());
    curve.X.Values = x;
    curve.Y.Values = y;
    curve.X.ColumnName = "x";
    curve.Y.ColumnName = "y";
    return curve;
  }

  static ErrorSideChoice Value(ErrorKind kind, const char* text) { return {.Kind = kind, .ValueText = text}; }
  static ErrorSideChoice Column(TableKind table, int column) {
    return {.Kind = ErrorKind::TableColumn, .Table = table, .Column = column};
  }

  // Counts the questions put, so a test can tell that none was asked. The callback from Answer
  // holds this fixture and must not outlive it.
  int asked_ = 0;
  FewerValuesQuestion Answer(bool yes) {
    return [this, yes] {
      ++asked_;
      return yes;
    };
  }
};

TEST_F(ErrorValuesTest, AbsoluteAndRelativeValuesGiveOneErrorForEachPoint) {
  PlotRec curve = CurveOf({1, 2}, {10, -20});
  ASSERT_EQ(ApplyErrorBars(curve, 2, {.Upper = Value(ErrorKind::Relative, "0.05")}, {}),
            ErrorBarRefusal::None);
  // A relative error uses the size of the point, not its sign: 0.05 * 10 = 0.5 and 0.05 * 20 = 1.
  EXPECT_THAT(curve.Y.Upper.Errors, ElementsAre(0.5L, 1.0L));
  EXPECT_EQ(curve.Y.Upper.Kind, ErrorKind::Relative);
  EXPECT_EQ(curve.Y.Upper.Value, 0.05L);
  EXPECT_TRUE(curve.X.Upper.Errors.empty());

  // With Identical off, the lower side follows its own choice: 0.25 above both points, 0.1 * 1 and
  // 0.1 * 2 below.
  const ErrorBarChoice both{.Upper = Value(ErrorKind::Absolute, "0.25"),
                            .Lower = Value(ErrorKind::Relative, "0.1"),
                            .Identical = false};
  ASSERT_EQ(ApplyErrorBars(curve, 1, both, {}), ErrorBarRefusal::None);
  EXPECT_THAT(curve.X.Upper.Errors, ElementsAre(0.25L, 0.25L));
  EXPECT_THAT(curve.X.Lower.Errors, ElementsAre(0.1L, 0.2L));
  EXPECT_FALSE(curve.SymmetricErrors);

  // Reopening shows what was chosen.
  const ErrorBarChoice stored = StoredErrorBarChoice(curve, 1);
  EXPECT_EQ(stored.Upper.Kind, ErrorKind::Absolute);
  // The number is formatted anew with four decimals, so the typed 0.25 does not come back
  // literally.
  EXPECT_EQ(stored.Upper.ValueText, "0.2500");
  EXPECT_EQ(stored.Lower.Kind, ErrorKind::Relative);
  EXPECT_FALSE(stored.Identical);
}

TEST_F(ErrorValuesTest, ABadTextOnEitherSideChangesNothing) {
  PlotRec curve = CurveOf({1, 2}, {10, 20});
  // Old errors for the comparison below, so that clearing or overwriting them before the refusal
  // would be seen.
  curve.Y.Upper.Errors = {7, 7};
  const PlotRec before = curve;
  EXPECT_EQ(ApplyErrorBars(curve, 2, {.Upper = Value(ErrorKind::Absolute, "abc")}, {}),
            ErrorBarRefusal::UpperValue);
  // The upper side is a column and only the lower text is bad: the refusal must come before the
  // question and before upper errors are stored.
  const ErrorBarChoice lower_bad{.Upper = Column(TableKind::Parametric, 1),
                                 .Lower = Value(ErrorKind::Relative, "1..2"),
                                 .Identical = false};
  EXPECT_EQ(ApplyErrorBars(curve, 2, lower_bad, Answer(true)), ErrorBarRefusal::LowerValue);
  EXPECT_EQ(curve, before);
  EXPECT_EQ(asked_, 0);
}

TEST_F(ErrorValuesTest, AParametricColumnGivesItsUncertaintiesWhereItHasThem) {
  TableRec& table = MakeRuns("y=x^2", {{"x", {1, 2, 3}}, {"y"}, {"u", {0.5, 0.6, 0.7}}});
  table.Column(1).Cell(1).Uncertainty = 0.01L;
  table.Column(1).Cell(2).Uncertainty = 0.02L;
  PlotRec curve = CurveOf({1, 2, 3}, {1, 4, 9});
  ASSERT_EQ(ApplyErrorBars(curve, 1, {.Upper = Column(TableKind::Parametric, 1)}, {}), ErrorBarRefusal::None);
  // Row 3 has no uncertainty, so it gives the cell's value.
  EXPECT_THAT(curve.X.Upper.Errors, ElementsAre(0.01L, 0.02L, 3));
  ASSERT_EQ(ApplyErrorBars(curve, 2, {.Upper = Column(TableKind::Parametric, 3)}, {}), ErrorBarRefusal::None);
  EXPECT_THAT(curve.Y.Upper.Errors, ElementsAre(Real{0.5}, Real{0.6}, Real{0.7}));  // cells hold doubles
  EXPECT_EQ(curve.Y.Upper.Column, 3);
  // Identical is on unless turned off, so the lower side records the same column.
  EXPECT_EQ(curve.Y.Lower.Column, 3);
  EXPECT_EQ(curve.Y.Upper.TableKind, static_cast<int>(TableKind::Parametric));
}

TEST_F(ErrorValuesTest, FewerRowsThanPointsAskFirstAndNoLeavesTheCurveAlone) {
  TableRec lookup = MakeTable(TableKind::Lookup, "Errors", 5, 1);
  for (int row = 1; row <= 5; ++row) lookup.Column(1).Cell(row).Value = row;
  AddTable(std::move(lookup));
  PlotRec curve = CurveOf({1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8});
  curve.Y.Upper.Errors.assign(8, 9);
  const PlotRec before = curve;
  const ErrorBarChoice choice{.Upper = Column(TableKind::Lookup, 1)};
  EXPECT_EQ(ApplyErrorBars(curve, 2, choice, Answer(false)), ErrorBarRefusal::Declined);
  EXPECT_EQ(curve, before);
  EXPECT_EQ(ApplyErrorBars(curve, 2, choice, Answer(true)), ErrorBarRefusal::None);
  EXPECT_THAT(curve.Y.Upper.Errors, ElementsAreArray<Real>({1, 2, 3, 4, 5, 0, 0, 0}));
  // One question for each call, even though both sides use the column.
  EXPECT_EQ(asked_, 2);

  // A curve from row 4 on reads past the table's end: those points get 0.
  PlotRec later = CurveOf({1, 2, 3}, {1, 2, 3});
  // Three points are fewer than five rows, so nothing is asked; rows 4 and 5 give 4 and 5, and row
  // 6 does not exist.
  later.FirstRow = 4;
  EXPECT_EQ(ApplyErrorBars(later, 2, choice, Answer(true)), ErrorBarRefusal::None);
  EXPECT_THAT(later.Y.Upper.Errors, ElementsAre(4, 5, 0));
  EXPECT_EQ(asked_, 2);
}

}  // namespace
}  // namespace zor
