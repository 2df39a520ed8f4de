/*
 * Finds the states of water at a given temperature with a pressure or volume, and the pairs of
 * states along the saturation line. Fluid states come from a density on a SteamIsotherm, ice from
 * its own correlations. The line is treated in three stretches: ice with vapour below 273.15 K, a
 * search for equal Gibbs energies up to 646.3 K, and correlated densities from there to the dome's
 * top. SatPressure starts that search and also settles the phase in StateFromTP when the pressure
 * is not close to the line.
 */
#include "engine/properties/correlations/steam/steam_phases.h"

#include <algorithm>
#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/properties/correlations/steam/formulation.h"
#include "engine/properties/framework/root_search.h"
#include "engine/properties/realfluids/series.h"

namespace zor {
namespace {

// Just above kSteamDomeTop, so that 1 - T/Tc stays positive up to the top of the dome and its
// roots and powers are real.
constexpr Real kReducingTemperature = 647.1422L;
constexpr Real kCriticalDensity = 322;
// Above this the two phases are too much alike to be searched for, and their densities are correlated.
constexpr Real kNearCritical = 646.3L;
constexpr Real kHighestSublimationPressure = 0.6109L;

// ln(P/Pc) = (Tc/T) w (A1 + A2 w^0.5 + A3 w + ...), with w = 1 - T/Tc
constexpr Real kPsatA[] = {-7.8889166L, 2.5514255L, -6.716169L,  33.239495L,
                           -105.38479L, 174.35319L, -148.39348L, 48.631602L};

// d ln P / d ln T of that correlation.
Real SatLogSlope(Real t) {
  // With v = T/Tc and i from 0, each term is A w^(1 + i/2) / v. As w/v = 1/v - 1, v times its
  // derivative is -A w^(i/2) (i/2 + 1/v), summed here from the highest power down. At w = 0 only
  // the first term is left, 7.889.
  const Real v = t / kReducingTemperature;
  const Real root = std::sqrt(1 - v);
  Real sum = 0;
  for (size_t i = std::size(kPsatA); i-- > 0;) sum = sum * root - kPsatA[i] * (0.5L * i + 1 / v);
  return sum;
}

std::optional<Real> SublimationTemperature(Real p) {
  const Root root = FindRoot([&](Real t) { return std::log(SublimationPressure(t) / p); },
                             {.Start = 268.15L, .Direction = Slope::Rising, .Tolerance = 1e-7L});
  if (root.Found) return root.X;
  if (!Failed()) Fail(Msg::PropertyNotConverged);
  return {};
}

// At the sublimation pressure.
Real IceVolume(Real t) { return Polynomial(t, {0.001070003L, -2.49936e-8L, 3.71611e-10L}); }
// Per kPa.
Real IceCompressibility(Real t) { return (0.0165L * t + 8.875L) * 1e-8L; }

// The enthalpy and entropy are those at the sublimation pressure; only v and u see the given one.
FluidState IceProperties(Real t, Real p) {
  const Real ps = SublimationPressure(t);
  const Real v = IceVolume(t) * (1 - IceCompressibility(t) * (p - ps));
  const Real h = Polynomial(t, {-647.595L, 0.274292L, 0.002910583L, 1.083437e-6L}) + 1.07e-3L * ps;
  // These coefficients follow from those of h through ds = dh/T, so the two must change together:
  // 0.274292 T becomes 0.274292 ln T, and 1.083437e-6 T^3 becomes 1.625155e-6 T^2.
  const Real s = Polynomial(t, {-4.470727L, 0.00582198L, 1.625155e-6L}) + 0.274292L * std::log(t) +
                 (7.43288e-10L * t - 2.49936e-8L) * (101.325L - ps);
  return {.T = t, .P = p, .h = h, .u = h - p * v, .s = s, .v = v, .x = kLiquidQuality};
}

// A search knows the pressure better than the equation does at the density that it found.
FluidState StateAtPressure(const SteamIsotherm& isotherm, Real density, Real p, Real quality) {
  FluidState state = isotherm.StateAt(density);
  state.P = p;
  // Rebuilt from u with the given pressure, so that h = u + Pv still holds.
  state.h = state.u + p * state.v;
  state.x = quality;
  return state;
}

std::optional<Real> LiquidDensity(const SteamIsotherm& isotherm, Real p, Real start) {
  return isotherm.FindDensity(p, start, kCriticalDensity, kDensestSteam);
}

std::optional<Real> VaporDensity(const SteamIsotherm& isotherm, Real p, Real start) {
  return isotherm.FindDensity(p, std::min(start, kCriticalDensity), 0, kCriticalDensity);
}

Real LiquidStart(Real t) { return 1110 - 0.4L * t; }

std::optional<Saturation> SolidAndVapor(Real t) {
  const Real p = SublimationPressure(t);
  // A correction to the ideal-gas density for the first guess. The cubic strays far below the ice
  // point, to 1.043 at 173.15 K, hence the clamp below, which makes that 1.0001.
  const Real f = Polynomial(t - kIcePoint, {1.0002355L, 1.44734666e-4L, -7.96709959e-7L, -6.5253931e-8L});
  const SteamIsotherm isotherm(t);
  const auto vapor = VaporDensity(isotherm, p, p / (kSteamGasConstant * t) * std::clamp(f, 0.997L, 1.0001L));
  if (!vapor) return {};
  FluidState ice = IceProperties(t, p);
  // IceProperties marks a lone phase; on the dome's edge the quality is exactly 0.
  ice.x = 0;
  return Saturation{ice, StateAtPressure(isotherm, *vapor, p, 1)};
}

Saturation NearCriticalPhases(Real t) {
  const Real g = 1 - t / kReducingTemperature;
  const SteamIsotherm isotherm(t);
  Saturation dome = {isotherm.StateAt(320.55176L + 1398.1L * RaiseToPower(g, 0.43822L)),
                     isotherm.StateAt(323.56942L - 1294.90281L * RaiseToPower(g, 0.4282L))};
  // The densities come from separate fits, so the equation gives each its own pressure. The
  // vapour's serves as the one saturation pressure.
  dome.Liquid.P = dome.Vapor.P;
  dome.Vapor.x = 1;
  return dome;
}

// Newton's method on the difference of the Gibbs energies, whose slope is that of the volumes.
std::optional<Saturation> LiquidAndVapor(Real t) {
  constexpr int kMaxPasses = 25;
  const SteamIsotherm isotherm(t);
  Real p = SatPressure(t);
  Real liquid_start = LiquidStart(t);
  Real vapor_start = p / (kSteamGasConstant * t);
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    const std::optional<Real> liquid = LiquidDensity(isotherm, p, liquid_start);
    const std::optional<Real> vapor = VaporDensity(isotherm, p, vapor_start);
    if (!liquid || !vapor) return {};
    const Saturation dome = {StateAtPressure(isotherm, *liquid, p, 0),
                             StateAtPressure(isotherm, *vapor, p, 1)};
    const Real gibbs = dome.Liquid.h - dome.Vapor.h - t * (dome.Liquid.s - dome.Vapor.s);
    // A positive difference means that the liquid has the higher Gibbs energy, so the pressure
    // must rise to favour the denser phase.
    const Real step = gibbs / (dome.Vapor.v - dome.Liquid.v);
    if (std::abs(step) < 1e-13L * p) return dome;
    p += step;
    liquid_start = *liquid;
    vapor_start = *vapor;
  }
  return {};
}

}  // namespace

