#pragma once

// The routines behind Flash, with its contract. Their T, P and v are positive and x lies between 0 and 1.

#include <array>
#include <functional>
#include <optional>

#include "engine/properties/framework/fluid_state.h"
#include "engine/properties/framework/root_search.h"

namespace zor {

using FlashResult = std::optional<FluidState>;

inline constexpr Real kCaloricTolerance = 1e-7L;   // kJ/kg and kJ/kg-K
inline constexpr Real kPressureTolerance = 1e-5L;  // kPa

// No fluid is this dense, in critical densities, within the range of its equation.
inline constexpr Real kMaxReducedDensity = 7;

enum class PhaseSide { Liquid, Vapor, ByPressure };

// The ends of the dome as the ancillaries give them, before their densities are refined.
// With `slopes`, the slopes there too, liquid first.
Saturation EstimatedSaturation(const RealFluidModel& model, Real liquid_t, Real vapor_t,
                               std::array<StateSlopes, 2>* slopes = nullptr);

// Whether a quality by the lever rule on those ends lies so far outside the dome that refining them could not
// bring the state back to the saturation line.
bool IsFarFromDome(Real x);
inline constexpr Real kFarFromDome = 0.05L;  // in widths of the dome

// Of Tc. Closer to it the ancillaries part from the equation, and their saturated states are no longer sure.
inline constexpr Real kFarFromTc = 0.98L;

// Just above Tc, where an isotherm no longer meets the dome: searches above the critical point start here.
inline Real JustAboveTc(Real tc) { return tc / 0.999999L; }

// The least density that a liquid at t may have, from its saturated density there.
Real LowestLiquidDensity(const RealFluidConstants& fluid, Real saturated);

// The single-phase state at t and p on one side of the saturation line, or on the line itself.
FlashResult StateOnSide(const RealFluidModel& model, Real t, Real p, PhaseSide side);

FlashResult FlashTP(const RealFluidModel& model, Real t, Real p);
FlashResult FlashTX(const RealFluidModel& model, Real t, Real x);
// With h, u or s.
FlashResult FlashAtTemperature(const RealFluidModel& model, Real t, StateInput given);

// The mixture at p that has the given h, u, s or v, which lies between those of the bubble and the dew point.
FlashResult MixtureAtPressure(const RealFluidModel& model, const Saturation& ends, Real p, StateInput given);

FlashResult FlashPX(const RealFluidModel& model, Real p, Real x);
// With h, u or s.
FlashResult FlashAtPressure(const RealFluidModel& model, Real p, StateInput given);
FlashResult FlashPV(const RealFluidModel& model, Real p, Real v);

// With h, u or s.
FlashResult FlashAtVolume(const RealFluidModel& model, Real v, StateInput given);
// With h or u.
FlashResult FlashAtEntropy(const RealFluidModel& model, Real s, StateInput given);
// With h, u, s or v.
FlashResult FlashAtQuality(const RealFluidModel& model, Real x, StateInput given);

// Looks along a line of states for the one that has a given property.
class StateSearch {
 public:
  // `line` gives the state at a value of the variable that is searched.
  StateSearch(StateInput given, std::function<FlashResult(Real)> line)
      : given_(given), line_(std::move(line)) {}

  FlashResult Find(const RootSearch& search);
  Real WalkEnd(const RootSearch& search);
  FlashResult Scan(Real low, Real high, Real tolerance, const SureSign& sure_sign = {});

  // Of the latest search, whether or not it succeeded.
  const Root& Closest() const { return closest_; }
  FlashResult At(Real variable);

 private:
  Real Miss(Real variable);

  StateInput given_;
  std::function<FlashResult(Real)> line_;
  Root closest_;
  Real last_variable_ = kNotANumber;
  FlashResult last_state_;
  // Kept, because a line that is itself searched may come to another branch when it is asked again.
  Root best_;
  FlashResult best_state_;
};

}  // namespace zor
