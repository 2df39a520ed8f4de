/*
 * Checks property plots from the choices in the dialog to the finished curves, axes and labels.
 * The usual path is ChoicesFor, which picks a fluid and lets ChooseFluid fill in the defaults,
 * then SetRows or direct edits to replace those defaults, then BuildPropertyPlot, and finally
 * PlotOf with the number in the result. Edits have to come after ChoicesFor, and the number has to
 * be checked where a build can succeed without making a plot. The tests on label placement rebuild
 * each label's turned box in pixels and measure it against the lines and the other labels.
 */
#include "engine/plotsetup/property_plot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/run_state.h"
#include "engine/plot/plot_list.h"
#include "engine/plot/plot_setup.h"
#include "tests/engine/properties/property_calls.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using PropertyPlot = EngineTest;

// The choices name a fluid by its position in the sorted list, not by its enum value, so the
// position is looked up here instead of being written into the tests.
int ListIndexOf(std::string_view name) {
  const std::vector<Substance> sorted = SortedSubstances();
  const auto found = std::find(sorted.begin(), sorted.end(), FindSubstance(name).value());
  return static_cast<int>(found - sorted.begin());
}

// ListIndex and Kind are set before ChooseFluid because it works from them. It may change the
// kind: N2 asked for with Th comes back as Ts, and AirH2O as Psychrometric.
PropPlotChoices ChoicesFor(std::string_view fluid, DiagramKind kind) {
  PropPlotChoices choices;
  choices.ListIndex = ListIndexOf(fluid);
  choices.Kind = kind;
  ChooseFluid(choices);
  return choices;
}

// Replaces the whole set: rows beyond the given texts are reset, so none of the defaults from
// ChooseFluid survive. With {"100", "500"} the first two rows are on and the rest are off.
void SetRows(std::array<IsolineRow, kIsolineRows>& rows, std::vector<std::string> texts) {
  for (size_t r = 0; r < rows.size(); ++r)
    rows[r] = r < texts.size() ? IsolineRow{true, texts[r]} : IsolineRow{};
}

// Isoline labels are recognised by font size 9, and the colour tells the families apart. They come
// in the order of plot.Texts, which the ElementsAre checks depend on.
std::vector<std::string> Labels(const MPRRec& plot, int color) {
  std::vector<std::string> labels;
  for (const PlotTextRec& text : plot.Texts) {
    if (text.FontSize == 9 && text.ColorIndex == color) labels.push_back(text.Text);
  }
  return labels;
}

bool HasText(const MPRRec& plot, std::string_view wanted) {
  return std::any_of(plot.Texts.begin(), plot.Texts.end(),
                     [&](const PlotTextRec& t) { return t.Text == wanted; });
}

// The rule is not plain rounding to two digits: 12.34 keeps a third figure as 12.3, while 21 goes
// up to 25 and 123.4 to 125. A negative value mirrors its positive one, and zero stays zero.
TEST_F(PropertyPlot, RoundToSignificantKeepsItsRule) {
  const struct {
    int Digits;
    Real X;
    Real Expected;
  } kCases[] = {{2, 12.34L, 12.3L},   {2, 123.4L, 125}, {2, 0.0827L, 0.082L}, {2, 47.3L, 50}, {2, 21, 25},
                {2, -12.34L, -12.3L}, {2, 0, 0},        {2, 0.8234L, 0.82L}};
  for (const auto& test : kCases) {
    SCOPED_TRACE(static_cast<double>(test.X));
    EXPECT_NEAR(RoundToSignificant(test.Digits, test.X), test.Expected, 1e-12);
  }
}

// One curve whose data span the given range on both axes.
MPRRec PlotOver(Real low, Real high, bool log) {
  MPRRec plot;
  plot.Settings.Frame = {100, 30, 635, 386};
  PlotRec& curve = plot.Curves.emplace_back();
  curve.X.Values = {low, high};
  curve.Y.Values = {low, high};
  curve.X.Log = curve.Y.Log = log;
  plot.Curves.push_back(curve);
  return plot;
}

