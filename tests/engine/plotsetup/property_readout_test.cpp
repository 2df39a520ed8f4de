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

const MPRRec& SteamTsPlot() {
  PropPlotChoices choices;
  const std::vector<Substance> sorted = SortedSubstances();
  choices.ListIndex = static_cast<int>(std::ranges::find(sorted, Substance::Steam) - sorted.begin());
  choices.Kind = DiagramKind::Ts;
  ChooseFluid(choices);
  const PropPlotResult result = BuildPropertyPlot(choices);
  EXPECT_TRUE(result.Done);
  return *PlotOf(result.PlotNo);
}

TEST_F(PropertyReadout, ATsPlotReadsTheStateInItsOwnUnits) {
  const MPRRec& plot = SteamTsPlot();
  const ReadoutLabels labels = PropertyAxisLabels(plot);
  EXPECT_EQ(labels.X, "s=");
  EXPECT_EQ(labels.Y, "T=");
  EXPECT_EQ(labels.XUnit, " kJ/kg-K");
  EXPECT_EQ(labels.YUnit, " C");

  // Read in the plot's units whatever the user's are now, and the user's kept.
  g_settings.Units.EnglishUnits = true;
  const std::string superheated = PropertyStateReadout(plot, 7, 200, "");
  EXPECT_THAT(superheated, HasSubstr("   P="));
  EXPECT_THAT(superheated, HasSubstr(" kPa   h="));
  EXPECT_THAT(superheated, HasSubstr("   v="));
  EXPECT_THAT(superheated, Not(HasSubstr("x=")));
  EXPECT_TRUE(g_settings.Units.EnglishUnits);
  EXPECT_FALSE(Failed());

  const std::string wet = PropertyStateReadout(plot, 4, 150, "s=4 T=150");
  EXPECT_THAT(wet, testing::StartsWith("s=4 T=150   P=475.7 kPa"));
  EXPECT_THAT(wet, HasSubstr("   x=0.4319   v="));

  // Below absolute zero the first property fails, and nothing is added.
  EXPECT_EQ(PropertyStateReadout(plot, 4, -400, "text"), "text");
  EXPECT_FALSE(Failed());
}

TEST_F(PropertyReadout, OtherPlotsHaveNoPropertyAxes) {
  MPRRec plot{.Curves = {{.Source = kRegressionPrediction}}};
  plot.Settings.PropertyFluid = static_cast<int>(Substance::Steam);
  EXPECT_TRUE(PropertyAxisLabels(plot).X.empty());
  EXPECT_EQ(PropertyStateReadout(plot, 1, 2, "X=1"), "X=1");
}

}  // namespace
}  // namespace zor
