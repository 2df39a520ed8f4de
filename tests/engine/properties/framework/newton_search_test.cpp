#include "engine/properties/framework/newton_search.h"

#include <gtest/gtest.h>

#include "engine/core/substances.h"
#include "engine/properties/realfluids/real_fluids.h"
#include "tests/engine/properties/property_calls.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using NewtonSearch = EngineTest;

const RealFluidModel& Model(Substance substance) { return *FindRealFluidModel(static_cast<int>(substance)); }

// Water has the non-analytic terms and ethane takes its slopes by differences.
constexpr Substance kFluids[] = {Substance::R134a, Substance::SteamIAPWS, Substance::Ethane,
                                 Substance::CarbonDioxide};

// A liquid, a vapour and a dense supercritical state, in Tc and critical densities.
constexpr TemperatureDensity kReducedStates[] = {{0.7L, 2.5L}, {0.9L, 0.05L}, {1.3L, 1.4L}};

// Each of those states of each fluid, with its temperature and density.
template <class Check>
void ForEachState(const Check& check) {
  for (const Substance substance : kFluids) {
    const RealFluidModel& model = Model(substance);
    for (const TemperatureDensity reduced : kReducedStates)
      check(model, reduced, reduced.T * model.Constants().Tc, reduced.Density / model.Constants().Vc);
  }
}

TEST_F(NewtonSearch, SlopesAreThoseOfTheEquationAndItsDifferences) {
  ForEachState([&](const RealFluidModel& model, TemperatureDensity reduced, Real t, Real density) {
    const RealFluidConstants& fluid = model.Constants();
    const StateSlopes at = model.Slopes(t, density);
    const CaloricValues caloric = model.Caloric(t, density);
    // The values exactly, since the flashes that use them must find the states that the others find.
    EXPECT_EQ(at.P, model.Pressure(t, density)) << fluid.Name;
    EXPECT_EQ(model.PressureWithSlope(t, density).P, at.P) << fluid.Name;
    EXPECT_EQ(at.u, caloric.u) << fluid.Name;
    EXPECT_EQ(at.s, caloric.s) << fluid.Name;

    const Real dt = 1e-6L * t;
    const Real dd = 1e-6L * density;
    const auto by_t = [&](auto value) {
      return (value(t + dt, density) - value(t - dt, density)) / (2 * dt);
    };
    const auto by_density = [&](auto value) {
      return (value(t, density + dd) - value(t, density - dd)) / (2 * dd);
    };
    const auto p = [&](Real at_t, Real at_density) { return model.Pressure(at_t, at_density); };
    const auto u = [&](Real at_t, Real at_density) { return model.Caloric(at_t, at_density).u; };
    const auto s = [&](Real at_t, Real at_density) { return model.Caloric(at_t, at_density).s; };
    const auto near = [](Real slope, Real difference) {
      return std::abs(slope - difference) <= 1e-5L * std::abs(difference) + 1e-9L;
    };
    EXPECT_TRUE(near(at.PByT, by_t(p))) << fluid.Name << " dP/dT at " << reduced.T;
    EXPECT_TRUE(near(at.PByDensity, by_density(p))) << fluid.Name << " dP/drho at " << reduced.T;
    EXPECT_TRUE(near(model.PressureWithSlope(t, density).ByDensity, by_density(p))) << fluid.Name;
    EXPECT_TRUE(near(at.UByT, by_t(u))) << fluid.Name << " du/dT at " << reduced.T;
    EXPECT_TRUE(near(at.UByDensity, by_density(u))) << fluid.Name << " du/drho at " << reduced.T;
    EXPECT_TRUE(near(at.SByT, by_t(s))) << fluid.Name << " ds/dT at " << reduced.T;
    EXPECT_TRUE(near(at.SByDensity, by_density(s))) << fluid.Name << " ds/drho at " << reduced.T;
  });
}

// The last step of a search in density carries u and s rather than work them out again, along steps of up
// to 1e-5, where they stay within a few parts in 1e15 of Caloric's.
TEST_F(NewtonSearch, UAndSCarriedAlongALastStepAreThoseOfTheDensityItReaches) {
  ForEachState([&](const RealFluidModel& model, TemperatureDensity reduced, Real t, Real from) {
    const RealFluidConstants& fluid = model.Constants();
    const PressureSlope plain = model.PressureWithSlope(t, from);
    const PressureSlope with_caloric = model.PressureWithCaloricSlope(t, from);
    EXPECT_EQ(with_caloric.P, plain.P) << fluid.Name;
    EXPECT_EQ(with_caloric.ByDensity, plain.ByDensity) << fluid.Name;
    // To second order: a last step may be as large as 1e-5, where the first order alone misses by 1e-10.
    for (const Real step : {0.0L, 1e-8L, -1e-8L, 1e-5L, -1e-5L}) {
      const Real density = from * (1 + step);
      const CaloricValues carried = model.CaloricAfterStep(t, from, density);
      const CaloricValues exact = model.Caloric(t, density);
      EXPECT_NEAR(carried.u, exact.u, 1e-13L * std::abs(exact.u) + 1e-12L)
          << fluid.Name << " at " << reduced.T;
      EXPECT_NEAR(carried.s, exact.s, 1e-13L * std::abs(exact.s) + 1e-14L)
          << fluid.Name << " at " << reduced.T;
    }
  });
}

