#pragma once

// Newton's method on the equation of state, in (T, rho), with the slopes that its sums give. It is quick
// where it is started close to the state, and it never strays: any step that would leave the bounds, or a
// branch on which the pressure falls as the density rises, ends it, and the bounded searches take over. Like
// them it gives up when an error is set, as by the user's stop request.

#include <optional>

#include "engine/properties/framework/fluid_state.h"
#include "engine/properties/framework/root_search.h"

namespace zor {

struct NewtonBounds {
  Real TLow = 0;
  Real THigh = std::numeric_limits<Real>::infinity();
  Real DensityLow = 0;
  Real DensityHigh = std::numeric_limits<Real>::infinity();
  // The most that one step may change either variable by, as factors.
  Real Shrink = 0.5L;
  Real Grow = 2;
  // Where one variable is searched for alone, the sign that the miss's slope keeps at every step, as on the
  // branch that a bounded search would walk along: 1 rising, -1 falling, 0 either.
  int Slope = 0;
  // Steps in the logarithm of the density, which suit a gas whose entropy is given: they never reach zero.
  bool LogDensity = false;
  // Steps that heed how the slopes bent along the last one, along an isochore or for a liquid whose pressure
  // is given: they save a state, but move the root in its last bits.
  bool HeedsBend = false;
  // For a liquid whose u and s are given, steps toward the given s at the pressure at which the isentrope
  // reaches the given u.
  bool ToIsentropicPressure = false;
  // Gives up where a few steps in a row would cross a bound of T: the root lies beyond it, as that of a dense
  // state above Tc for a search that keeps below it, and the steps only creep closer to the bound.
  bool GiveUpBeyondBound = false;
  // Whether a first step small enough is taken as the last, as where the start is a state that was itself
  // settled on. From an estimate that merely lies close, such a step would leave its square behind.
  bool FirstStepMayBeLast = true;
};

struct TemperatureDensity {
  Real T;
  Real Density;
};

// A root, and where the last step was too small for its second order to show, P, u and s carried along that
// step from the last state worked out, which need not then be worked out again.
struct NewtonRoot {
  Real T;
  Real Density;
  std::optional<StateSlopes> Carried;

  // The single-phase state there; p, where it is known, stands for the pressure.
  FluidState State(const RealFluidModel& model, std::optional<Real> p = std::nullopt) const;
};

// The state with the two given values of P, h, u and s, from `start`. A given T or v holds that variable
// fixed, and the other one is searched for alone. `at_start`, where the caller has them, are the slopes at
// the start.
std::optional<NewtonRoot> NewtonState(const RealFluidModel& model, StateInput first, StateInput second,
                                      TemperatureDensity start, const NewtonBounds& bounds,
                                      const StateSlopes* at_start = nullptr);

// The density at which the pressure at t is p: the usual case of the above, at the cost of a pressure a step.
// With `step_from`, for a caller that wants u and s there too: the density that the last step starts from,
// from which RealFluidModel::CaloricAfterStep carries them; 0 where there is none.
std::optional<Real> NewtonDensity(const RealFluidModel& model, Real t, Real p, Real start,
                                  const NewtonBounds& bounds, Real* step_from = nullptr);

// The temperature at which the mixture of quality x has the given h, u, s or v, by Newton's method in T and
// both saturated densities at once, each density held to the ancillary's pressure as a refined one is: two
// evaluations a step, where a search on the saturated states pays for refining them at every trial. The root
// that `search` would find along the line, or nothing where it may not be; the caller confirms it on the
// saturated states themselves, with the slope of the property along the line there.
struct LineRoot {
  Real T;
  Real Slope;
};
std::optional<LineRoot> NewtonOnQualityLine(const RealFluidModel& model, Real x, StateInput given,
                                            const RootSearch& search);

// The sign of the miss of the given value at t on the line of quality x, from the ancillary's densities and
// their first-order refinement, where it is the saturated states' own whether their densities are refined or
// the refinement is refused; 0 where it may not be. It costs a fraction of refining them.
int SureSignOnQualityLine(const RealFluidModel& model, Real x, StateInput given, Real t);

}  // namespace zor