TEST_F(PropertyPlot, AxesGetRoundLimitsTightenedToTheData) {
  // Linear limits go out to the nearest whole division: 250 to 640 becomes 250 to 650 in 8 steps
  // of 50. Logarithmic limits go out to powers of ten, so 5 to 5.5 becomes 1 to 10.
  const struct {
    Real Low, High;
    bool Log;
    Real Min, Max;
    int Divisions;
    NumberFormatRec Format;
  } kCases[] = {
      {0.37L, 8.2L, false, 0, 9, 9, {NumberStyle::Fixed, 1}},
      {250, 640, false, 250, 650, 8, {NumberStyle::Fixed, 0}},
      {0.002L, 37, true, 0.001L, 100, 5, {NumberStyle::Exponential, 0}},
      {5, 0.5L + 5, true, 1, 10, 5, {NumberStyle::Exponential, 0}},
      {0.01L, 0.5L, true, 0.01L, 1, 5, {NumberStyle::Exponential, 0}},
      {-3, 0.5L, true, -3, 0.5L, 5, {NumberStyle::Auto, 4}},  // no logarithm: the data limits stay
      {7, 7, false, 7, 7, 5, {NumberStyle::Auto, 4}},         // no range: likewise
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(static_cast<double>(test.Low));
    MPRRec plot = PlotOver(test.Low, test.High, test.Log);
    // Axis 1 is x and axis 2 is y. Both get the same data, so one set of expected values serves
    // for both.
    ScalePropertyAxis(plot, 1);
    ScalePropertyAxis(plot, 2);
    for (const PlotRec& curve : plot.Curves) {
      for (const CurveAxis* axis : {&curve.X, &curve.Y}) {
        EXPECT_NEAR(axis->Min, test.Min, 1e-12);
        EXPECT_NEAR(axis->Max, test.Max, 1e-9);
        EXPECT_EQ(axis->Intervals, test.Divisions);
        EXPECT_EQ(axis->LabelFormat, test.Format);
      }
    }
    // Step is checked for linear axes only: 0 to 9 in 9 divisions gives 1, and the case without a
    // range gives 0 / 5 = 0.
    if (!test.Log) {
      EXPECT_NEAR(plot.Curves[0].X.Step, (test.Max - test.Min) / test.Divisions, 1e-12);
    }
  }
}

TEST_F(PropertyPlot, ValuesMapOntoTheFrame) {
  // The data already end on powers of ten, so scaling keeps 0.001 and 100, and these land exactly
  // on the frame's edges. Pixel rows count downwards, so the largest y value is at the top, 30.
  MPRRec plot = PlotOver(0.001L, 100, true);
  ScalePropertyAxis(plot, 1);
  ScalePropertyAxis(plot, 2);
  EXPECT_EQ(PropertyValueToPixel(plot, 1, 0.001L), 100);
  EXPECT_EQ(PropertyValueToPixel(plot, 1, 100), 635);
  EXPECT_EQ(PropertyValueToPixel(plot, 2, 100), 30);
  // Zero has no logarithm and gets the marker kNoPixel. A value far off the axis is capped
  // instead: 1e3000 would lie at 100 + 535 * 3003 / 5 = 321421, and comes back as 32766.
  EXPECT_EQ(PropertyValueToPixel(plot, 1, 0), kNoPixel);
  EXPECT_EQ(PropertyValueToPixel(plot, 1, 1e3000L), 32766);
}

