/*
 * Checks the plot data of the real fluids against the property functions. Plot sends one request,
 * which PlotData fills in place: a line's code gives points in Xs and Ys, and a code for offered
 * values gives LineValues. The tests then feed points or values back into property calls, compare
 * the two sides of each dome, or check the units and spacing of what is offered.
 */
#include "engine/properties/framework/plot_codes.h"
#include "engine/properties/realfluids/real_fluids.h"
#include "tests/engine/properties/property_calls.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using RealFluidPlots = EngineTest;

// LineCount goes in as 1, with line_value as the only value; requests that need none, such as the
// sides of a dome, leave it at 0.
PlotRequest Plot(Substance substance, int code, Real line_value = 0) {
  PlotRequest request{code, 1, {line_value}};
  AllocateFluid(substance)->PlotData(request);
  return request;
}

TEST_F(RealFluidPlots, EachPointLiesOnItsLine) {
  const struct {
    int Code;
    Real Value;
    size_t Points;
    const char* Constant;  // the function that gives the line's value back
    PropertyKind X;
    PropertyKind Y;
  } kCases[] = {
      {11, 0, 35, "Quality", kS, kT},      {61, 0, 35, "Quality", kS, kH},
      {21, 0, 36, "Quality", kV, kT},      {41, 0, 36, "Quality", kH, kP},
      {13, 1000, 30, "Pressure", kS, kT},  {13, 6000, 30, "Pressure", kS, kT},
      {63, 1000, 30, "Pressure", kS, kH},  {23, 1000, 30, "Pressure", kV, kT},
      {23, 6000, 30, "Pressure", kV, kT},  {73, 1000, 30, "Pressure", kH, kT},
      {33, 40, 76, "Temperature", kV, kP}, {33, 120, 76, "Temperature", kV, kP},
      {43, 40, 46, "Temperature", kH, kP}, {43, 120, 48, "Temperature", kH, kP},
      {14, 0.5L, 17, "Quality", kS, kT},   {44, 0.5L, 31, "Quality", kH, kP},
      {64, 0.5L, 31, "Quality", kS, kH},   {16, 0.05L, 36, "Volume", kS, kT},
      {16, 0.001L, 36, "Volume", kS, kT},  {46, 0.9L, 31, "Entropy", kH, kP},
      {26, 0.9L, 31, "Entropy", kV, kT},   {99, 0.9L, 31, "Entropy", kV, kT},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.Code);
    const PlotRequest line = Plot(Substance::R134a, test.Code, test.Value);
    ASSERT_EQ(line.Xs.size(), test.Points);
    // The last point of a dome's flank is as good as critical, where the quality means nothing.
    for (size_t i = 0; i + 1 < test.Points; ++i) {
      // A round trip: with code 13 and value 1000, the entropy and temperature of a point must
      // give a pressure within about 0.01 of 1000. The 1 added to the value keeps the tolerance
      // above zero for quality 0.
      const Real value = Call(test.Constant, "R134a", {{test.X, line.Xs[i]}, {test.Y, line.Ys[i]}});
      EXPECT_NEAR(value, test.Value, 1e-5 * (test.Value + 1)) << "point " << i;
    }
  }
}

TEST_F(RealFluidPlots, TheHalvesOfEveryDomeMeet) {
  for (const RealFluidModel* model : AllRealFluidModels()) {
    SCOPED_TRACE(model->Constants().Name);
    const Substance fluid = FindSubstance(model->Constants().Name).value();
    for (const PropertyDiagram diagram : {PropertyDiagram::Ts, PropertyDiagram::Tv, PropertyDiagram::Ph}) {
      const PlotRequest liquid = Plot(fluid, PlotCode(diagram, PlotItem::SaturatedLiquid));
      const PlotRequest vapor = Plot(fluid, PlotCode(diagram, PlotItem::SaturatedVapor));
      ASSERT_GE(liquid.Xs.size(), 35U);
      ASSERT_GE(vapor.Xs.size(), 33U);
      // The liquid's side runs from its foot to the top and the vapour's from the top to its foot,
      // so they share one point, exactly.
      EXPECT_EQ(liquid.Xs.back(), vapor.Xs.front());
      EXPECT_LT(liquid.Xs.front(), vapor.Xs.back());
      // Its feet stand level: the two sides end at the same temperature, or pressure.
      EXPECT_NEAR(liquid.Ys.front(), vapor.Ys.back(), 1E-9L);
    }
  }
}

TEST_F(RealFluidPlots, OffersLineValuesInTheUsersUnits) {
  g_settings.Units.PressureUnit = PressureUnits::Bar;
  const PlotRequest critical = Plot(Substance::R134a, kCriticalDataCode);
  EXPECT_NEAR(critical.LineValues[2], 40.59, 1e-9);

  const PlotRequest isobars = Plot(Substance::R134a, 60);
  ASSERT_EQ(isobars.LineCount, 6);
  EXPECT_NEAR(isobars.LineValues[0], 0.9 * 40.59, 1e-9);
  EXPECT_NEAR(isobars.LineValues[5], 0.05, 1e-9);
  EXPECT_NEAR(Call("T_sat", "R134a", {{kP, Plot(Substance::R134a, 10).LineValues[3]}}), -33.88, 0.005);

  // Goes in with four fractions, which Plot cannot send; PlotData overwrites them, and the last,
  // 1, becomes a temperature of -53.15.
  PlotRequest isotherms{40, 0, {0.25L, 0.5L, 0.75L, 1}};
  AllocateFluid(Substance::R134a)->PlotData(isotherms);
  EXPECT_NEAR(isotherms.LineValues[3], -53.15, 1e-6);

  const PlotRequest isochores = Plot(Substance::R134a, 15);
  EXPECT_NEAR(isochores.LineValues[5], Call("Volume", "R134a", {{kT, -53.15L}, {kX, 1}}), 1e-9);

  for (const int code : {25, 35, 45}) {
    const auto s = Plot(Substance::R134a, code).LineValues;
    EXPECT_NEAR(s[0], 0.9, 0.101) << code;
    EXPECT_GT(s[1], s[0]);
    EXPECT_NEAR(s[3] - s[2], s[1] - s[0], 1e-12);
    // std::remainder measures to the nearest multiple, so a value a hair under a multiple of 0.01
    // gives nearly 0 and not nearly 0.01.
    EXPECT_NEAR(std::remainder(s[3], 0.01L), 0, 1e-12);
  }
  EXPECT_EQ(Plot(Substance::R134a, 55, 7).LineValues[0], 7);
}

}  // namespace
}  // namespace zor
