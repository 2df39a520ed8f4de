/*
 * Checks how an axis is divided into ticks, how values map to pixels and how tick labels are
 * worded. Most tests build a CurveAxis with Linear or Logarithmic, let MajorTicks place the ticks
 * over a span of 100 pixels and compare the values alone. MajorTicks may fill in a missing step on
 * the axis it is given, so the helpers work on copies. The mapping tests use a frame of 400 by 300
 * pixels, in which y grows downwards.
 */
#include "engine/plot/axis_scale.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zor {
namespace {

using ::testing::ElementsAreArray;

CurveAxis Linear(Real min, Real max, Real step) { return {.Min = min, .Max = max, .Step = step}; }
CurveAxis Logarithmic(Real min, Real max, bool minor) {
  return {.Min = min, .Max = max, .Log = true, .LogMinor = minor};
}

AxisMapping Over100(const CurveAxis& axis) { return {axis.Min, axis.Max, axis.Log, 0, 100}; }

// The axis is taken by value, so a step that MajorTicks fills in does not reach the caller.
std::vector<double> TickValues(CurveAxis axis) {
  std::vector<double> values;
  for (const AxisTick& tick : MajorTicks(axis, Over100(axis)))
    values.push_back(static_cast<double>(tick.Value));
  return values;
}

std::vector<double> LabelledValues(CurveAxis axis) {
  std::vector<double> values;
  for (const AxisTick& tick : MajorTicks(axis, Over100(axis))) {
    if (tick.Labelled) values.push_back(static_cast<double>(tick.Value));
  }
  return values;
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  // The tolerance grows with the expected value, as ticks range from 0 to 1000.
  for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9 * (1 + expected[i]));
}

TEST(AxisScaleTest, LinearTicksStartAtTheMinimumOrAWholeStep) {
  ExpectNear(TickValues(Linear(0, 1, 0.2)), {0, 0.2, 0.4, 0.6, 0.8, 1});
  // 1.2 overshoots the end by more than a thousandth of a step.
  ExpectNear(TickValues(Linear(0, 1, 0.3)), {0, 0.3, 0.6, 0.9});
  // Round(0.05 / 0.2) = 0: the first tick lies left of the frame.
  CurveAxis shifted = Linear(0.05, 1, 0.2);
  const std::vector<AxisTick> ticks = MajorTicks(shifted, Over100(shifted));
  EXPECT_EQ(ticks.front().Value, 0);
  // The value 0 lies 0.05 below the minimum of a range of 0.95, which is about 5 pixels left of
  // the frame.
  EXPECT_LT(ticks.front().Pixel, 0);
}

TEST(AxisScaleTest, AMissingStepDividesTheRangeByTheIntervalsAndStays) {
  CurveAxis axis = Linear(0, 10, 0);
  ExpectNear(TickValues(axis), {0, 2, 4, 6, 8, 10});
  // This call gets the axis itself, not a copy as in TickValues, so the step of 10 / 5 = 2 stays
  // in it.
  MajorTicks(axis, Over100(axis));
  EXPECT_EQ(axis.Step, 2);
  // The count of intervals that Modify Axis shows the step by, and a fifth without one.
  CurveAxis four = Linear(0, 10, 0);
  four.Intervals = 4;
  ExpectNear(TickValues(four), {0, 2.5, 5, 7.5, 10});
  CurveAxis none = Linear(0, 10, 0);
  none.Intervals = 0;
  EXPECT_EQ(DefaultStep(none), 2);
}

TEST(AxisScaleTest, AStepThatCannotReachTheEndStopsAtTheTickLimit) {
  // A step of -1 leads away from the end, and one of 1E-30 makes no headway, so only the limit on
  // the count ends the ticks.
  for (const Real step : {Real{-1}, Real{1E-30L}}) {
    CurveAxis axis = Linear(0, 10, step);
    EXPECT_EQ(std::ssize(MajorTicks(axis, Over100(axis))), kMostTicks) << static_cast<double>(step);
  }
}