TEST_F(PropertyPlot, R134aTsPlotFromTheRecordedLine) {
  // Recording has to be on before the plot is built, because it is the build that writes the macro
  // line. That line gives fluid and kind, then each family as a count followed by its values, and
  // last the quality option.
  g_mode.MacroRecording = true;
  PropPlotChoices choices = ChoicesFor("R134a", DiagramKind::Ts);
  SetRows(choices.First, {"100", "500"});
  SetRows(choices.Second, {"0.1"});
  choices.QualityLines = true;
  const PropPlotResult result = BuildPropertyPlot(choices);
  ASSERT_TRUE(result.Done);
  EXPECT_THAT(host_.MacroLines, testing::ElementsAre("PropPlot R134a TS 2 100 500 1 0.1 DoQLines"));

  const MPRRec& plot = *PlotOf(result.PlotNo);
  EXPECT_EQ(plot.Title, "T-s: R134a");
  // Two sides of the dome, two isobars, one isochore and four quality lines make nine. The arrays
  // below list them in that order, which is also the order in which they are drawn up.
  ASSERT_EQ(plot.Curves.size(), 9U);
  const int kSources[] = {-11, -12, -13, -13, -16, -14, -14, -14, -14};
  const int kColors[] = {0, 0, 0, 0, 12, 14, 14, 14, 14};
  for (size_t i = 0; i < plot.Curves.size(); ++i) {
    const PlotRec& curve = plot.Curves[i];
    EXPECT_EQ(curve.Source, kSources[i]) << i;
    EXPECT_EQ(curve.ColorIndex, kColors[i]) << i;
    EXPECT_EQ(curve.LineStyle, i < 2 ? 3 : 1) << i;
    EXPECT_EQ(curve.AnimationFrame, -curve.LineNo);
    // The curves of a plot share one pair of axes, so each must carry the same limits as the
    // first.
    EXPECT_EQ(curve.X.Min, plot.Curves[0].X.Min);
    EXPECT_EQ(curve.Y.Max, plot.Curves[0].Y.Max);
    EXPECT_EQ(curve.Y.LabelFormat.Style == NumberStyle::Hidden, i == 1) << i;
  }
  EXPECT_THAT(Labels(plot, 0), testing::ElementsAre(" 100 kPa ", " 500 kPa "));
  EXPECT_THAT(Labels(plot, 14), testing::ElementsAre(" 0.2 ", " 0.4 ", " 0.6 ", " 0.8 "));
  EXPECT_THAT(Labels(plot, 12), testing::ElementsAre(" 0.1 m3/kg "));
  EXPECT_TRUE(HasText(plot, "R134a"));
  for (const PlotTextRec& text : plot.Texts) {
    EXPECT_EQ(text.Literal, text.Text == "R134a")
        << text.Text << ": only the fluid's name reads as it stands";
    if (text.Literal) {
      // Pixel rows count downwards, so top plus height is the lower edge of the name, which must
      // end above the frame.
      EXPECT_LT(text.Bounds.Top + EstimateTextHeight(text.FontSize), plot.Settings.Frame.Top);
    }
  }
  EXPECT_TRUE(HasText(plot, "s [kJ/kg-K]"));
  // The literal is split because a hex escape takes in as many hex digits as follow it, and C is
  // one. Written in one piece, \xB0C would be read as a single escape too large for a char.
  EXPECT_TRUE(HasText(plot,
                      "T [\xB0"
                      "C]"));

  // The dome is the fluid's own saturation line, up to its critical point.
  const PlotRec& liquid = plot.Curves[0];
  // On a T-s plot x is entropy and y is temperature, so the first point must match the entropy of
  // saturated liquid, quality 0, at its own temperature.
  EXPECT_NEAR(liquid.X.Values[0], Call("Entropy", "R134a", {{kT, liquid.Y.Values[0]}, {kX, 0}}), 1e-9);
  EXPECT_NEAR(*std::max_element(liquid.Y.Values.begin(), liquid.Y.Values.end()),
              AllocateFluid(Substance::R134a)->TCrit(), 1e-3);

  // The dialog opens again as the plot was made.
  const PropPlotChoices again = OpenPropPlot();
  // Nothing is passed to OpenPropPlot, so these values can only come from what the build kept.
  // Rows that were off must come back off as well.
  EXPECT_EQ(again.Fluid, Substance::R134a);
  EXPECT_EQ(again.First[1].Text, "500");
  EXPECT_FALSE(again.First[2].On);
  EXPECT_EQ(again.Second[0].Text, "0.1");
}

