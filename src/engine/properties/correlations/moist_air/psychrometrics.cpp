/*
 * Supplies the saturation pressures, enthalpies and humidity conversions on which the states of
 * moist air are built. Simple fits serve from about 233 to 373 K; beyond that the enthalpies of
 * water and vapour are sought in the steam tables first, and the fits step in if the tables give
 * nothing. The wet-bulb and dew-point functions draw their vapour data from WaterVapourProps.
 * Errors stay pending in shared state, and callers must check for them, since a number may be
 * returned all the same.
 */
#include "engine/properties/correlations/moist_air/psychrometrics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/core/run_state.h"
#include "engine/core/warnings.h"
#include "engine/properties/correlations/ideal_gas/air.h"
#include "engine/properties/correlations/steam/steam_state.h"
#include "engine/properties/framework/call_checks.h"
#include "engine/properties/framework/root_search.h"
#include "engine/properties/realfluids/series.h"

namespace zor {
namespace {

constexpr Real kColdestVapourFit = 233;
constexpr Real kColdestIceFit = 233.15L;
constexpr Real kHottestFit = 373;
constexpr Real kZeroFahrenheit = 459.67L / 1.8L;
constexpr Real kLeastVapourPressure = 1e-6L;

void WarnAboveBoiling(Real t) {
  // Reached above the fitted range only when the steam tables gave nothing. A Jacobian pass adds
  // no warning.
  if (t > 373.15L && !g_run.JacobianPass) AddWarning(MessageText(Msg::PsychrometricTemperatureRange));
}

std::optional<WaterVapour> VapourFromSteamTables(Real t) {
  const std::optional<FluidState> saturated = SteamState(AtT(t), AtX(1));
  if (!saturated) return {};
  // A pressure at which it is an ideal gas, and still a vapour when very cold.
  const std::optional<FluidState> thin = PhaseFromTP(WaterPhase::Vapor, t, std::min(0.01L, saturated->P));
  // The enthalpy is that of the thin vapour, the pressure that of saturation.
  return WaterVapour{thin.value_or(*saturated).h, saturated->P};
}

}  // namespace

Real WaterSatPressure(Real t) {
  if (t < kIcePoint) return SublimationPressure(t);
  return std::exp(-5800.2206L / t + 6.5459673L * std::log(t) +
                  Polynomial(t, {-5.516256L, -0.048640239L, 4.1764768e-5L, -1.4452093e-8L}));
}

Real WaterSatTemperature(Real p, Real start) {
  // The tolerance bridges the step at the ice point.
  RootSearch search{.Start = start, .Direction = Slope::Rising, .Tolerance = 2e-4L};
  // The floor keeps the logarithm finite at p = 0. A negative or NaN p skips the search and is
  // refused. Taking the logarithm makes the residual a relative error, whatever the size of the
  // pressure.
  const Real wanted = std::max(p, kLeastVapourPressure);
  const auto residual = [&](Real t) { return std::log(WaterSatPressure(t) / wanted); };
  const Root root = p >= 0 ? FindRoot(residual, search) : Root{};
  if (root.Found) return root.X;
  return Failed() ? kNoProperty : Reject(Msg::PropertyNotConverged);
}

// In English units the enthalpy of dry air is its kJ/kg value times 0.42992 Btu/lb, while every other
// energy of the state converts by 1/2.326. The state is summed in kJ/kg and converted as a whole, so the dry
// air's share carries the ratio of the two factors.
Real DryAirEnthalpy(Real t) {
  // The zero points are 0 C for metric units and 0 F, about 255.37 K, for English ones. Each is
  // evaluated once, on the first call.
  static const Real kMetricDatum = DryAirEnthalpyRaw(kIcePoint);
  static const Real kEnglishDatum = DryAirEnthalpyRaw(kZeroFahrenheit);
  constexpr Real kEnglishShare = 0.42992L * 2.326L;
  if (t <= 0) return Failed() ? kNoProperty : Reject(Msg::PropertyNotConverged);
  if (g_settings.Units.EnglishUnits) return (DryAirEnthalpyRaw(t) - kEnglishDatum) * kEnglishShare;
  return DryAirEnthalpyRaw(t) - kMetricDatum;
}

Real CondensedWaterEnthalpy(Real t) {
  if (t > kHottestFit || t < kColdestIceFit) {
    if (const std::optional<Saturation> dome = SatStateFromT(t)) return dome->Liquid.h;
  }
  WarnAboveBoiling(t);
  // Water 10 K above the ice point has 41.87 kJ/kg, ice 10 K below it -20.69 - 333.38 = -354.07.
  // The jump is the heat of melting, and at the ice point itself the ice formula applies.
  return t > kIcePoint ? 4.18689213L * (t - kIcePoint) : 2.069L * (t - kIcePoint) - 333.38L;
}

WaterVapour WaterVapourProps(Real t) {
  if (Failed()) return {kNoProperty, kNoProperty};
  if (t < kColdestVapourFit || t > kHottestFit) {
    if (const std::optional<WaterVapour> vapour = VapourFromSteamTables(t)) return *vapour;
  }
  WarnAboveBoiling(t);
  // At 300 K the enthalpy comes to 2002.56 + 536.77 + 11.54, about 2550.9 kJ/kg.
  return {Polynomial(t, {2002.56039L, 1.78924952L, 0.000128253153L}), WaterSatPressure(t)};
}

Real WaterVapourEntropy(Real t, Real partial_pressure) {
  std::optional<FluidState> state = SteamState(AtT(t), AtP(partial_pressure));
  return state ? state->s : kNoProperty;
}

bool IsAtCorrelationJoint(Real t) {
  const auto near = [t](Real joint) { return std::abs(t - joint) < 0.01L; };
  return near(kColdestVapourFit) || near(kIcePoint) || near(kHottestFit);
}

Real VapourPressure(Real p, Real w) {
  // Inverts HumRatFromVapourPressure: p = 101.3 kPa and w = 0.01 give 1.013 / 0.63198 = 1.603 kPa.
  const Real partial_pressure = w * p / (kWaterToAirRatio + w);
  if (partial_pressure >= p && !Failed()) Fail(Msg::VaporPressureAboveTotal);
  return partial_pressure;
}

Real HumRatFromVapourPressure(Real p, Real partial_pressure) {
  if (partial_pressure >= p && !Failed()) Fail(Msg::VaporPressureAboveTotal);
  return kWaterToAirRatio * partial_pressure / (p - partial_pressure);
}

// The energy balance of adiabatic saturation.
Real HumRatFromWetBulb(Real t, Real wet_bulb, Real p) {
  const WaterVapour saturated = WaterVapourProps(wet_bulb);
  const Real saturated_w = HumRatFromVapourPressure(p, saturated.SatPressure);
  const Real water = CondensedWaterEnthalpy(wet_bulb);
  // With t equal to the wet bulb the dry-air terms cancel and the result is saturated_w; a warmer
  // t lowers it.
  return (DryAirEnthalpy(wet_bulb) - DryAirEnthalpy(t) + saturated_w * (saturated.Enthalpy - water)) /
         (WaterVapourProps(t).Enthalpy - water);
}

Real HumRatFromDewPoint(Real p, Real dew_point) {
  return HumRatFromVapourPressure(p, WaterVapourProps(dew_point).SatPressure);
}

Real TemperatureFromHumRat(Real p, Real r, Real w) {
  // The saturation pressure is the vapour pressure over r: 1.603 kPa at r = 0.5 asks for the
  // temperature that saturates at 3.206 kPa. The search starts at 300 K.
  return WaterSatTemperature(VapourPressure(p, w) / r, 300);
}

}  // namespace zor
