#include "engine/properties/framework/saturated_line.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/substances.h"
#include "engine/properties/framework/newton_search.h"
#include "engine/properties/realfluids/real_fluids.h"
#include "tests/engine/properties/property_calls.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using SaturatedLine = EngineTest;

const RealFluidModel& Model(Substance substance) { return *FindRealFluidModel(static_cast<int>(substance)); }

constexpr Real kFirstStep = 0.01L;

Real StartOf(const RealFluidConstants& fluid) { return std::max(0.7L * fluid.Tc, fluid.TLower); }

std::string Where(const RealFluidConstants& fluid, Real t, Real x, PropertyKind kind) {
  return std::string(fluid.Name) + " at " + std::to_string(static_cast<double>(t)) +
         " K, x = " + std::to_string(static_cast<double>(x)) + ", kind " +
         std::to_string(static_cast<int>(kind));
}

// The fitted root is a root of the saturated states' own line to within rounding, with their slope, on both
// sides of the start and for every kind: steam's densities are the ancillary's, the others' are refined, and
// ethane's equation takes its slopes by differences. Where Newton's method along the line finds a root too,
// it is the same one.
TEST_F(SaturatedLine, TheFittedRootIsTheSaturatedStatesOwn) {
  constexpr Substance kFluids[] = {Substance::R134a, Substance::SteamIAPWS, Substance::CarbonDioxide,
                                   Substance::Ethane};
  for (const Substance substance : kFluids) {
    const RealFluidModel& model = Model(substance);
    const RealFluidConstants& fluid = model.Constants();
    const Real start = StartOf(fluid);
    int found = 0;
    int asked = 0;
    for (const Real reduced_t : {0.64L, 0.72L, 0.8L, 0.9L, 0.97L}) {
      const Real t = reduced_t * fluid.Tc;
      if (t <= fluid.TLower) continue;
      for (const Real x : {0.0L, 0.3L, 0.7L, 1.0L}) {
        const FluidState state = SaturationAt(model, t).IsothermalMixture(x);
        for (const PropertyKind kind : {kH, kU, kS, kV}) {
          const std::string where = Where(fluid, t, x, kind);
          const auto fitted = FittedRootOnQualityLine(model, x, {kind, state[kind]}, start, kFirstStep);
          ++asked;
          // The enthalpy of a saturated liquid rises everywhere: nothing turns on the way.
          if (x == 0 && kind == kH) {
            ASSERT_TRUE(fitted) << where;
          }
          if (!fitted) continue;
          ++found;
          // A line that turns has twins, and the walk meets the one on the start's side.
          const Saturation ends = SaturationAt(model, fitted->T);
          const Real width = std::abs(ends.Vapor[kind] - ends.Liquid[kind]);
          EXPECT_NEAR(ends.IsothermalMixture(x)[kind], state[kind], 1e-9L * width) << where;
          const Real dt = 1e-5L * fitted->T;
          const Real slope = (SaturationAt(model, fitted->T + dt).IsothermalMixture(x)[kind] -
                              SaturationAt(model, fitted->T - dt).IsothermalMixture(x)[kind]) /
                             (2 * dt);
          EXPECT_NEAR(fitted->Slope / slope, 1, 1e-5L) << where;

          const RootSearch search{.Start = start,
                                  .Direction = Slope::AsAtStart,
                                  .Tolerance = 1e-7L,
                                  .Low = fluid.TLower,
                                  .High = fluid.Tc};
          if (const auto newton = NewtonOnQualityLine(model, x, {kind, state[kind]}, search)) {
            EXPECT_NEAR(newton->T / fitted->T, 1, 1e-9L) << where;
          }
        }
      }
    }
    // Most lines of quality rise or fall all the way from the start.
    EXPECT_GT(found, asked * 3 / 4) << fluid.Name;
  }
}

// The enthalpy of a nearly dry vapour rises from the triple point to a maximum and falls again towards Tc:
// a walk from the start that meets the maximum first never reaches a root beyond it.
TEST_F(SaturatedLine, NoRootBeyondATurnOfTheLine) {
  const RealFluidModel& model = Model(Substance::CarbonDioxide);
  const RealFluidConstants& fluid = model.Constants();
  const Real start = StartOf(fluid);
  constexpr Real kDry = 0.95L;
  for (const Real reduced_t : {0.985L, 0.995L}) {
    const FluidState state = SaturationAt(model, reduced_t * fluid.Tc).IsothermalMixture(kDry);
    EXPECT_FALSE(FittedRootOnQualityLine(model, kDry, AtH(state.h), start, kFirstStep)) << reduced_t;
  }
  // The same states on the rising branch, short of the maximum, are found.
  const FluidState rising = SaturationAt(model, 0.8L * fluid.Tc).IsothermalMixture(kDry);
  EXPECT_TRUE(FittedRootOnQualityLine(model, kDry, AtH(rising.h), start, kFirstStep));
}