// The quality lines come last, and the last curve decides how the plot's axes are scaled.
TEST_F(PropertyPlot, QualityLinesLieOnTheLogAxisOfTheirPlot) {
  const struct {
    DiagramKind Kind;
    std::vector<std::string> First;
    int QualitySource;
    bool XLog;
    bool YLog;
  } kCases[] = {
      {DiagramKind::Tv, {"100", "500"}, -24, true, false},
      {DiagramKind::Ph, {"0", "40"}, -44, false, true},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.QualitySource);
    PropPlotChoices choices = ChoicesFor("R134a", test.Kind);
    SetRows(choices.First, test.First);
    // The fluid's default rows have to be cleared, or they would add a second family of lines to
    // the plot.
    for (IsolineRow& row : choices.Second) row = {};
    choices.QualityLines = true;
    const PropPlotResult result = BuildPropertyPlot(choices);
    ASSERT_TRUE(result.Done);
    const MPRRec& plot = *PlotOf(result.PlotNo);
    // The test proves something only if a quality line really is the last curve, so this is
    // asserted before the axes are looked at.
    ASSERT_EQ(plot.Curves.back().Source, test.QualitySource);
    for (const PlotRec& curve : plot.Curves) {
      EXPECT_EQ(curve.X.Log, test.XLog) << curve.Source;
      EXPECT_EQ(curve.Y.Log, test.YLog) << curve.Source;
    }
    const CurveAxis& log_axis = test.XLog ? plot.Curves[0].X : plot.Curves[0].Y;
    EXPECT_EQ(log_axis.LabelFormat.Style, NumberStyle::Exponential);
    for (const Real limit : {log_axis.Min, log_axis.Max}) {
      EXPECT_GT(limit, 0);
      // A power of ten has a whole number as its logarithm: 0.001 gives -3. The distance to the
      // nearest whole number must therefore vanish.
      EXPECT_NEAR(std::log10(limit), std::round(std::log10(limit)), 1E-9L) << "a power of ten";
    }
  }
}

// A refrigerant's P-h dome is one line over its top: the vapour side starts where the liquid side ended.
TEST_F(PropertyPlot, PhDomeOfARefrigerantClosesOverItsTop) {
  PropPlotChoices choices = ChoicesFor("R134a_mh", DiagramKind::Ph);
  for (IsolineRow& row : choices.First) row = {};
  for (IsolineRow& row : choices.Second) row = {};
  choices.QualityLines = false;
  const PropPlotResult result = BuildPropertyPlot(choices);
  ASSERT_TRUE(result.Done);
  const MPRRec& plot = *PlotOf(result.PlotNo);
  // With both families and the quality lines off, only the two sides of the dome remain.
  ASSERT_EQ(plot.Curves.size(), 2U);
  const PlotRec& liquid = plot.Curves[0];
  const PlotRec& vapor = plot.Curves[1];
  ASSERT_EQ(vapor.Source, -42);
  // The join is compared exactly, since the two sides are to share one point and not merely come
  // close.
  EXPECT_EQ(vapor.X.Values.front(), liquid.X.Values.back());
  // The shared point carries the enthalpy of saturated vapour at 0.995 of its own pressure:
  // plotted at 4000, it would have the enthalpy found at 3980.
  const Real top = Call("Enthalpy", "R134a_mh", {{kP, 0.995L * vapor.Y.Values.front()}, {kX, 1}});
  EXPECT_NEAR(vapor.X.Values.front(), top, 1e-6L * std::fabs(top));
}

// Points of a label's box, turned about its top left as the Plot window turns it, and placed so that the
// box that holds it has its top left at the label's.
std::vector<std::pair<double, double>> PointsOfLabel(const PlotTextRec& label) {
  const double width = EstimateTextWidth(label.Text, label.FontSize);
  const double height = EstimateTextHeight(label.FontSize);
  // Pixel rows count downwards, so the angle is negated to make a positive one turn the text
  // anticlockwise on the screen. Labels that are not at an angle are left unturned.
  const double turn = -(label.Orientation == TextOrientation::AtAngle ? label.Angle : 0) * M_PI / 180;
  std::vector<std::pair<double, double>> points;
  double left = 1e30;
  double top = 1e30;
  // Lays a grid of 21 by 5 points over the box, so that a line crossing its middle is noticed as
  // well as one at its edge. Point (i, j) gets index 5 * i + j, and InsideLabel relies on this
  // order.
  for (int i = 0; i <= 20; ++i) {
    for (int j = 0; j <= 4; ++j) {
      const double x = width * i / 20;
      const double y = height * j / 4;
      points.emplace_back(x * std::cos(turn) - y * std::sin(turn), x * std::sin(turn) + y * std::cos(turn));
      left = std::min(left, points.back().first);
      top = std::min(top, points.back().second);
    }
  }
  // Turning about the top left corner can push points to the left of it or above it. The shift
  // brings the smallest x and y of the turned points back to the label's Bounds.
  for (auto& [x, y] : points) {
    x += label.Bounds.Left - left;
    y += label.Bounds.Top - top;
  }
  return points;
}

