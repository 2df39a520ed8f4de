#include "engine/properties/framework/isobar_starts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/substances.h"
#include "engine/properties/framework/flash.h"
#include "engine/properties/framework/flash_routines.h"
#include "engine/properties/realfluids/fluid_file.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/real_fluids.h"
#include "tests/engine/properties/property_calls.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using IsobarStarts = EngineTest;

const RealFluidModel& Model(Substance substance) { return *FindRealFluidModel(static_cast<int>(substance)); }

// Dense liquids below Tc, the critical region and thin gases far above it, and below Pc vapours beyond the
// dome, at pressures on the ladder's isobars and between them: the start lies close to the state, on
// whichever side of the critical density it is, and the flash from it gives the state back. Ethane's
// equation takes its slopes by differences.
TEST_F(IsobarStarts, TheStartLiesCloseToTheState) {
  constexpr Substance kFluids[] = {Substance::R134a, Substance::SteamIAPWS, Substance::CarbonDioxide,
                                   Substance::Ethane};
  struct Case {
    Real P, T;
    bool Critical;  // next to the critical point the isobars part fast, and Newton takes a step or two more
  };
  for (const Substance substance : kFluids) {
    const RealFluidModel& model = Model(substance);
    const RealFluidConstants& fluid = model.Constants();
    std::vector<Case> cases;
    for (const Real reduced_p : {1.0L, 1.07L, 1.9L, 2.0L, 6.3L}) {
      for (const Real reduced_t : {0.6L, 0.9L, 1.01L, 1.1L, 1.6L}) {
        cases.push_back({reduced_p * fluid.Pc, reduced_t * fluid.Tc,
                         reduced_p < 1.1L && std::abs(reduced_t - 1) < 0.05L});
      }
    }
    for (const Real reduced_p : {0.05L, 0.4L, 0.8L}) {
      const std::optional<Real> t_sat = model.SatTemperatureAncillary(reduced_p * fluid.Pc, 1);
      ASSERT_TRUE(t_sat);
      for (const Real above : {1.25L, 1.5L, 2.0L})
        cases.push_back({reduced_p * fluid.Pc, above * *t_sat, false});
    }
    for (const auto [p, t, critical] : cases) {
      if (p > fluid.PUpper || t < fluid.TLower || t > fluid.TUpper) continue;
      const std::optional<FluidState> state = Flash(model, AtT(t), AtP(p));
      ASSERT_TRUE(state);
      for (const PropertyKind kind : {kH, kU, kS}) {
        const std::string where = std::string(fluid.Name) + " at " + std::to_string(double(t)) + " K, " +
                                  std::to_string(double(p)) + " kPa, kind " +
                                  std::to_string(static_cast<int>(kind));
        const std::optional<TemperatureDensity> start = IsobarLadderStart(model, p, {kind, (*state)[kind]});
        ASSERT_TRUE(start) << where;
        EXPECT_NEAR(start->T / t, 1, critical ? 0.05L : 0.01L) << where;
        EXPECT_NEAR(start->Density * state->v, 1, critical ? 0.2L : 0.05L) << where;
        const std::optional<FluidState> back = Flash(model, AtP(p), {kind, (*state)[kind]});
        ASSERT_TRUE(back) << where;
        EXPECT_NEAR(back->T / t, 1, 1e-9L) << where;
        EXPECT_NEAR(back->v / state->v, 1, 1e-9L) << where;
      }
    }
  }
}

// A row of the ladder worked out while a calculation is being stopped, whose searches give up at once, is not
// kept: the next flash still starts close.
TEST_F(IsobarStarts, ARowMadeWhileStoppingIsNotKept) {
  const BuiltInFile& file = *std::ranges::find(BuiltInFluidFiles(), "r134a.json", &BuiltInFile::Name);
  const std::unique_ptr<RealFluidModel> model =
      MakeFluid(std::move(*ReadFluidFile(file.Name, file.Text).Definition));
  const RealFluidConstants& fluid = model->Constants();
  const FluidState state = *Flash(*model, AtT(1.1L * fluid.Tc), AtP(1.5L * fluid.Pc));
  Fail(Msg::Cancelled);
  EXPECT_FALSE(IsobarLadderStart(*model, state.P, AtH(state.h)));
  ClearError();
  const std::optional<TemperatureDensity> start = IsobarLadderStart(*model, state.P, AtH(state.h));
  ASSERT_TRUE(start);
  EXPECT_NEAR(start->T / state.T, 1, 0.01L);
}