Real SublimationPressure(Real t) {
  return std::exp(-5674.5359L / t + 4.1635019L * CheckedLn(t) +
                  Polynomial(t, {-0.51523057L, -0.009677843L, 6.2215701e-7L, 2.0747825e-9L, -9.484024e-13L}));
}

Real SatPressure(Real t) {
  if (t < kIcePoint) return SublimationPressure(t);
  if (t <= 314) return 100 * std::exp(6.3573118L - 8858.843L / t + 607.56335L * RaiseToPower(t, -0.6L));
  const Real v = t / kReducingTemperature;
  const Real w = std::abs(1 - v);
  return kSteamCriticalP * std::exp(w * Polynomial(std::sqrt(w), kPsatA) / v);
}

// The correlation has a step at 314 K, where the last pass is as good as any.
std::optional<Real> SatTemperature(Real p) {
  // A pressure of zero is searched for on the sublimation line, where it is not found.
  if (!(p >= 0) || p > kSteamCriticalP) {
    Fail(p > 0 ? Msg::AboveCriticalPoint : Msg::NegativeSaturationPressure);
    return {};
  }
  if (p < kHighestSublimationPressure) return SublimationTemperature(p);

  Real t = Polynomial(std::log(p / 100), {372.83L, 22.7589L, 2.3819L, 0.24834L, 0.0193855L});
  for (int pass = 0; pass < 12; ++pass) {
    // Clamped before each evaluation, to keep SatPressure off the sublimation line and the root in
    // SatLogSlope real.
    t = std::clamp(t, kIcePoint, kSteamDomeTop);
    const Real excess = std::log(p / SatPressure(t));
    // Newton's step in ln T against ln P. Near the critical point, where the slope is about 7.9, a
    // pressure 1 % too low raises t by 0.13 %.
    t *= 1 + excess / SatLogSlope(t);
    if (std::abs(excess) < 1e-13L) break;
  }
  return std::min(t, kSteamDomeTop);
}

