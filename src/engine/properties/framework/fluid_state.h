#pragma once

// States of a real fluid that need no search. Everything is per kilogram, in the internal units and in the
// equation's own reference state. The edge of the two-phase dome is where the ancillary equations put it.

#include <string>

#include "engine/properties/framework/fluid.h"
#include "engine/properties/framework/real_fluid_model.h"

namespace zor {

struct FluidState {
  Real T = 0;
  Real P = 0;
  Real h = 0;
  Real u = 0;
  Real s = 0;
  Real v = 0;
  Real x = 0;                // 0 to 1, kLiquidQuality or kVaporQuality
  bool Approximate = false;  // the search came close without converging

  // For the kinds from Temperature to Quality.
  Real operator[](PropertyKind kind) const;

  bool IsSaturated() const { return x >= 0 && x <= 1; }
  // Too far from both edges of the dome to have the heat capacity or viscosity of either phase.
  bool IsTwoPhase() const { return x > 0.001L && x < 0.999L; }
};

// One of the two properties that fix a state.
struct StateInput {
  PropertyKind Kind;
  Real Value;
};

constexpr StateInput AtT(Real t) { return {PropertyKind::Temperature, t}; }
constexpr StateInput AtP(Real p) { return {PropertyKind::Pressure, p}; }
constexpr StateInput AtH(Real h) { return {PropertyKind::Enthalpy, h}; }
constexpr StateInput AtS(Real s) { return {PropertyKind::Entropy, s}; }
constexpr StateInput AtV(Real v) { return {PropertyKind::Volume, v}; }
constexpr StateInput AtX(Real x) { return {PropertyKind::Quality, x}; }

// What Phase$ says of a state, for a fluid with this critical point.
std::string_view PhaseName(const FluidState& state, Real tc, Real pc);

// The two ends of a line across the dome. They differ in T or P only for a pseudo-pure fluid.
struct Saturation {
  FluidState Liquid;
  FluidState Vapor;

  // By the lever rule; below 0 or above 1 outside the dome. A rounding error does not count as outside.
  Real QualityOf(StateInput input) const;
  // The mixture of quality x at pressure p. Of h and u, the one that goes with the given kind follows the
  // lever rule and the other follows from h = u + Pv.
  FluidState Mixture(Real x, Real p, PropertyKind given) const;

  // For two ends at one temperature. From the bubble point to the dew point the pressure follows the lever
  // rule too, as do h, s and v; u then does not quite.
  FluidState IsothermalMixture(Real x) const;
  Real IsothermalQualityOf(StateInput input) const;
};

// From the equation of state alone, wherever the dome is. A known pressure is not computed again.
FluidState SinglePhaseState(const RealFluidModel& model, Real t, Real v);
FluidState SinglePhaseState(const RealFluidModel& model, Real t, Real v, Real p);
// From values already worked out.
FluidState SinglePhaseState(const RealFluidConstants& fluid, Real t, Real v, Real p, CaloricValues caloric);

Saturation SaturationAt(const RealFluidModel& model, Real liquid_t, Real vapor_t);
inline Saturation SaturationAt(const RealFluidModel& model, Real t) { return SaturationAt(model, t, t); }

// Two-phase when v lies between the saturated volumes.
FluidState StateAt(const RealFluidModel& model, Real t, Real v);

// A limit of the equation's range that a search has found again, give or take its last digits, is inside.
bool IsWithinRange(Real value, Real low, Real high);
std::string TemperatureRangeText(const RealFluidConstants& fluid);

}  // namespace zor