TEST(AxisScaleTest, LogarithmicTicksAtDecadesOrEveryMultiple) {
  ExpectNear(TickValues(Logarithmic(1, 1000, false)), {1, 10, 100, 1000});
  ExpectNear(LabelledValues(Logarithmic(1, 1000, false)), {1, 10, 100, 1000});
  const std::vector<double> minor = TickValues(Logarithmic(1, 1000, true));
  // Three decades of nine ticks each, and the closing 1000, make 28.
  EXPECT_EQ(minor.size(), 28U);
  // Index 9 is the first tick of the second decade, from where the spacing is 10 instead of 1.
  ExpectNear({minor[0], minor[1], minor[8], minor[9], minor[10]}, {1, 2, 9, 10, 20});
  ExpectNear(LabelledValues(Logarithmic(1, 1000, true)), {1, 10, 100, 1000});
  // Within a single decade 2 and 5 are labelled too.
  ExpectNear(LabelledValues(Logarithmic(1, 10, true)), {1, 2, 5, 10});
}

TEST(AxisScaleTest, HiddenAndStringStylesLabelNothing) {
  for (const NumberStyle style : {NumberStyle::Hidden, NumberStyle::String}) {
    CurveAxis axis = Linear(0, 1, 0.5);
    axis.LabelFormat.Style = style;
    // The ticks may still be there; the helper returns only those that carry a label.
    EXPECT_TRUE(LabelledValues(axis).empty());
  }
}

TEST(AxisScaleTest, MapsValuesToPixelsWithinTheFrame) {
  const PlotSettingsRec settings;
  const SmallRectRec frame{100, 50, 500, 350};
  PlotRec curve{.X = Linear(0, 10, 2), .Y = Linear(0, 100, 20)};
  // Halfway along the 400 pixels that start at 100 is 300.
  EXPECT_EQ(MapX(curve, settings, frame).ToPixel(5), 300);
  // A quarter of the height of 300 is 75, taken upwards from the bottom at 350, which gives 275.
  EXPECT_EQ(MapY(curve, settings, frame).ToPixel(25), 275);
  // Far off values stay on their side of the frame, clamped.
  EXPECT_EQ(MapY(curve, settings, frame).ToPixel(1E30L), -kFarPixel);
  EXPECT_EQ(MapY(curve, settings, frame).ToPixel(-1E30L), kFarPixel);
  // NaN has no side of its own and goes to the same far pixel as a value far below the axis.
  EXPECT_EQ(MapY(curve, settings, frame).ToPixel(std::numeric_limits<Real>::quiet_NaN()), kFarPixel);

  PlotSettingsRec reversed;
  reversed.Axes[kBottomX].AxisReversed = true;
  EXPECT_EQ(MapX(curve, reversed, frame).ToPixel(0), 500);
  EXPECT_EQ(MapX(curve, reversed, frame).ToPixel(10), 100);

  curve.X = Logarithmic(1, 1000, false);
  // 10 is one of three decades along, so the pixel is 100 + 400 / 3, rounded to 233.
  EXPECT_EQ(MapX(curve, settings, frame).ToPixel(10), 233);
  // Minimum and maximum coincide, so a mapping would divide by zero; even the value 4 itself is
  // sent far off.
  curve.X = Linear(4, 4, 0);  // no range
  EXPECT_EQ(MapX(curve, settings, frame).ToPixel(4), kFarPixel);
}

TEST(AxisScaleTest, SecondaryAxesMapOnTheirOwnReversal) {
  PlotSettingsRec settings;
  settings.Axes[kRightY].AxisReversed = true;
  const SmallRectRec frame{100, 50, 500, 350};
  PlotRec curve{.X = Linear(0, 1, 0), .Y = Linear(0, 1, 0)};
  // The curve is still on the primary side, so the reversal of the right axis does not touch it.
  EXPECT_EQ(MapY(curve, settings, frame).ToPixel(0), 350);
  curve.Y.Side = kSecondarySide;
  EXPECT_EQ(MapY(curve, settings, frame).ToPixel(0), 50);
}

