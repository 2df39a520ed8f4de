// The flashes that are given the pressure, and so search for a temperature.

#include <algorithm>
#include <array>

#include "engine/core/number_format.h"
#include "engine/properties/framework/flash_routines.h"
#include "engine/properties/framework/isobar_starts.h"
#include "engine/properties/framework/newton_search.h"

namespace zor {
namespace {

// An entropy that is missed by less than this still gives a state, in kJ/kg-K.
constexpr Real kNearEntropy = 0.001L;

std::optional<Real> SaturationTemperature(const RealFluidModel& model, Real p, Real x) {
  const std::optional<Real> t = model.SatTemperatureAncillary(p, x);
  // Steam's failure is reported as that of the whole flash, with the inputs.
  if (!t && model.Constants().OwnRow != static_cast<int>(Substance::SteamIAPWS))
    Fail(Msg::PropertyNotConverged);
  return t;
}

struct SaturationTemperatures {
  Real Bubble;
  Real Dew;
};

std::optional<SaturationTemperatures> SaturationTemperaturesAt(const RealFluidModel& model, Real p) {
  const std::optional<Real> bubble = SaturationTemperature(model, p, 0);
  const std::optional<Real> dew = model.Constants().PseudoPure ? SaturationTemperature(model, p, 1) : bubble;
  if (!bubble || !dew) return {};
  return SaturationTemperatures{*bubble, *dew};
}

// Whether StateOnSide would give this density at t, of the densities that have the pressure there.
bool IsOnSide(const RealFluidModel& model, Real t, Real density, Real p, PhaseSide side) {
  const RealFluidConstants& fluid = model.Constants();
  if (t >= fluid.Tc) return true;
  if (side == PhaseSide::ByPressure)
    side = p > model.DewPressureAncillary(t) ? PhaseSide::Liquid : PhaseSide::Vapor;
  if (side == PhaseSide::Vapor) return density <= 1 / fluid.Vc;
  return density >= LowestLiquidDensity(fluid, model.SatDensityEstimate(t, false));
}

// Newton's method along the isobar from (t, density), on one side of the dome: the state that the search
// along the isobar would find, or nothing.
// `estimated`: the start is an estimate, not a state of the isobar; `edge`, where it is not 0, the
// temperature of the dome's edge that bounds the side, where the start does not lie there.
FlashResult NewtonOnIsobar(const RealFluidModel& model, Real p, StateInput given, TemperatureDensity start,
                           PhaseSide side, const StateSlopes* at_start = nullptr, bool estimated = false,
                           Real edge = 0) {
  const RealFluidConstants& fluid = model.Constants();
  NewtonBounds bounds{.TLow = fluid.Tc / 1000,
                      .DensityHigh = kMaxReducedDensity / fluid.Vc,
                      .Shrink = 0.6L,
                      .Grow = 3,
                      .HeedsBend = true,
                      .FirstStepMayBeLast = !estimated};
  if (edge == 0) edge = start.T;
  if (side == PhaseSide::Liquid) bounds.THigh = edge;
  if (side == PhaseSide::Vapor) bounds.TLow = edge;
  const std::optional<NewtonRoot> found = NewtonState(model, AtP(p), given, start, bounds, at_start);
  if (!found || !IsOnSide(model, found->T, found->Density, p, side)) return {};
  return found->State(model, p);
}

FlashResult SearchIsobar(StateSearch& isobar, const RealFluidConstants& fluid, Real start,
                         PropertyKind kind) {
  FlashResult state = isobar.Find({.Start = start,
                                   .Direction = Slope::Rising,
                                   .Tolerance = kCaloricTolerance,
                                   .Low = fluid.Tc / 1000,
                                   .FirstStep = 0.05L,
                                   .Shrink = 0.6L,
                                   .Grow = 3,
                                   .Landmark = fluid.TLower});
  if (!state && kind == PropertyKind::Entropy && std::abs(isobar.Closest().F) < kNearEntropy) {
    state = isobar.At(isobar.Closest().X);
    if (state) state->Approximate = true;
  }
  return state;
}

// One end of the dome at the ancillary's density, with its slopes where they are asked for.
FluidState EstimatedEnd(const RealFluidModel& model, Real t, bool vapor, StateSlopes* slopes) {
  const Real density = model.SatDensityEstimate(t, vapor);
  const Real p = model.SatPressureAncillary(t, vapor ? 1 : 0);
  FluidState state;
  if (slopes) {
    *slopes = model.Slopes(t, density);
    state = SinglePhaseState(model.Constants(), t, 1 / density, p, {slopes->u, slopes->s});
  } else {
    state = SinglePhaseState(model, t, 1 / density, p);
  }
  state.x = vapor ? 1 : 0;
  return state;
}

// Whether a vapour is beyond its saturated vapour `vapor` by far more than the margin in widths of the dome
// that tells the vapours far from it (IsFarFromDome), by a width from Clapeyron's equation on the
// ancillaries: the saturated liquid, which would only confirm it, is not needed.
bool IsSurelyFarVapor(const RealFluidModel& model, const FluidState& vapor, StateInput given) {
  constexpr Real kFarFromTc = 0.95L;  // of Tc; closer, the width shrinks and the ancillaries part
  constexpr Real kSafety = 4;         // on the width, which the saturated states give to within a few %
  const RealFluidConstants& fluid = model.Constants();
  const Real t = vapor.T;
  if (fluid.PseudoPure || !(t < kFarFromTc * fluid.Tc)) return false;
  const Real beyond = given.Value - vapor[given.Kind];
  if (!(beyond > 0)) return false;
  // ds = dv dP/dT across the dome, dh = T ds and du = dh - P dv.
  const Real dv = vapor.v - 1 / model.SatDensityEstimate(t, false);
  const Real slope = model.SatPressureSlope(t, 1);
  const Real width = given.Kind == PropertyKind::Entropy    ? dv * slope
                     : given.Kind == PropertyKind::Enthalpy ? t * dv * slope
                                                            : dv * (t * slope - vapor.P);
  return width > 0 && beyond > kSafety * kFarFromDome * width;
}

// Above Pc there is no dome: Newton's method from the ladder of isobars, else from just above Tc, else the
// search along the isobar.
FlashResult FlashAboveCriticalPressure(const RealFluidModel& model, Real p, StateInput given,
                                       StateSearch& isobar) {
  const RealFluidConstants& fluid = model.Constants();
  constexpr PhaseSide kSide = PhaseSide::ByPressure;
  if (const std::optional<TemperatureDensity> start = IsobarLadderStart(model, p, given)) {
    if (FlashResult state = NewtonOnIsobar(model, p, given, *start, kSide, nullptr, true)) return state;
  }
  const Real warmest = JustAboveTc(fluid.Tc);
  if (const FlashResult start = isobar.At(warmest)) {
    if (FlashResult state = NewtonOnIsobar(model, p, given, {warmest, 1 / start->v}, kSide)) return state;
  }
  const FlashResult state = SearchIsobar(isobar, fluid, warmest, given.Kind);
  // At a high pressure the fluid may be solid at Tc, where the equation has no sound density: the search
  // starts again from room temperature, or from twice Tc for a fluid whose Tc is above it.
  constexpr Real kRoomTemperature = 300;  // K
  return state ? state
               : SearchIsobar(isobar, fluid, fluid.Tc < kRoomTemperature ? kRoomTemperature : 2 * fluid.Tc,
                              given.Kind);
}

}  // namespace

Saturation EstimatedSaturation(const RealFluidModel& model, Real liquid_t, Real vapor_t,
                               std::array<StateSlopes, 2>* slopes) {
  return {EstimatedEnd(model, liquid_t, false, slopes ? &(*slopes)[0] : nullptr),
          EstimatedEnd(model, vapor_t, true, slopes ? &(*slopes)[1] : nullptr)};
}

bool IsFarFromDome(Real x) { return std::abs(x - 0.5L) > 0.5L + kFarFromDome; }

FlashResult MixtureAtPressure(const RealFluidModel& model, const Saturation& ends, Real p, StateInput given) {
  const FluidState by_lever = ends.Mixture(ends.QualityOf(given), p, given.Kind);
  if (!(by_lever.T > ends.Liquid.T && by_lever.T < ends.Vapor.T)) return by_lever;

  // A pseudo-pure fluid warms as it boils, and its two phases are at the temperature that it has reached.
  StateSearch glide(given, [&](Real t) {
    const Saturation saturation = SaturationAt(model, t);
    const Real x = (saturation.Liquid.P - p) / (saturation.Liquid.P - saturation.Vapor.P);
    return saturation.Mixture(std::clamp<Real>(x, 0, 1), p, PropertyKind::Quality);
  });
  return glide.Find({.Start = by_lever.T,
                     .Direction = Slope::Rising,
                     .Tolerance = kCaloricTolerance * (given.Kind == PropertyKind::Volume ? given.Value : 1),
                     .Low = ends.Liquid.T,
                     .High = ends.Vapor.T,
                     .FirstStep = 1e-5L});
}

FlashResult FlashPX(const RealFluidModel& model, Real p, Real x) {
  const RealFluidConstants& fluid = model.Constants();
  const std::optional<Real> t = SaturationTemperature(model, p, x);
  if (!t) return {};
  if (!IsWithinRange(*t, fluid.TLower, fluid.TUpper)) {
    Fail(Msg::SaturationTemperatureOutOfRange, FormatNumber(*t) + " K", FormatNumber(p) + " kPa",
         TemperatureRangeText(fluid));
    return {};
  }
  return SaturationAt(model, *t).Mixture(x, p, PropertyKind::Quality);
}

FlashResult FlashAtPressure(const RealFluidModel& model, Real p, StateInput given) {
  const RealFluidConstants& fluid = model.Constants();
  PhaseSide side = PhaseSide::ByPressure;
  StateSearch isobar(given, [&](Real t) { return StateOnSide(model, t, p, side); });
  if (p >= fluid.Pc) {
    FlashResult state = FlashAboveCriticalPressure(model, p, given, isobar);
    // At Pc itself no state is a liquid, as at a given temperature; above it, a liquid colder than Tc
    // stays one.
    if (state && p == fluid.Pc) state->x = kVaporQuality;
    return state;
  }

  // Below the range of the equation the saturated states may be nonsense, and a vapour does not need them.
  if (p < model.DewPressureAncillary(fluid.TLower)) {
    const FlashResult coldest = isobar.At(fluid.TLower);
    if (coldest && given.Value >= (*coldest)[given.Kind]) {
      // Warmer, it stays a vapour.
      const TemperatureDensity start{fluid.TLower, 1 / coldest->v};
      if (FlashResult state = NewtonOnIsobar(model, p, given, start, PhaseSide::Vapor)) return state;
      return SearchIsobar(isobar, fluid, fluid.TLower, given.Kind);
    }
  }

  // A state surely far from the dome needs neither end of it, nor the exact saturation temperature.
  if (const std::optional<StartBesideDome> start = StartBesideTheDome(model, p, given)) {
    const PhaseSide start_side = start->Vapor ? PhaseSide::Vapor : PhaseSide::Liquid;
    TemperatureDensity at = start->At;
    // The isobars of the vapour lie closer than the first step from the saturated vapour.
    if (start->Vapor) {
      const std::optional<TemperatureDensity> closer = IsobarLadderStart(model, p, given);
      if (closer && closer->T > start->Edge) at = *closer;
    }
    if (FlashResult state = NewtonOnIsobar(model, p, given, at, start_side, nullptr, true, start->Edge)) {
      return state;
    }
  }

  const std::optional<SaturationTemperatures> ends = SaturationTemperaturesAt(model, p);
  if (!ends) return {};
  // Refining the saturated densities costs more than the whole search, and far from the dome they do not
  // matter. The ends' slopes are the first step's.
  std::array<StateSlopes, 2> slopes;
  const FluidState vapor_end = EstimatedEnd(model, ends->Dew, true, &slopes[1]);
  const bool surely_far_vapor = IsSurelyFarVapor(model, vapor_end, given);
  if (surely_far_vapor) {
    const TemperatureDensity start{vapor_end.T, 1 / vapor_end.v};
    if (FlashResult state = NewtonOnIsobar(model, p, given, start, PhaseSide::Vapor, &slopes[1]))
      return state;
  }
  if (const Saturation estimate{EstimatedEnd(model, ends->Bubble, false, &slopes[0]), vapor_end};
      IsFarFromDome(estimate.QualityOf(given))) {
    const bool liquid = estimate.QualityOf(given) < 0;
    const FluidState& edge = liquid ? estimate.Liquid : estimate.Vapor;
    // A vapour that surely lies far from the dome has been tried.
    if (liquid || !surely_far_vapor) {
      if (FlashResult state =
              NewtonOnIsobar(model, p, given, {edge.T, 1 / edge.v},
                             liquid ? PhaseSide::Liquid : PhaseSide::Vapor, &slopes[liquid ? 0 : 1])) {
        return state;
      }
    }
  }

  const Saturation saturation = SaturationAt(model, ends->Bubble, ends->Dew);
  const Real x = saturation.QualityOf(given);
  // A pseudo-pure fluid's mixture too goes by the lever rule, T between the bubble and dew temperatures.
  if (x >= 0 && x <= 1) return saturation.Mixture(x, p, given.Kind);

  const bool liquid = x < 0;
  side = liquid ? PhaseSide::Liquid : PhaseSide::Vapor;
  const FluidState& saturated = liquid ? saturation.Liquid : saturation.Vapor;
  // The equation's isobar ends slightly off the ancillary's saturated state. What lies between is saturated.
  const FlashResult edge = isobar.At(saturated.T);
  if (edge && (given.Value > (*edge)[given.Kind]) == liquid) {
    return saturation.Mixture(liquid ? 0 : 1, p, given.Kind);
  }
  if (edge) {
    if (FlashResult state = NewtonOnIsobar(model, p, given, {edge->T, 1 / edge->v}, side)) return state;
  }
  return SearchIsobar(isobar, fluid, saturated.T, given.Kind);
}

}  // namespace zor