TEST_F(NewtonSearch, FindsTheStateOfEveryPairFromAStartNearby) {
  const struct {
    PropertyKind First;
    PropertyKind Second;
  } kPairs[] = {{kP, kH}, {kP, kS}, {kP, kU}, {kH, kS}, {kU, kS}, {kT, kS}, {kT, kP}, {kV, kU}, {kV, kP}};
  ForEachState([&](const RealFluidModel& model, TemperatureDensity reduced, Real t, Real density) {
    const RealFluidConstants& fluid = model.Constants();
    const FluidState state = SinglePhaseState(model, t, 1 / density);
    for (const auto pair : kPairs) {
      const TemperatureDensity start{t * 1.03L, density * 0.98L};
      const auto found = NewtonState(model, {pair.First, state[pair.First]},
                                     {pair.Second, state[pair.Second]}, start, NewtonBounds{});
      const std::string where =
          std::string(fluid.Name) + " at " + std::to_string(static_cast<double>(reduced.T)) + " from kinds " +
          std::to_string(static_cast<int>(pair.First)) + "," + std::to_string(static_cast<int>(pair.Second));
      ASSERT_TRUE(found) << where;
      EXPECT_NEAR(found->T / t, 1, 1e-12L) << where;
      EXPECT_NEAR(found->Density / density, 1, 1e-11L) << where;
    }
  });
}

// The bounded searches rest on the branch they walk along; Newton's method must not leave it.
TEST_F(NewtonSearch, StopsRatherThanCrossTheDome) {
  const RealFluidModel& model = Model(Substance::R134a);
  const RealFluidConstants& fluid = model.Constants();
  const Real t = 0.8L * fluid.Tc;
  const Real saturated = model.SatPressureAncillary(t, 1);
  const Real thin = 0.05L / fluid.Vc;
  // No vapour has twice the saturation pressure: the steps come to the spinodal, or to the vapour's bound.
  EXPECT_FALSE(NewtonDensity(model, t, 2 * saturated, thin, {.DensityHigh = 1 / fluid.Vc}));
  const std::optional<Real> vapor =
      NewtonDensity(model, t, saturated / 2, thin, {.DensityHigh = 1 / fluid.Vc});
  ASSERT_TRUE(vapor);
  EXPECT_NEAR(model.Pressure(t, *vapor) / (saturated / 2), 1, 1e-13L);

  // Held to the rising branch, a search in T along an isochore gives up where the value would need a fall.
  const FluidState state = SinglePhaseState(model, t, fluid.Vc / 2.5L);
  EXPECT_FALSE(NewtonState(model, AtV(state.v), {kU, state.u}, {t, 1 / state.v}, {.Slope = -1}));
  EXPECT_TRUE(NewtonState(model, AtV(state.v), {kU, state.u}, {1.05L * t, 1 / state.v}, {.Slope = 1}));
}

// A liquid's u and s hardly fix its volume, and steps on them creep. The steps toward the pressure on the
// isentrope reach it from the flash's own start, the saturated liquid at 0.7 Tc, however far: cold liquids
// next to the dome and compressed ones, of fluids with non-analytic terms, slopes by differences and a low
// vapour pressure. A root beyond Tc, out of reach below it, is given up.
TEST_F(NewtonSearch, StepsTowardThePressureOnTheIsentropeReachALiquidByItsUAndS) {
  for (const Substance substance : {Substance::R134a, Substance::SteamIAPWS, Substance::Ethane,
                                    Substance::CarbonDioxide, Substance::NDecane}) {
    const RealFluidModel& model = Model(substance);
    const RealFluidConstants& fluid = model.Constants();
    const Real start_t = std::max(0.7L * fluid.Tc, fluid.TLower);
    const TemperatureDensity start{start_t, model.SatDensityEstimate(start_t, false)};
    const NewtonBounds bounds{.TLow = fluid.TLower,
                              .THigh = fluid.Tc,
                              .DensityLow = 1 / fluid.Vc,
                              .Shrink = 0.9L,
                              .Grow = 1.1L,
                              .ToIsentropicPressure = true,
                              .GiveUpBeyondBound = true};
    for (const Real reduced_t : {0.5L, 0.8L, 0.95L}) {
      const Real t = std::max(reduced_t * fluid.Tc, 1.02L * fluid.TLower);
      for (const Real compressed : {1.0001L, 1.02L}) {
        const Real density = compressed * model.SatLiquidDensityAncillary(t);
        const FluidState state = SinglePhaseState(model, t, 1 / density);
        const auto found = NewtonState(model, {kU, state.u}, AtS(state.s), start, bounds);
        const std::string where = std::string(fluid.Name) + " at " + std::to_string(static_cast<double>(t)) +
                                  " K, " + std::to_string(static_cast<double>(compressed));
        ASSERT_TRUE(found) << where;
        EXPECT_NEAR(found->T / t, 1, 1e-12L) << where;
        EXPECT_NEAR(found->Density / density, 1, 1e-10L) << where;
      }
    }
    const FluidState dense = SinglePhaseState(model, 1.2L * fluid.Tc, fluid.Vc / 2.5L);
    EXPECT_FALSE(NewtonState(model, {kU, dense.u}, AtS(dense.s), start, bounds)) << fluid.Name;
  }
}