// Carbon dioxide's walk starts at the triple point. A nearly dry vapour close to Tc, beyond the maximum of
// h, has less enthalpy than the start: the walk heads down and meets nothing, and the scan from the triple
// point up finds the state. The fit's root is the scan's own.
TEST_F(SaturatedLine, TheRootOfTheScanWhereTheWalkCannotStart) {
  const RealFluidModel& model = Model(Substance::CarbonDioxide);
  const RealFluidConstants& fluid = model.Constants();
  const RootSearch walk{.Start = fluid.TLower,
                        .Direction = Slope::AsAtStart,
                        .Tolerance = 1e-7L,
                        .Low = fluid.TLower,
                        .High = fluid.Tc};
  constexpr Real kDry = 0.95L;
  for (const Real reduced_t : {0.96L, 0.99L}) {
    const Real t = reduced_t * fluid.Tc;
    const FluidState state = SaturationAt(model, t).IsothermalMixture(kDry);
    const auto fitted = FittedRootOfScan(model, kDry, AtH(state.h), walk, fluid.TLower, fluid.Tc);
    ASSERT_TRUE(fitted) << reduced_t;
    const auto miss = [&](Real at) { return SaturationAt(model, at).IsothermalMixture(kDry).h - state.h; };
    const Root scanned = ScanForRoot(miss, fluid.TLower, fluid.Tc, 1e-7L);
    ASSERT_TRUE(scanned.Found) << reduced_t;
    EXPECT_NEAR(fitted->T / scanned.X, 1, 1e-11L) << reduced_t;
    EXPECT_NEAR(fitted->T / t, 1, 1e-11L) << reduced_t;
  }
  // A state on the rising branch is the walk's.
  const FluidState rising = SaturationAt(model, 0.8L * fluid.Tc).IsothermalMixture(kDry);
  EXPECT_FALSE(FittedRootOfScan(model, kDry, AtH(rising.h), walk, fluid.TLower, fluid.Tc));
}

// R134a's saturated vapour has nearly the same entropy from 250 K to 330 K, and the line of a wet vapour's
// entropy turns there. A state short of the turn is the walk's, even where the turn lies in the same piece
// of the fit: the line rises or falls all the way from the start to the root that the fit gives.
TEST_F(SaturatedLine, ARootShortOfATurnIsTheWalksOwn) {
  const RealFluidModel& model = Model(Substance::R134a);
  const RealFluidConstants& fluid = model.Constants();
  const Real start = StartOf(fluid);
  constexpr int kSamples = 400;
  const auto entropy = [&](Real t, Real x) { return SaturationAt(model, t).IsothermalMixture(x).s; };
  int short_of_turns = 0;
  for (const Real x : {0.9L, 0.93L}) {
    // The turn, from the states themselves.
    Real turn = start;
    const bool rising = entropy(start * (1 + kFirstStep), x) > entropy(start, x);
    for (int i = 1; i <= kSamples; ++i) {
      const Real t = start + (0.99L * fluid.Tc - start) * i / kSamples;
      if ((entropy(t, x) > entropy(turn, x)) != rising) break;
      turn = t;
    }
    ASSERT_LT(turn, 0.95L * fluid.Tc) << x;
    for (const Real before : {10.0L, 3.0L, 1.0L}) {
      const Real t = turn - before;
      const auto fitted = FittedRootOnQualityLine(model, x, AtS(entropy(t, x)), start, kFirstStep);
      if (!fitted) continue;
      ++short_of_turns;
      EXPECT_NEAR(fitted->T / t, 1, 1e-10L) << x << " " << before;
    }
    // Beyond the turn the walk meets the twin on the start's side first, or nothing.
    const Real beyond = turn + 5;
    const auto twin = FittedRootOnQualityLine(model, x, AtS(entropy(beyond, x)), start, kFirstStep);
    if (twin) {
      EXPECT_LT(twin->T, turn) << x;
    }
  }
  EXPECT_GE(short_of_turns, 4);
}

// The fit spans TLower to a ten-thousandth of Tc below it, in pieces found by halves: its ends are in it,
// and beyond them, or at no temperature at all, it is sure of nothing.
TEST_F(SaturatedLine, TheFitEndsWhereItsPiecesDo) {
  const RealFluidModel& model = Model(Substance::R134a);
  const RealFluidConstants& fluid = model.Constants();
  // Above every saturated state's enthalpy.
  const Real given = SaturationAt(model, 0.8L * fluid.Tc).Vapor.h + 1000;
  const auto sign_at = [&](Real t) { return FittedSignOnQualityLine(model, 0.5L, AtH(given), t); };
  for (int i = 0; i <= 100; ++i) {
    const Real t = fluid.TLower + (fluid.Tc * (1 - 1e-4L) - fluid.TLower) * i / 100;
    EXPECT_EQ(sign_at(t), -1) << t;
  }
  EXPECT_EQ(sign_at(fluid.TLower * (1 - 1e-12L)), 0);
  EXPECT_EQ(sign_at(fluid.Tc * (1 - 0.5e-4L)), 0);
  EXPECT_EQ(sign_at(std::numeric_limits<Real>::quiet_NaN()), 0);
}

// A pseudo-pure fluid's bubble and dew lines differ, and its line of quality is not fitted.
TEST_F(SaturatedLine, APseudoPureFluidHasNoFit) {
  const RealFluidModel& model = Model(Substance::AirHa);
  const RealFluidConstants& fluid = model.Constants();
  const FluidState state = SaturationAt(model, 0.8L * fluid.Tc).IsothermalMixture(0.5L);
  EXPECT_FALSE(FittedRootOnQualityLine(model, 0.5L, AtH(state.h), StartOf(fluid), kFirstStep));
}

}  // namespace
}  // namespace zor
