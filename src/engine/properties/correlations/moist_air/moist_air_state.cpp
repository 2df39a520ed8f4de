/*
 * Reduces the pressure and two further properties of moist air to T, P and W, and derives other
 * properties from those three. SolveMoistAir first replaces a dew point by its W, then finds T,
 * and last works out W at that T, each step relying on the one before. Where T has to be searched,
 * HumidityRatio supplies W at each trial temperature and the search matches the remaining input.
 * Errors stay pending in shared state, so Failed() is checked between the steps.
 */
#include "engine/properties/correlations/moist_air/moist_air_state.h"

#include <algorithm>
#include <cmath>

#include "engine/properties/correlations/ideal_gas/air.h"
#include "engine/properties/correlations/moist_air/psychrometrics.h"
#include "engine/properties/correlations/steam/steam_phases.h"
#include "engine/properties/framework/call_checks.h"
#include "engine/properties/framework/root_search.h"

namespace zor {
namespace {

constexpr Real kAirGasConstant = kMoistAirGasConstant / kAirMolarMass;
constexpr Real kRoomTemperature = 298;
constexpr Real kColdestAir = 100;
constexpr Real kHighestRelHum = 0.999L;
constexpr Real kRelHumRounding = 1e-7L;

// The temperature at which a rising residual is zero. A trial at which the air cannot exist is no error.
std::optional<Real> FindTemperature(const Residual& residual, Real start, Real landmark = 0) {
  const auto trial = [&](Real t) {
    const Real value = residual(t);
    // Cancelled must survive, so that the search can end. Any other error has to be cleared,
    // because WaterVapourProps gives no property while one is pending and later trials would fail
    // too.
    if (!Failed() || FailedWith(Msg::Cancelled)) return value;
    ClearError();
    return kNotANumber;
  };
  // At a low pressure the water may boil at the first guess.
  while (start > kColdestAir && std::isnan(trial(start))) start -= 10;
  const Root root = FindRoot(trial, {.Start = start,
                                     .Direction = Slope::Rising,
                                     .Tolerance = 1e-6L,
                                     .Low = kColdestAir,
                                     .High = kSteamCriticalT,
                                     .FirstStep = 0.003L,
                                     .Shrink = 0.9L,
                                     .Grow = 1.1L,
                                     .Landmark = landmark});
  // A search that stops at the small step between two correlations may not count as found, yet its
  // end point is accepted.
  return !Failed() && (root.Found || IsAtCorrelationJoint(root.X)) ? std::optional(root.X) : std::nullopt;
}

Real FailToConverge(std::string_view what) {
  return Failed() ? kNoProperty : Reject(Msg::NotConvergedCheckInputs, what);
}

// From whichever input says most directly how much water there is.
Real HumidityRatio(const MoistAirInputs& given, Real t) {
  // The order matters: with h and v both given, W comes from h here and SearchDryBulb matches v. R
  // is used uncapped, unlike in HumRatFromRelHum. If none of W, R, B and h is set, v must be.
  if (given.W) return *given.W;
  if (given.R) return HumRatFromVapourPressure(given.P, *given.R * WaterVapourProps(t).SatPressure);
  if (given.B) return HumRatFromWetBulb(t, *given.B, given.P);
  if (given.h) return (*given.h - DryAirEnthalpy(t)) / (WaterWeight() * WaterVapourProps(t).Enthalpy);

  // A volume of four decimals, as tables give it, may lie just beyond saturation.
  constexpr Real kVolumeRounding = 1e-4L;
  const Real saturation = WaterVapourProps(t).SatPressure;
  const auto partial_pressure = [&](Real v) { return given.P - kAirGasConstant * t / v; };
  const Real r = partial_pressure(*given.v) / saturation;
  // The negated test also refuses a NaN. A volume up to 1e-4 too large passes: HumRatFromRelHum
  // then caps the vapour pressure, and a tiny negative ratio becomes 0.
  if (!(r > -kRelHumRounding) || partial_pressure(*given.v - kVolumeRounding) > saturation)
    return FailToConverge("The humidity ratio");
  return HumRatFromRelHum(t, given.P, std::max<Real>(r, 0));
}

std::optional<Real> SearchDryBulb(const MoistAirInputs& given) {
  const auto state_at = [&](Real t) { return MoistAirState{t, given.P, HumidityRatio(given, t)}; };
  if (given.B) {
    // W or R has to stand beside B, or both humidity ratios would be the same at any t. The one
    // from the wet bulb falls as t rises, which makes the difference a rising one.
    const auto excess = [&](Real t) {
      return 1000 * (state_at(t).W - HumRatFromWetBulb(t, *given.B, given.P));
    };
    const std::optional<Real> t = FindTemperature(excess, *given.B);
    // Air cannot be colder than its wet bulb; 1e-4 K is left for the search tolerance.
    return t && *t > *given.B - 1e-4L ? t : std::nullopt;
  }
  if (given.v)
    return FindTemperature([&](Real t) { return state_at(t).Volume() - *given.v; }, kRoomTemperature);
  return FindTemperature([&](Real t) { return state_at(t).Enthalpy() - *given.h; }, kRoomTemperature);
}

Real DryBulb(const MoistAirInputs& given) {
  if (given.T) return *given.T;
  if (given.R && given.W) return TemperatureFromHumRat(given.P, *given.R, *given.W);
  const std::optional<Real> t = SearchDryBulb(given);
  if (!t) return FailToConverge("Temperature");
  // The search on volume alone would also accept a T at which W is negative or more than the air
  // can hold. A given R has had its range checked already.
  if (given.v && !given.R) {
    const Real r = MoistAirState{*t, given.P, HumidityRatio(given, *t)}.RelHum();
    if (r < -kRelHumRounding || r > 1 + kRelHumRounding) return FailToConverge("Temperature");
  }
  return *t;
}

}  // namespace

Real WaterWeight() {
  return g_settings.Units.MolarBasis ? kWaterMolarMass / kWaterToAirRatio / kAirMolarMass : 1;
}

Real HumRatFromRelHum(Real t, Real p, Real r) {
  return HumRatFromVapourPressure(p, std::min(r, kHighestRelHum) * WaterVapourProps(t).SatPressure);
}

Real MoistAirState::Enthalpy() const {
  const Real vapour = WaterVapourProps(T).Enthalpy;
  return DryAirEnthalpy(T) + WaterWeight() * W * vapour;
}

Real MoistAirState::Volume() const { return kAirGasConstant * T / (P - VapourPressure(P, W)); }

Real MoistAirState::RelHum() const { return VapourPressure(P, W) / WaterVapourProps(T).SatPressure; }

// Just above freezing both a wet and an iced bulb can be in balance. The wet one is tried first.
Real MoistAirState::WetBulb() const {
  // The trials of the search clear their errors, so this one has to be raised before it starts.
  WaterVapourProps(T);  // so that air too hot for it says so
  if (Failed()) return kNoProperty;
  const auto excess = [&](Real wet_bulb) { return 1000 * (HumRatFromWetBulb(T, wet_bulb, P) - W); };
  // The landmark lies a hair above the ice point, where CondensedWaterEnthalpy still counts the
  // bulb as wet.
  const std::optional<Real> wet_bulb = FindTemperature(excess, T, kIcePoint + 1e-9L);
  if (wet_bulb) return *wet_bulb;
  return Failed() ? kNoProperty : Reject(Msg::WetBulbNotConverged);
}

std::optional<MoistAirState> SolveMoistAir(MoistAirInputs given) {
  if (given.D) given.W = HumRatFromDewPoint(given.P, *given.D);
  if (Failed()) return {};
  const Real t = DryBulb(given);
  if (Failed()) return {};
  const MoistAirState state{t, given.P, HumidityRatio(given, t)};
  return Failed() ? std::nullopt : std::optional(state);
}

}  // namespace zor