double DistanceToSegment(std::pair<double, double> p, std::pair<double, double> a,
                         std::pair<double, double> b) {
  const double dx = b.first - a.first;
  const double dy = b.second - a.second;
  // This is the squared length, which is what the projection divides by. For a = (0, 0), b = (10,
  // 0) and p = (13, 4), t = 130 / 100 is held to 1, so the distance is measured from b: hypot(3,
  // 4) = 5. When a and b coincide, t is 0 and the distance is simply that to a.
  const double length = dx * dx + dy * dy;
  const double t =
      length == 0 ? 0
                  : std::clamp(((p.first - a.first) * dx + (p.second - a.second) * dy) / length, 0.0, 1.0);
  return std::hypot(p.first - a.first - t * dx, p.second - a.second - t * dy);
}

TEST_F(PropertyPlot, IsolineLabelsStandClearOfTheLines) {
  PropPlotChoices choices = ChoicesFor("R134a", DiagramKind::Ts);
  SetRows(choices.First, {"100", "500"});
  SetRows(choices.Second, {"0.0021", "0.015", "0.039"});
  choices.QualityLines = true;
  const PropPlotResult result = BuildPropertyPlot(choices);
  ASSERT_TRUE(result.Done);
  const MPRRec& plot = *PlotOf(result.PlotNo);
  int labels = 0;
  for (const PlotTextRec& label : plot.Texts) {
    if (label.FontSize != 9) continue;
    ++labels;
    SCOPED_TRACE(label.Text);
    // Starts afresh for each label and then takes the smallest distance from its points to the
    // segments of all curves, including the line it belongs to.
    double nearest = 1e30;
    for (const PlotRec& curve : plot.Curves) {
      for (size_t k = 1; k < curve.X.Values.size(); ++k) {
        const std::pair<double, double> a = {PropertyValueToPixel(plot, 1, curve.X.Values[k - 1]),
                                             PropertyValueToPixel(plot, 2, curve.Y.Values[k - 1])};
        const std::pair<double, double> b = {PropertyValueToPixel(plot, 1, curve.X.Values[k]),
                                             PropertyValueToPixel(plot, 2, curve.Y.Values[k])};
        for (const auto& point : PointsOfLabel(label))
          nearest = std::min(nearest, DistanceToSegment(point, a, b));
      }
    }
    EXPECT_GE(nearest, 2) << "a line runs through the label";
  }
  // Two isobars, three isochores and four quality lines each have one label. The count keeps the
  // test from passing because labels were left out.
  EXPECT_EQ(labels, 9);
}

// Whether a point lies inside the convex outline that the corners of a label's points make.
bool InsideLabel(std::pair<double, double> p, const std::vector<std::pair<double, double>>& label) {
  // PointsOfLabel runs across the width in 21 steps of 5 rows: these are its corners, in turn.
  const std::pair<double, double> corners[] = {label[0], label[100], label[104], label[4]};
  int sign = 0;
  for (size_t i = 0; i < 4; ++i) {
    const auto& [ax, ay] = corners[i];
    const auto& [bx, by] = corners[(i + 1) % 4];
    // The cross product tells on which side of the edge the point lies. For corners (0, 0), (20,
    // 0), (20, 10), (0, 10), the point (5, 5) gives 100, 150, 100 and 50, all of one sign, so it
    // is inside. The point (25, 5) gives 100 and then -50, so it is outside.
    const double cross = (bx - ax) * (p.second - ay) - (by - ay) * (p.first - ax);
    const int side = cross > 1e-9 ? 1 : cross < -1e-9 ? -1 : 0;
    // A point on the line of an edge is left to the other edges to decide, so a point on the
    // border counts as inside and labels that touch are taken to meet.
    if (side == 0) continue;
    if (sign != 0 && side != sign) return false;
    sign = side;
  }
  return true;
}

