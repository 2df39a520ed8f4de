/*
 * Builds real property plots and checks the axis labels and the state text given for a point on
 * them. PropertyPlotOf turns a fluid and a diagram kind into a finished plot, and the tests then
 * pass that plot with an x, a y and a plain text. A plot is read in the units it was built with,
 * so it has to be built before a test changes the unit settings.
 */
#include "engine/plotsetup/property_readout.h"

#include <gmock/gmock.h>

#include "engine/core/settings.h"
#include "engine/plot/plot_list.h"
#include "engine/plotsetup/property_plot.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using testing::HasSubstr;
using testing::Not;
using PropertyReadout = EngineTest;

// The fluid must be a known name, because the lookup result is dereferenced; its position in the
// sorted list is what the choices take. Mollier is assigned after ChooseFluid, so the caller's
// value is the one that reaches BuildPropertyPlot.
const MPRRec& PropertyPlotOf(std::string_view fluid, DiagramKind kind, bool mollier = false) {
  PropPlotChoices choices;
  const std::vector<Substance> sorted = SortedSubstances();
  choices.ListIndex = static_cast<int>(std::ranges::find(sorted, *FindSubstance(fluid)) - sorted.begin());
  choices.Kind = kind;
  ChooseFluid(choices);
  choices.Mollier = mollier;
  const PropPlotResult result = BuildPropertyPlot(choices);
  EXPECT_TRUE(result.Done);
  return *PlotOf(result.PlotNo);
}

const MPRRec& SteamTsPlot() { return PropertyPlotOf("Steam", DiagramKind::Ts); }

TEST_F(PropertyReadout, ATsPlotReadsTheStateInItsOwnUnits) {
  const MPRRec& plot = SteamTsPlot();
  const ReadoutLabels labels = PropertyAxisLabels(plot);
  EXPECT_EQ(labels.X, "s=");
  EXPECT_EQ(labels.Y, "T=");
  EXPECT_EQ(labels.XUnit, " kJ/kg-K");
  EXPECT_EQ(labels.YUnit, " C");

  // Read in the plot's units whatever the user's are now, and the user's kept.
  g_settings.Units.EnglishUnits = true;
  // At 200 C an entropy of 7 lies in the vapour region, so no quality is expected.
  const std::string superheated = PropertyStateReadout(plot, 7, 200, "");
  EXPECT_THAT(superheated, HasSubstr("   P="));
  EXPECT_THAT(superheated, HasSubstr(" kPa   h="));
  EXPECT_THAT(superheated, HasSubstr("   v="));
  EXPECT_THAT(superheated, Not(HasSubstr("x=")));
  EXPECT_TRUE(g_settings.Units.EnglishUnits);
  EXPECT_FALSE(Failed());

  // An entropy of 4 at 150 C is a liquid and vapour mixture: the pressure is the saturation
  // pressure and the quality appears before the volume. The text passed in stays as the prefix.
  const std::string wet = PropertyStateReadout(plot, 4, 150, "s=4 T=150");
  EXPECT_THAT(wet, testing::StartsWith("s=4 T=150   P=475.7 kPa"));
  EXPECT_THAT(wet, HasSubstr("   x=0.4319   v="));

  // Below absolute zero the first property fails, and nothing is added.
  EXPECT_EQ(PropertyStateReadout(plot, 4, -400, "text"), "text");
  EXPECT_FALSE(Failed());
}

TEST_F(PropertyReadout, APsychrometricChartReadsTheMoistAir) {
  const MPRRec& chart = PropertyPlotOf("AirH2O", DiagramKind::Psychrometric);
  EXPECT_EQ(PropertyAxisLabels(chart).Y, "w=");
  EXPECT_TRUE(PropertyAxisLabels(chart).YUnit.empty());
  // Unlike on the steam plot, a successful readout replaces the text passed in.
  const std::string text = PropertyStateReadout(chart, 25, 0.01, "plain");
  EXPECT_THAT(text, testing::StartsWith("T=25.0 C   w=0.01    rh=0.50"));
  EXPECT_THAT(text, HasSubstr("   WB="));
  EXPECT_THAT(text, HasSubstr("   DP="));
  // Beyond saturation the plain readout stays.
  EXPECT_EQ(PropertyStateReadout(chart, 25, 0.5, "plain"), "plain");
  // The Mollier form has temperature up the side, and its axes keep their plain names.
  const MPRRec& mollier = PropertyPlotOf("AirH2O", DiagramKind::Psychrometric, true);
  EXPECT_TRUE(PropertyAxisLabels(mollier).X.empty());
  EXPECT_THAT(PropertyStateReadout(mollier, 0.01, 25, "plain"), testing::StartsWith("T=25.0 C"));
}

// The fluid is set here, yet the curve's source is a regression, so a fluid alone does not make a
// property plot.
TEST_F(PropertyReadout, OtherPlotsHaveNoPropertyAxes) {
  MPRRec plot{.Curves = {{.Source = kRegressionPrediction}}};
  plot.Settings.PropertyFluid = static_cast<int>(Substance::Steam);
  EXPECT_TRUE(PropertyAxisLabels(plot).X.empty());
  EXPECT_EQ(PropertyStateReadout(plot, 1, 2, "X=1"), "X=1");
}

}  // namespace
}  // namespace zor