// Along a line of quality, from the start that the bounded search takes, to a mixture that has the value:
// every kind, refined ends, and a pseudo-pure fluid's two pressures.
TEST_F(NewtonSearch, FindsTheMixtureOnALineOfQuality) {
  constexpr Substance kOnLine[] = {Substance::R134a, Substance::CarbonDioxide, Substance::Ethane,
                                   Substance::AirHa};
  for (const Substance substance : kOnLine) {
    const RealFluidModel& model = Model(substance);
    const RealFluidConstants& fluid = model.Constants();
    const Real start = std::max(0.7L * fluid.Tc, fluid.TLower);
    for (const Real reduced_t : {0.75L, 0.9L}) {
      for (const Real x : {0.0L, 0.4L, 1.0L}) {
        const Real t = reduced_t * fluid.Tc;
        const FluidState state = SaturationAt(model, t).IsothermalMixture(x);
        for (const PropertyKind kind : {kH, kU, kS, kV}) {
          const RootSearch search{.Start = start,
                                  .Direction = Slope::AsAtStart,
                                  .Tolerance = 1e-7L,
                                  .Low = fluid.TLower,
                                  .High = fluid.Tc};
          const auto found = NewtonOnQualityLine(model, x, {kind, state[kind]}, search);
          const std::string where = std::string(fluid.Name) + " at " +
                                    std::to_string(static_cast<double>(t)) +
                                    " K, x = " + std::to_string(static_cast<double>(x)) + ", kind " +
                                    std::to_string(static_cast<int>(kind));
          ASSERT_TRUE(found) << where;
          // The energy of a saturated vapour has a maximum, and the lower of its twins is on the start's
          // side.
          const FluidState reached = SaturationAt(model, found->T).IsothermalMixture(x);
          EXPECT_NEAR(reached[kind] / state[kind], 1, 1e-9L) << where;
        }
      }
    }
  }
}

// The scan asks the ancillary's densities whether a point of the line is above or below the value, and
// works the saturated states out only where they cannot tell: their answer must be the states' own, for
// ancillaries that need large corrections too (methanol's, n-pentane's) and a pseudo-pure fluid.
TEST_F(NewtonSearch, TheSignOnALineOfQualityThatIsSureIsTheSaturatedStatesOwn) {
  constexpr Substance kOnLine[] = {Substance::CarbonDioxide, Substance::R134a, Substance::Methanol,
                                   Substance::NPentane, Substance::AirHa};
  constexpr int kPoints = 40;
  for (const Substance substance : kOnLine) {
    const RealFluidModel& model = Model(substance);
    const RealFluidConstants& fluid = model.Constants();
    int sure = 0;
    int asked = 0;
    for (const Real x : {0.0L, 0.3L, 0.97L, 1.0L}) {
      for (const Real reduced_t : {0.6L, 0.97L}) {
        const FluidState given =
            SaturationAt(model, std::max(reduced_t * fluid.Tc, fluid.TLower)).IsothermalMixture(x);
        for (const PropertyKind kind : {kH, kU, kS, kV}) {
          for (int i = 0; i <= kPoints; ++i) {
            const Real t = fluid.TLower + (fluid.Tc - fluid.TLower) * i / kPoints;
            const int sign = SureSignOnQualityLine(model, x, {kind, given[kind]}, t);
            ++asked;
            if (sign == 0) continue;
            ++sure;
            const Real miss = SaturationAt(model, t).IsothermalMixture(x)[kind] - given[kind];
            EXPECT_EQ(sign, miss > 0 ? 1 : -1)
                << fluid.Name << " at " << static_cast<double>(t) << " K, x " << static_cast<double>(x)
                << ", kind " << static_cast<int>(kind);
          }
        }
      }
    }
    // Much of the line is far enough from the value to be told, even with methanol's loose ancillaries.
    EXPECT_GT(sure, asked / 8) << fluid.Name;
  }
}

}  // namespace
}  // namespace zor