// Far out on the vapour side the isobars and isochores of steam run so close together that a label finds
// no room clear of the lines: it must still stand clear of the other labels.
TEST_F(PropertyPlot, IsolineLabelsStandClearOfEachOtherWhereTheLinesCrowd) {
  PropPlotChoices choices = ChoicesFor("Steam", DiagramKind::Ts);
  SetRows(choices.First, {"8000", "10", "130", "25"});
  SetRows(choices.Second, {"0.0046", "0.037", "0.1", "0.3", "0.87", "2.5"});
  choices.QualityLines = true;
  const PropPlotResult result = BuildPropertyPlot(choices);
  ASSERT_TRUE(result.Done);
  const MPRRec& plot = *PlotOf(result.PlotNo);
  std::vector<const PlotTextRec*> labels;
  for (const PlotTextRec& text : plot.Texts) {
    if (text.FontSize == 9) labels.push_back(&text);
  }
  // Four isobars, six isochores and four quality lines, each with its label even where room is
  // short.
  ASSERT_EQ(labels.size(), 14U);
  for (size_t i = 0; i < labels.size(); ++i) {
    const std::vector<std::pair<double, double>> one = PointsOfLabel(*labels[i]);
    for (size_t j = i + 1; j < labels.size(); ++j) {
      const std::vector<std::pair<double, double>> other = PointsOfLabel(*labels[j]);
      // Both directions are needed: a small label can lie between the grid points of a larger one,
      // and then only its own points are found inside the other.
      const bool meet = std::any_of(one.begin(), one.end(), [&](auto p) { return InsideLabel(p, other); }) ||
                        std::any_of(other.begin(), other.end(), [&](auto p) { return InsideLabel(p, one); });
      EXPECT_FALSE(meet) << "\"" << labels[i]->Text << "\" and \"" << labels[j]->Text << "\" meet";
    }
  }
}

TEST_F(PropertyPlot, DefaultsFollowTheFluidAndTheKind) {
  const PropPlotChoices ts = ChoicesFor("R134a", DiagramKind::Ts);
  EXPECT_EQ(std::count_if(ts.First.begin(), ts.First.end(), [](const IsolineRow& r) { return r.On; }), 4);
  EXPECT_EQ(std::count_if(ts.Second.begin(), ts.Second.end(), [](const IsolineRow& r) { return r.On; }), 6);
  EXPECT_EQ(ts.FirstUnits, " [kPa]");
  EXPECT_TRUE(ts.QualityShown);

  // An ideal gas has no T-h diagram and no quality lines.
  const PropPlotChoices n2 = ChoicesFor("N2", DiagramKind::Th);
  // T-h was asked for, but the choice falls back to T-s, so callers must read the kind back after
  // ChooseFluid.
  EXPECT_EQ(n2.Kind, DiagramKind::Ts);
  EXPECT_EQ(n2.Class, FluidClass::IdealGas);
  EXPECT_FALSE(n2.ThEnabled);
  EXPECT_FALSE(n2.QualityShown);

  const PropPlotChoices air = ChoicesFor("AirH2O", DiagramKind::Ts);
  EXPECT_EQ(air.Kind, DiagramKind::Psychrometric);
  EXPECT_TRUE(air.PsychrometricShown);
  EXPECT_FALSE(air.KindButtonsShown);
  EXPECT_EQ(air.FirstCaption, "wb=");
  EXPECT_EQ(air.Second[5].Text, "0.925");
  EXPECT_FALSE(air.Pressure.empty());
}

