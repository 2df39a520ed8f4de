#include "engine/properties/framework/supercritical_isobars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/substances.h"
#include "engine/properties/framework/flash.h"
#include "engine/properties/realfluids/real_fluids.h"
#include "tests/engine/properties/property_calls.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using SupercriticalIsobars = EngineTest;

const RealFluidModel& Model(Substance substance) { return *FindRealFluidModel(static_cast<int>(substance)); }

// Dense liquids below Tc, the critical region and thin gases far above it, at pressures on the ladder's
// isobars and between them: the start lies close to the state, on whichever side of the critical density it
// is, and the flash from it gives the state back. Ethane's equation takes its slopes by differences.
TEST_F(SupercriticalIsobars, TheStartLiesCloseToTheState) {
  constexpr Substance kFluids[] = {Substance::R134a, Substance::SteamIAPWS, Substance::CarbonDioxide,
                                   Substance::Ethane};
  for (const Substance substance : kFluids) {
    const RealFluidModel& model = Model(substance);
    const RealFluidConstants& fluid = model.Constants();
    for (const Real reduced_p : {1.0L, 1.07L, 1.9L, 2.0L, 6.3L}) {
      const Real p = reduced_p * fluid.Pc;
      if (p > fluid.PUpper) continue;
      for (const Real reduced_t : {0.6L, 0.9L, 1.01L, 1.1L, 1.6L}) {
        const Real t = reduced_t * fluid.Tc;
        if (t < fluid.TLower || t > fluid.TUpper) continue;
        const std::optional<FluidState> state = Flash(model, AtT(t), AtP(p));
        ASSERT_TRUE(state);
        for (const PropertyKind kind : {kH, kU, kS}) {
          const std::string where = std::string(fluid.Name) + " at " + std::to_string(double(t)) + " K, " +
                                    std::to_string(double(p)) + " kPa, kind " +
                                    std::to_string(static_cast<int>(kind));
          const std::optional<TemperatureDensity> start =
              SupercriticalStart(model, p, {kind, (*state)[kind]});
          ASSERT_TRUE(start) << where;
          // Next to the critical point the isobars part fast, and Newton's method takes a step or two more.
          const bool critical = reduced_p < 1.1L && std::abs(reduced_t - 1) < 0.05L;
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
}

// Below Pc the isobar crosses the dome; a value beyond the range of the equation, or a pressure or volume
// given, has no start.
TEST_F(SupercriticalIsobars, NoStartOutsideTheLadder) {
  const RealFluidModel& model = Model(Substance::R134a);
  const RealFluidConstants& fluid = model.Constants();
  const FluidState warm = *Flash(model, AtT(1.1L * fluid.Tc), AtP(2 * fluid.Pc));
  EXPECT_TRUE(SupercriticalStart(model, 2 * fluid.Pc, AtH(warm.h)));
  EXPECT_FALSE(SupercriticalStart(model, 0.9L * fluid.Pc, AtH(warm.h)));
  EXPECT_FALSE(SupercriticalStart(model, 2 * fluid.Pc, AtH(warm.h + 1e4L)));
  EXPECT_FALSE(SupercriticalStart(model, 2 * fluid.Pc, AtH(-1e4L)));
  EXPECT_FALSE(SupercriticalStart(model, 2 * fluid.Pc, AtV(warm.v)));
}

}  // namespace
}  // namespace zor
