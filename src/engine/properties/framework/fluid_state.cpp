/*
 * Builds complete fluid states directly from temperature and volume, or from a position between
 * two saturated ends. Single-phase states take their energy and entropy from the model, and
 * saturated ends add a density and pressure from the ancillary equations. Saturation then
 * interpolates between the ends or inverts that interpolation to find a quality. StateAt ties
 * these together by deciding which side of the dome a volume is on.
 */
#include "engine/properties/framework/fluid_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/number_format.h"

namespace zor {
namespace {

// A saturated value that has been through the user's units and back must still be saturated.
constexpr Real kRounding = 1e-12L;

// The pressure comes from the ancillary, not from the equation of state, and the liquid or vapor
// marker is overwritten with the true quality, 0 or 1.
FluidState SaturatedState(const RealFluidModel& model, Real t, Real density, Real quality) {
  FluidState state = SinglePhaseState(model, t, 1 / density, model.SatPressureAncillary(t, quality));
  state.x = quality;
  return state;
}

}  // namespace

Real FluidState::operator[](PropertyKind kind) const {
  switch (kind) {
    case PropertyKind::Temperature:
      return T;
    case PropertyKind::Pressure:
      return P;
    case PropertyKind::Enthalpy:
      return h;
    case PropertyKind::IntEnergy:
      return u;
    case PropertyKind::Entropy:
      return s;
    case PropertyKind::Volume:
      return v;
    // Quality is read here; any kind not listed above would give x as well.
    default:
      return x;
  }
}

std::string_view PhaseName(const FluidState& state, Real tc, Real pc) {
  // The order matters: the liquid marker is negative and is settled first, so the last line sees
  // only states with x above 1.
  if (state.x < 0) return "liquid";
  if (state.IsSaturated()) return "saturated";
  return state.P > pc && state.T > tc ? "supercritical" : "superheated";
}

Real Saturation::QualityOf(StateInput input) const {
  const Real above_liquid = input.Value - Liquid[input.Kind];
  const Real width = Vapor[input.Kind] - Liquid[input.Kind];
  // Next to the critical point the two ancillaries may meet or cross.
  if (!(width > 0)) return above_liquid < 0 ? kLiquidQuality : kVaporQuality;
  // With v = 0.001 for the liquid and 0.101 for the vapor, v = 0.026 gives 0.025 / 0.1 = 0.25.
  const Real x = above_liquid / width;
  // A liquid volume can be tiny beside the width, so its tolerance is scaled to the liquid volume
  // itself. With Liquid.v = 0.001 and width 100, a liquid compressed by one part in 1e8 has x =
  // -1e-13, which a plain 1e-12 would wrongly snap to 0.
  const Real liquid_rounding = input.Kind == PropertyKind::Volume ? kRounding * Liquid.v / width : kRounding;
  return x > -liquid_rounding && x < 1 + kRounding ? std::clamp<Real>(x, 0, 1) : x;
}

FluidState Saturation::Mixture(Real x, Real p, PropertyKind given) const {
  const auto lever = [&](Real FluidState::*property) {
    return std::lerp(Liquid.*property, Vapor.*property, x);
  };
  FluidState state{
      .T = lever(&FluidState::T), .P = p, .s = lever(&FluidState::s), .v = lever(&FluidState::v), .x = x};
  // When the ends differ in pressure, h and u cannot both be linear in x, so one is interpolated
  // and the other derived to keep h = u + Pv exact.
  if (given == PropertyKind::Enthalpy || given == PropertyKind::Quality) {
    state.h = lever(&FluidState::h);
    state.u = state.h - p * state.v;
  } else {
    state.u = lever(&FluidState::u);
    state.h = state.u + p * state.v;
  }
  return state;
}

FluidState Saturation::IsothermalMixture(Real x) const {
  return Mixture(x, std::lerp(Liquid.P, Vapor.P, x), PropertyKind::Quality);
}

Real Saturation::IsothermalQualityOf(StateInput input) const {
  const Real lever = QualityOf(input);
  if (input.Kind != PropertyKind::IntEnergy || !(lever > 0 && lever < 1)) return lever;
  // The product Pv bends the line of u: lever = x + bend x (1 - x).
  const Real bend = (Vapor.P - Liquid.P) * (Vapor.v - Liquid.v) / (Vapor.u - Liquid.u);
  // The root of that quadratic, in a form that does not divide by bend, so bend = 0 simply returns
  // the lever. With bend 0.2 and lever 0.55 the square root is 1, and x = 1.1 / 2.2 = 0.5.
  return 2 * lever / (1 + bend + std::sqrt((1 + bend) * (1 + bend) - 4 * bend * lever));
}

FluidState SinglePhaseState(const RealFluidModel& model, Real t, Real v) {
  return SinglePhaseState(model, t, v, model.Pressure(t, 1 / v));
}

FluidState SinglePhaseState(const RealFluidModel& model, Real t, Real v, Real p) {
  return SinglePhaseState(model.Constants(), t, v, p, model.Caloric(t, 1 / v));
}

FluidState SinglePhaseState(const RealFluidConstants& fluid, Real t, Real v, Real p, CaloricValues caloric) {
  // Liquid needs both t below Tc and v below Vc; everything else is marked vapor, supercritical
  // states included. The dome is not consulted.
  const Real marker = t < fluid.Tc && v < fluid.Vc ? kLiquidQuality : kVaporQuality;
  return {.T = t, .P = p, .h = caloric.u + p * v, .u = caloric.u, .s = caloric.s, .v = v, .x = marker};
}

Saturation SaturationAt(const RealFluidModel& model, Real liquid_t, Real vapor_t) {
  return {SaturatedState(model, liquid_t, model.SatLiquidDensityAncillary(liquid_t), 0),
          SaturatedState(model, vapor_t, model.SatVaporDensityAncillary(vapor_t), 1)};
}

FluidState StateAt(const RealFluidModel& model, Real t, Real v) {
  const RealFluidConstants& fluid = model.Constants();
  if (t >= fluid.Tc) return SinglePhaseState(model, t, v);

  // A saturated density is costly, so the side that is likely to settle the matter is asked first.
  const auto is_liquid = [&] { return v * model.SatLiquidDensityAncillary(t) < 1 - kRounding; };
  const auto is_vapor = [&] { return v * model.SatVaporDensityAncillary(t) > 1 + kRounding; };
  // Short-circuiting skips the second density when the first test succeeds. Inside the dome both
  // tests fail, and both densities are needed.
  if (v < fluid.Vc ? is_liquid() || is_vapor() : is_vapor() || is_liquid())
    return SinglePhaseState(model, t, v);

  const Saturation saturation = SaturationAt(model, t);
  // Volume is linear in x, so the plain lever rule is enough. The clamp also turns the -100 or 100
  // that QualityOf gives for ends that meet into a saturated end.
  return saturation.IsothermalMixture(std::clamp<Real>(saturation.QualityOf(AtV(v)), 0, 1));
}

// The slack is relative: a high limit of 1000 admits values up to 1e-8 above it, and a limit of 0
// gets none. It widens the range only for positive limits.
bool IsWithinRange(Real value, Real low, Real high) {
  constexpr Real kSlack = 1e-11L;
  return value >= low * (1 - kSlack) && value <= high * (1 + kSlack);
}

// The limits are printed as stored, in kelvins, whatever units the user has chosen.
std::string TemperatureRangeText(const RealFluidConstants& fluid) {
  return FormatNumber(fluid.TLower) + " < T [K] < " + FormatNumber(fluid.TUpper);
}

}  // namespace zor