TEST_F(PropertyPlot, RefusesWhatDoesNotConvert) {
  PropPlotChoices choices = ChoicesFor("R134a", DiagramKind::Ts);
  choices.First[2] = {true, "abc"};
  PropPlotResult result = BuildPropertyPlot(choices);
  EXPECT_FALSE(result.Done);
  EXPECT_EQ(result.Refused, PropPlotField::FirstRow);
  // Rows are reported counting from 1, so First[2] is row 3.
  EXPECT_EQ(result.Row, 3);
  EXPECT_EQ(PlotCount(), 0);

  PropPlotChoices air = ChoicesFor("AirH2O", DiagramKind::Psychrometric);
  // Equal limits leave no temperature range, and it is the upper one that is reported.
  air.THigh = air.TLow;
  result = BuildPropertyPlot(air);
  EXPECT_EQ(result.Refused, PropPlotField::THigh);
  EXPECT_EQ(PlotCount(), 0);

  // In a batch run nobody can be sent back to the box: the line fails, naming the text.
  g_mode.BatchMode = true;
  // These choices still hold "abc", so the same input that was sent back to a field above now ends
  // in an engine error.
  result = BuildPropertyPlot(choices);
  EXPECT_FALSE(result.Done);
  EXPECT_TRUE(FailedWith(Msg::UnknownPlotOption));
  EXPECT_EQ(g_error.ErrorArgs[0], "abc");
}

TEST_F(PropertyPlot, IdealGasLinesWithoutPointsMakeNoPlot) {
  PropPlotChoices choices = ChoicesFor("N2", DiagramKind::Ts);
  // A negative pressure converts as a number, so no field is refused, but its line gets no points.
  SetRows(choices.First, {"-100"});
  for (IsolineRow& row : choices.Second) row = {};
  const PropPlotResult result = BuildPropertyPlot(choices);
  EXPECT_TRUE(result.Done);
  // Done with plot number 0 means that there was nothing to draw. The number has to be checked
  // before it goes to PlotOf.
  EXPECT_EQ(result.PlotNo, 0);
  EXPECT_EQ(PlotCount(), 0);
}

TEST_F(PropertyPlot, IdealGasIsobarsAreLabelledAtTheirStart) {
  PropPlotChoices choices = ChoicesFor("N2", DiagramKind::Ts);
  choices.First = {};
  choices.First[0] = {true, "100"};
  // Row 1 stays off between two rows that are on, so the build has to skip the gap and not stop at
  // it.
  choices.First[2] = {true, "500"};
  for (IsolineRow& row : choices.Second) row = {};
  const PropPlotResult result = BuildPropertyPlot(choices);
  ASSERT_TRUE(result.Done);
  const MPRRec& plot = *PlotOf(result.PlotNo);
  // The ideal gas has no dome, so the isobars are the only curves and come first.
  ASSERT_EQ(plot.Curves.size(), 2U);
  EXPECT_EQ(plot.Curves[0].Source, -13);
  EXPECT_THAT(Labels(plot, 0), testing::ElementsAre(" 100 kPa ", " 500 kPa "));
}

TEST_F(PropertyPlot, PsychrometricChartInMollierFormat) {
  PropPlotChoices choices = ChoicesFor("AirH2O", DiagramKind::Psychrometric);
  choices.Mollier = true;
  choices.Pressure = "90";
  const PropPlotResult result = BuildPropertyPlot(choices);
  ASSERT_TRUE(result.Done);
  const MPRRec& plot = *PlotOf(result.PlotNo);
  EXPECT_EQ(plot.Title, "Psychrometric Plot");
  const PlotRec& saturation = plot.Curves.front();
  EXPECT_EQ(saturation.Source, -59);
  // The pressure typed as text comes back as the number the saturation line was made for.
  EXPECT_EQ(saturation.IsolineValue, 90);
  // Temperature lies on the y axis and spans exactly the saturation line.
  const auto [low, high] = std::minmax_element(saturation.Y.Values.begin(), saturation.Y.Values.end());
  // The limits are compared exactly: this axis takes them straight from the data and does not
  // widen them to round values.
  EXPECT_EQ(saturation.Y.Min, *low);
  EXPECT_EQ(saturation.Y.Max, *high);
  // HasText compares whole strings, so the trailing spaces are part of what is expected.
  EXPECT_TRUE(HasText(plot, "Pressure = 90.0 [kPa]       "));
}

}  // namespace
}  // namespace zor