struct LabelCase {
  NumberFormatRec Format;
  Real Step;
  Real Value;
  const char* Text;
};

TEST(AxisScaleTest, LabelTexts) {
  // Values such as 1E-17 are what rounding leaves of a zero, and they must show as zero without a
  // minus sign. Engineering style gives the same text as exponential here, with no exponent in
  // multiples of three.
  const LabelCase kCases[] = {
      {{NumberStyle::Auto}, 0.1L, 1E-17L, "0"},
      {{NumberStyle::Auto}, 2, 10, "10"},
      {{NumberStyle::Fixed, 1}, 0.5L, -1E-17L, "0.0"},
      {{NumberStyle::Fixed, 0}, 1, -0.2L, "0"},
      {{NumberStyle::Exponential, 1}, 1, 250000, "2.5E+05"},
      {{NumberStyle::Engineering, 1}, 1, 250000, "2.5E+05"},
  };
  for (const LabelCase& c : kCases) {
    CurveAxis axis = Linear(0, 1, c.Step);
    axis.LabelFormat = c.Format;
    EXPECT_EQ(TickLabelText(axis, c.Value), c.Text) << static_cast<double>(c.Value);
  }
  // Below a step of 1E-6 a tiny value keeps its exponent.
  CurveAxis fine = Linear(0, 1E-6L, 1E-7L);
  // With steps of 1E-7 a small number may be a real value, so it is not flattened to zero.
  EXPECT_NE(TickLabelText(fine, 1E-17L), "0");
}

TEST(AxisScaleTest, ScientificLabelsAsPowersOfTen) {
  struct Case {
    const char* Label;
    const char* Mantissa;
    const char* Exponent;
    bool Times;
  };
  // A mantissa of exactly 1 is left out together with the times sign, keeping only its minus. Any
  // other mantissa stays, even when the exponent is 0.
  const Case kCases[] = {
      {"2.5E+05", "2.5", "5", true},
      {"1E-03", "", "-3", false},
      {"-1E+12", "-", "12", false},
      {"3E+00", "3", "0", true},
  };
  for (const Case& c : kCases) {
    const ScientificLabel parts = SplitScientific(c.Label);
    EXPECT_EQ(parts.Mantissa, c.Mantissa) << c.Label;
    EXPECT_EQ(parts.Exponent, c.Exponent) << c.Label;
    EXPECT_EQ(parts.ShowTimes, c.Times) << c.Label;
  }
  // The plus sign and leading zeros go, a minus stays, and a text without an exponent is returned
  // unchanged.
  EXPECT_EQ(ShortenExponent("2.5E+05"), "2.5E5");
  EXPECT_EQ(ShortenExponent("1E-05"), "1E-5");
  EXPECT_EQ(ShortenExponent("1E+15"), "1E15");
  EXPECT_EQ(ShortenExponent("12.5"), "12.5");
}

TEST(AxisScaleTest, RoundingHelpers) {
  // Halves go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4.
  EXPECT_EQ(RoundPixel(2.5L), 2);
  EXPECT_EQ(RoundPixel(3.5L), 4);
  // 1E20 is beyond a 64-bit integer, and like NaN it yields 0.
  EXPECT_EQ(SafeRound(1E20L), 0);
  EXPECT_EQ(SafeRound(std::numeric_limits<Real>::quiet_NaN()), 0);
  // The logarithm of zero is held at about -9 instead of running to minus infinity.
  EXPECT_NEAR(static_cast<double>(Log10Safe(0)), -9, 1e-6);
  // A negative base gives 0 here, even where the true power, 4, exists.
  EXPECT_EQ(PowerOf(-2, 2), 0);
}

}  // namespace
}  // namespace zor
