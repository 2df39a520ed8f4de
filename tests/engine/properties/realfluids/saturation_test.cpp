#include <cfenv>
#include <cmath>
#include <limits>

#include "engine/core/warnings.h"
#include "engine/properties/realfluids/ancillary.h"
#include "tests/engine/properties/realfluids/fluid_tests.h"

namespace zor {
namespace {

using SaturationTest = EngineTest;
using testing::HasSubstr;

// The ancillaries were fitted apart from the equation of state, so a slip in either shows as two phases that
// are not in equilibrium.
TEST_F(SaturationTest, AncillariesAreNearlyInEquilibrium) {
  for (const RealFluidModel* model : AllRealFluidModels()) {
    const RealFluidConstants& fluid = model->Constants();
    if (fluid.PseudoPure) continue;
    for (const Real reduced_t : {0.72L, 0.8L}) {
      SCOPED_TRACE(fmt::format("{} at Tr {}", fluid.Name, reduced_t));
      const Real t = reduced_t * fluid.Tc;
      const Real p = model->BubblePressureAncillary(t);
      const auto gibbs_energy = [&](Real ancillary_density) {
        const Real density = DensityNear(ancillary_density, *model, t, p);
        EXPECT_THAT(ancillary_density, IsWithin(0.03L, density));
        const CaloricValues caloric = model->Caloric(t, density);
        return (caloric.u + p / density - t * caloric.s) / (fluid.SpecificGasConstant() * t);
      };
      EXPECT_NEAR(gibbs_energy(model->SatLiquidDensityAncillary(t)),
                  gibbs_energy(model->SatVaporDensityAncillary(t)), 0.02);
    }
  }
}

// A model remembers the estimates of its last few temperatures, each side apart: the same to the last bit
// whichever side is asked first and however many temperatures came between.
TEST_F(SaturationTest, RememberedDensityEstimatesAreThoseOfTheirTemperatureAndSide) {
  constexpr int kTemperatures = 12;  // more than a model remembers
  for (const RealFluidModel* model : AllRealFluidModels()) {
    const RealFluidConstants& fluid = model->Constants();
    SCOPED_TRACE(fluid.Name);
    const auto t_at = [&](int i) {
      return fluid.TLower + (fluid.Tc - fluid.TLower) * i / (kTemperatures - 1);
    };
    std::vector<std::pair<Real, Real>> first;
    for (int i = 0; i < kTemperatures; ++i) {
      const Real liquid = model->SatDensityEstimate(t_at(i), false);
      first.emplace_back(liquid, model->SatDensityEstimate(t_at(i), true));
    }
    for (int i = kTemperatures; i-- > 0;) {
      const Real vapor = model->SatDensityEstimate(t_at(i), true);
      EXPECT_EQ(model->SatDensityEstimate(t_at(i), false), first[i].first) << i;
      EXPECT_EQ(vapor, first[i].second) << i;
    }
  }
}

TEST_F(SaturationTest, RefinedDensitiesGiveTheVaporPressureEverywhere) {
  const RealFluidModel& r22 = ModelNamed("R22");
  for (Real t = 230; t < 330; t += 0.1L) {
    const Real p = r22.BubblePressureAncillary(t);
    ASSERT_THAT(r22.Pressure(t, r22.SatLiquidDensityAncillary(t)), IsWithin(1e-10L, p)) << t;
    ASSERT_THAT(r22.Pressure(t, r22.SatVaporDensityAncillary(t)), IsWithin(1e-10L, p)) << t;
  }
}

// Close to Tc the isotherm's loop is small and flat, and a search from an ancillary's guess can stall, or
// reach a root on the loop's unstable part. Whatever the fits do there, the liquid stays the denser phase and
// each density changes one way only, on to the critical point, where the two are one. Each fluid starts a
// little below a temperature where it once went wrong; Siloxane_1's vapour fit is not refined, and crosses
// the critical density first.
TEST_F(SaturationTest, DensitiesStayOrderedAndMonotonicUpToTheCriticalPoint) {
  constexpr int kSteps = 2000;
  constexpr Real kRounding = 1e-12L;
  const std::pair<const char*, Real> cases[] = {
      {"Deuterium", 37}, {"CarbonMonoxide", 132}, {"Siloxane_1", 517}, {"n-Butane", 423},
      {"R23", 298},      {"Methanol", 507},
  };
  // Each fluid stops at its first fault, and the next is tried.
  const auto scan = [&](const char* name, Real from) {
    const RealFluidModel& model = ModelNamed(name);
    const Real tc = model.Constants().Tc, critical_density = 1 / model.Constants().Vc;
    Real liquid_before = std::numeric_limits<Real>::infinity(), vapor_before = 0;
    for (int i = 0; i <= kSteps; ++i) {
      const Real t = std::lerp(from, tc, static_cast<Real>(i) / kSteps);
      SCOPED_TRACE(fmt::format("{} at {} K", name, static_cast<double>(t)));
      const Real liquid = model.SatLiquidDensityAncillary(t), vapor = model.SatVaporDensityAncillary(t);
      ASSERT_GE(liquid, critical_density);
      ASSERT_LE(vapor, critical_density);
      ASSERT_LE(liquid, liquid_before * (1 + kRounding));
      ASSERT_GE(vapor, vapor_before * (1 - kRounding));
      liquid_before = liquid;
      vapor_before = vapor;
    }
    EXPECT_EQ(liquid_before, critical_density) << name;
    EXPECT_EQ(vapor_before, critical_density) << name;
  };
  for (const auto& [name, from] : cases) scan(name, from);
  // Where the loop holds the vapour pressure, the liquid is the root on its stable branch.
  const RealFluidModel& deuterium = ModelNamed("Deuterium");
  for (const Real t : {37.6L, 38.3L}) {
    EXPECT_THAT(deuterium.Pressure(t, deuterium.SatLiquidDensityAncillary(t)),
                IsWithin(1e-10L, deuterium.BubblePressureAncillary(t)))
        << t;
  }
}

// Van der Waals' isotherm in reduced units, p = 8 T rho / (3 - rho) - 3 rho^2, just below Tc: its loop spans
// 0.96-1.04 and holds the pressures of the roots below. A guess on the critical density, on the loop's
// unstable part, sends the refinement to its walk from the far end; the walk finds the stable root, and
// strides where the isotherm rises rather than stepping a 400th of the critical density at a time.
TEST_F(SaturationTest, TheWalkToTheStableRootIsShort) {
  constexpr Real kT = 0.999L;
  constexpr int kMostEvaluations = 100;  // a step at a time, the liquid's walk takes about 380
  const auto isotherm = [&](Real density) {
    return 8 * kT * density / (3 - density) - 3 * density * density;
  };
  int evaluations = 0;
  const auto pressure_at = [&](Real density) {
    ++evaluations;
    return isotherm(density);
  };
  const auto slope_at = [&](Real density) {
    ++evaluations;
    return 24 * kT / ((3 - density) * (3 - density)) - 6 * density;
  };
  for (const auto& [side, root] :
       {std::pair{SaturationSide::Vapor, 0.94L}, std::pair{SaturationSide::Liquid, 1.06L}}) {
    evaluations = 0;
    EXPECT_THAT(RefineSatDensity(pressure_at, slope_at, isotherm(root), 1, 1, side), IsWithin(1e-12L, root));
    EXPECT_LT(evaluations, kMostEvaluations) << static_cast<double>(root);
  }
}

TEST_F(SaturationTest, TemperatureInvertsPressure) {
  for (const RealFluidModel* model : AllRealFluidModels()) {
    const RealFluidConstants& fluid = model->Constants();
    SCOPED_TRACE(fluid.Name);
    const Real lowest = std::max(fluid.TLower, 0.4L * fluid.Tc);
    for (const Real share : {0.0L, 0.2L, 0.5L, 0.8L, 0.98L}) {
      const Real t = std::lerp(lowest, fluid.Tc, share);
      const Real p = model->SatPressureAncillary(t, 0.3L);
      EXPECT_THAT(model->SatTemperatureAncillary(p, 0.3L).value_or(0), IsWithin(1e-12L, t));
    }
    EXPECT_THAT(model->SatTemperatureAncillary(fluid.Pc, 1).value_or(0), IsWithin(0.003L, fluid.Tc));
    EXPECT_EQ(model->SatTemperatureAncillary(1.2L * fluid.Pc, 0), std::nullopt);
    EXPECT_EQ(model->SatTemperatureAncillary(0, 0), std::nullopt);
  }
}

// Searches go there, and the evaluator turns a raised flag into an error.
TEST_F(SaturationTest, IsSafeAtTheCriticalPointAndFarBelowTheRange) {
  for (const RealFluidModel* model : AllRealFluidModels()) {
    const RealFluidConstants& fluid = model->Constants();
    for (const Real reduced_t : {0.01L, 0.1L, 0.25L, 1 - 1e-18L, 1 - 1e-9L, 1.0L, 1.1L}) {
      SCOPED_TRACE(fmt::format("{} at Tr {}", fluid.Name, reduced_t));
      const Real t = reduced_t * fluid.Tc;
      std::feclearexcept(FE_ALL_EXCEPT);
      EXPECT_GT(model->BubblePressureAncillary(t), 0);
      EXPECT_GT(model->SatLiquidDensityAncillary(t), 0);
      EXPECT_GT(model->SatVaporDensityAncillary(t), 0);
      EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
    }
  }
}

TEST_F(SaturationTest, FitsWithAPoleStopAtTheCriticalPoint) {
  EXPECT_EQ(ModelNamed("n-Decane").BubblePressureAncillary(617.69L), 2103);
  EXPECT_EQ(ModelNamed("Acetone").BubblePressureAncillary(508.099L), 4700);
  EXPECT_THAT(ModelNamed("Ethylene").SatLiquidDensityAncillary(282.3452L), IsWithin(1e-15L, 214.164236L));
}

// Lemmon, Jacobsen, Penoncello and Friend (2000): air boils between 78.90 and 81.72 K.
TEST_F(SaturationTest, AirHasABubbleLineAndADewLine) {
  const RealFluidModel& air = ModelNamed("Air_ha");
  EXPECT_NEAR(air.SatTemperatureAncillary(101.325L, 0).value(), 78.90, 0.01);
  EXPECT_NEAR(air.SatTemperatureAncillary(101.325L, 1).value(), 81.72, 0.01);
  EXPECT_THAT(air.Pressure(100, air.SatVaporDensityAncillary(100)),
              IsWithin(1e-10L, air.DewPressureAncillary(100)));
}

// Brock and Bird, AIChE J. 1 (1955) 174. Their rule is rough for quantum fluids and those with hydrogen
// bonds.
TEST_F(SaturationTest, SurfaceTensionFollowsCorrespondingStates) {
  for (const RealFluidModel* model : AllRealFluidModels()) {
    const RealFluidConstants& fluid = model->Constants();
    if (!model->HasSurfaceTension()) continue;
    const Real t = 0.7L * fluid.Tc;
    const Real acentric_factor = -1 - std::log10(model->BubblePressureAncillary(t) / fluid.Pc);
    const Real estimate = 1e-3L * std::cbrt(fluid.Tc * fluid.Pc * fluid.Pc / 1e4L) *
                          (0.485L + 0.65L * acentric_factor) * std::pow(0.3L, 11.0L / 9);
    EXPECT_THAT(model->SurfaceTension(t, 0), IsWithin(0.5L, estimate)) << fluid.Name;
  }
}

TEST_F(SaturationTest, SurfaceTensionWarnsOutsideItsRangeAndVanishesAtTheCriticalPoint) {
  const RealFluidModel& water = ModelNamed("Steam_IAPWS");
  const RealFluidModel& ammonia = ModelNamed("Ammonia");
  EXPECT_NEAR(water.SurfaceTension(300, 0), 0.0717, 0.0001);
  EXPECT_NEAR(ModelNamed("Oxygen").SurfaceTension(90, 0), 0.0132, 0.0001);
  EXPECT_EQ(ammonia.SurfaceTension(405.5L, 0), 0);
  EXPECT_TRUE(g_warnings.Lines.empty());

  EXPECT_GT(ammonia.SurfaceTension(190, 77), 0.04);
  EXPECT_THAT(g_warnings.Lines.back().Text,
              HasSubstr("range is 195 K < T < 406 K. The temperature provided to this function is 190 K."));
  EXPECT_EQ(g_error.ErrorHelpContext, 77);
  EXPECT_EQ(water.SurfaceTension(650, 0), 0);
  EXPECT_THAT(g_warnings.Lines.back().Text,
              HasSubstr("out of range for the surface tension of Steam_IAPWS."));
  EXPECT_FALSE(Failed());
  EXPECT_FALSE(ModelNamed("Deuterium").HasSurfaceTension());
}

}  // namespace
}  // namespace zor