// Below Pc the isobar crosses the dome; a value beyond the range of the equation, or a pressure or volume
// given, has no start.
TEST_F(IsobarStarts, NoStartOutsideTheLadder) {
  const RealFluidModel& model = Model(Substance::R134a);
  const RealFluidConstants& fluid = model.Constants();
  const FluidState warm = *Flash(model, AtT(1.1L * fluid.Tc), AtP(2 * fluid.Pc));
  EXPECT_TRUE(IsobarLadderStart(model, 2 * fluid.Pc, AtH(warm.h)));
  // Below Pc a liquid's value lies below every vapour's, and a pseudo-pure fluid has no rows there.
  EXPECT_FALSE(IsobarLadderStart(model, 0.5L * fluid.Pc, AtH(SaturationAt(model, 0.8L * fluid.Tc).Liquid.h)));
  const RealFluidModel& blend = Model(Substance::AirHa);
  const FluidState blend_vapor = *Flash(blend, AtT(blend.Constants().Tc), AtP(0.5L * blend.Constants().Pc));
  EXPECT_FALSE(IsobarLadderStart(blend, blend_vapor.P, AtH(blend_vapor.h)));
  EXPECT_FALSE(IsobarLadderStart(model, 2 * fluid.Pc, AtH(warm.h + 1e4L)));
  EXPECT_FALSE(IsobarLadderStart(model, 2 * fluid.Pc, AtH(-1e4L)));
  EXPECT_FALSE(IsobarLadderStart(model, 2 * fluid.Pc, AtV(warm.v)));
}

const char* const kSides[] = {"liquid", "vapour"};

// Cold liquids, hot vapours and states a little beyond either end of the dome, at low and high pressures: the
// start lies on the state's side, close to it for a liquid, and the flash from it gives the state back.
TEST_F(IsobarStarts, AStateFarFromTheDomeStartsOnItsSide) {
  constexpr Substance kFluids[] = {Substance::R134a, Substance::SteamIAPWS, Substance::CarbonDioxide,
                                   Substance::Ethane};
  for (const Substance substance : kFluids) {
    const RealFluidModel& model = Model(substance);
    const RealFluidConstants& fluid = model.Constants();
    for (const Real reduced_p : {0.01L, 0.2L, 0.5L, 0.8L}) {
      const Real p = reduced_p * fluid.Pc;
      const Real t_sat = *model.SatTemperatureAncillary(p, 0);
      if (t_sat < fluid.TLower) continue;  // CO2's solid
      for (const Real reduced_t : {0.5L, 0.75L, 0.9L, 0.97L, 1.03L, 1.2L, 1.6L}) {
        const Real t = reduced_t * t_sat;
        const bool vapor = reduced_t > 1;
        if (t < fluid.TLower || t > fluid.TUpper) continue;
        const std::optional<FluidState> state = Flash(model, AtT(t), AtP(p));
        ASSERT_TRUE(state);
        for (const PropertyKind kind : {kH, kU, kS}) {
          const std::string where = std::string(fluid.Name) + " " + kSides[vapor] + " at " +
                                    std::to_string(double(t)) + " K, " + std::to_string(double(p)) +
                                    " kPa, kind " + std::to_string(static_cast<int>(kind));
          const std::optional<StartBesideDome> start = StartBesideTheDome(model, p, {kind, (*state)[kind]});
          // Those next to the dome may lie too close to it, by a tenth of its width.
          if (reduced_t < 0.8L || reduced_t > 1.5L) {
            ASSERT_TRUE(start) << where;
          }
          if (!start) continue;
          EXPECT_EQ(start->Vapor, vapor) << where;
          EXPECT_NEAR(start->Edge / t_sat, 1, 1e-6L) << where;
          if (!vapor) {
            EXPECT_NEAR(start->At.T / t, 1, 0.01L) << where;
            EXPECT_NEAR(start->At.Density * state->v, 1, 0.02L) << where;
          } else {
            // The first step of Newton's method, on the side of the state from the dome.
            EXPECT_GT(start->At.T, t_sat) << where;
            EXPECT_GT(start->At.Density * state->v, 0.2L) << where;
          }
          const std::optional<FluidState> back = Flash(model, AtP(p), {kind, (*state)[kind]});
          ASSERT_TRUE(back) << where;
          EXPECT_NEAR(back->T / t, 1, 1e-9L) << where;
          EXPECT_NEAR(back->v / state->v, 1, 1e-9L) << where;
        }
      }
    }
  }
}

// States next to the dome or in it, a saturation temperature near Tc or a volume given have no start.
TEST_F(IsobarStarts, NoStartNextToTheDome) {
  const RealFluidModel& model = Model(Substance::R134a);
  const RealFluidConstants& fluid = model.Constants();
  const Real p = 0.3L * fluid.Pc;
  const Real t_sat = *model.SatTemperatureAncillary(p, 0);
  const Saturation ends = SaturationAt(model, t_sat);
  const Real width = ends.Vapor.h - ends.Liquid.h;
  for (const Real x : {-0.2L, 1.2L}) {
    EXPECT_TRUE(StartBesideTheDome(model, p, AtH(ends.Liquid.h + x * width))) << x;
  }
  for (const Real x : {-0.05L, 0.0L, 0.5L, 1.0L, 1.05L}) {
    EXPECT_FALSE(StartBesideTheDome(model, p, AtH(ends.Liquid.h + x * width))) << x;
  }
  EXPECT_FALSE(StartBesideTheDome(model, p, AtV(0.9L * ends.Liquid.v)));
  const Real p_near_tc = 0.97L * fluid.Pc;
  const Real t_near_tc = *model.SatTemperatureAncillary(p_near_tc, 0);
  EXPECT_FALSE(StartBesideTheDome(model, p_near_tc, AtH(SaturationAt(model, t_near_tc).Liquid.h - 50)));
}

}  // namespace
}  // namespace zor