std::optional<Saturation> SatStateFromT(Real t) {
  // Shared by all callers and keyed on the exact temperature. A failure leaves it empty, so the
  // same temperature is then tried again.
  static std::optional<Saturation> last;
  if (!(t > 0 && t <= kSteamDomeTop)) return {};
  if (!last || last->Vapor.T != t)
    last = t < kIcePoint ? SolidAndVapor(t) : t > kNearCritical ? NearCriticalPhases(t) : LiquidAndVapor(t);
  return last;
}

std::optional<FluidState> PhaseFromTP(WaterPhase phase, Real t, Real p) {
  if (phase == WaterPhase::Ice) return IceProperties(t, p);
  const SteamIsotherm isotherm(t);
  const auto density_of = [&](bool liquid) {
    // Dividing by 0.4 instead of the gas constant 0.4615 starts the vapour search about 15 %
    // denser than an ideal gas.
    return liquid ? LiquidDensity(isotherm, p, LiquidStart(t)) : VaporDensity(isotherm, p, p / (0.4L * t));
  };
  const bool liquid = phase == WaterPhase::Liquid;
  std::optional<Real> density =
      t < kSteamDomeTop ? density_of(liquid)
                        : isotherm.FindDensity(p, std::min(p / (0.4L * t), Real{1000}), 0, kDensestSteam);
  // Here the correlated dome is not quite the equation's, which may have only the other branch.
  if (!density && t > kNearCritical && t < kSteamDomeTop) density = density_of(!liquid);
  if (!density) return {};
  return StateAtPressure(isotherm, *density, p, liquid && t < kSteamDomeTop ? kLiquidQuality : kVaporQuality);
}

FluidState PhaseFromTV(WaterPhase phase, Real t, Real v) {
  // IceProperties' volume equation solved for the pressure.
  if (phase == WaterPhase::Ice)
    return IceProperties(t, SublimationPressure(t) + (1 - v / IceVolume(t)) / IceCompressibility(t));
  FluidState state = SteamIsotherm(t).StateAt(1 / v);
  state.x = phase == WaterPhase::Liquid ? kLiquidQuality : kVaporQuality;
  return state;
}

bool IsNearSaturation(Real t, Real p) {
  // The 1 % band is wider than the 0.15 % by which the correlation can differ from the dome, so
  // outside it the correlation gives the right side.
  return t < kSteamDomeTop && std::abs(p / SatPressure(t) - 1) < 0.01L;
}

std::optional<FluidState> StateFromTP(Real t, Real p) {
  if (t >= kSteamDomeTop) return PhaseFromTP(WaterPhase::Vapor, t, p);
  const std::optional<Saturation> dome = IsNearSaturation(t, p) ? SatStateFromT(t) : std::nullopt;
  const Real saturation_p = dome ? dome->Vapor.P : SatPressure(t);
  // A pressure exactly on the line counts as vapour.
  return PhaseFromTP(p > saturation_p ? CondensedPhase(t) : WaterPhase::Vapor, t, p);
}

}  // namespace zor
