#include "engine/properties/correlations/steam/formulation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/properties/realfluids/series.h"

namespace zor {
namespace {

constexpr Real kReducingTemperature = 647.073L;
// These put u and s of the liquid at the triple point to zero.
constexpr Real kEnergyConstant = 4328.455039L;
constexpr Real kEntropyConstant = 7.6180802L;

// (g/k) tau^l (1 - e^-D)^k, with tau = 647.073/T
struct ResidualTerm {
  Real g;
  int k;
  int l;
};

// g d^l exp(-alpha d^k - beta (T/T_i - 1)^2), with d = D/D_i - 1. The exponent l is 0 or 2.
struct PeakTerm {
  Real g;
  int k;
  int l;
  Real T;
  Real D;
  Real Alpha;
  Real Beta;

  // All but d^l. Each term matters in a small region only.
  Real Bell(Real t, Real d) const {
    const Real exponent = Alpha * IntegerPower(k, d) + Beta * Squared(t / T - 1);
    return exponent < 60 ? g * std::exp(-exponent) : 0;
  }
};

// clang-format off
constexpr ResidualTerm kResidual[] = {
    {  -530.62968529023L, 1, 1}, {   2274.4901424408L, 1, 2},
    {   787.79333020687L, 1, 4}, {  -69.830527374994L, 1, 6},
    {   17863.832875422L, 2, 1}, {  -39514.731563338L, 2, 2},
    {   33803.884280753L, 2, 4}, {  -13855.050202703L, 2, 6},
    {   -256374.3661326L, 3, 1}, {   482125.75981415L, 3, 2},
    {   -341830.1696966L, 3, 4}, {   122231.56417448L, 3, 6},
    {   1179743.3655832L, 4, 1}, {  -2173481.0110373L, 4, 2},
    {    1082995.216862L, 4, 4}, {  -254419.98064049L, 4, 6},
    {  -3137777.4947767L, 5, 1}, {   5291191.0757704L, 5, 2},
    {  -1380257.7177877L, 5, 4}, {  -251099.14369001L, 5, 6},
    {   4656182.6115608L, 6, 1}, {  -7275277.3275387L, 6, 2},
    {   417742.46148294L, 6, 4}, {   1401635.8244614L, 6, 6},
    {  -3155523.1392127L, 7, 1}, {   4792966.6384584L, 7, 2},
    {   409126.64781209L, 7, 4}, {  -1362636.9388386L, 7, 6},
    {   696252.20862664L, 9, 1}, {  -1083490.0096447L, 9, 2},
    {  -227228.27401688L, 9, 4}, {    383654.8600066L, 9, 6},
    {   6883.3257944332L, 3, 0}, {   21757.245522644L, 3, 3},
    {   -2662.794482977L, 1, 3}, {  -70730.418082074L, 5, 3},
};

constexpr PeakTerm kPeaks[] = {
    //     g  k  l       T       D  alpha   beta
    {-0.225L, 2, 0,    640, 0.319L,    34, 20000},
    { -1.68L, 2, 2,    640, 0.319L,    40, 20000},
    { 0.055L, 2, 0, 641.6L, 0.319L,    30, 40000},
    {    -93, 4, 0,    270,  1.55L,  1050,    25},
};

// The ideal gas has A/RT = -(c1/t + c2) ln t - c3 t^-3 - c4 t^-2 - ... - c18 t^12 - 1, with t = T/100.
constexpr Real kIdeal[] = {
    19.730271018L, 20.9662681977L, -0.483429455355L, 6.05743189245L, 22.56023885L,
    -9.87532442L, -4.3135538513L, 0.458155781L, -0.047754901883L, 0.0041238460633L,
    -0.00027929052852L, 1.4481695261e-05L, -5.6473658748e-07L, 1.6200446e-08L, -3.303822796e-10L,
    4.51916067368e-12L, -3.70734122708e-14L, 1.37546068238e-16L,
};
// clang-format on

// The base function's b, less its logarithmic term, and its B, as polynomials in tau.
constexpr Real kExcludedVolume[] = {0.7478629L, 0, 0, 0.007159876L, 0, -0.003528426L};
constexpr Real kExcludedVolumeLog = 0.3540782L;
constexpr Real kSecondVirial[] = {1.1278334L, -0.5944001L, -5.010996L, 0, 0.63684256L};
constexpr Real kGamma = 3.5L;

// x times the derivative of c[0] + c[1] x + ...
Real LogSlope(Real x, std::span<const Real> c) {
  Real sum = 0;
  for (size_t i = c.size(); i-- > 1;) sum = (sum + i * c[i]) * x;
  return sum;
}

// The compressibility factor of the hard bodies, at the packing fraction y.
Real HardBodyZ(Real y) { return Polynomial(y, {1, 11, 44.333333333333L}) / IntegerPower(3, 1 - y); }

// A/RT and U/RT
struct ReducedEnergies {
  Real Helmholtz;
  Real Internal;
};

ReducedEnergies IdealGasTerms(Real temperature) {
  const Real t = temperature / 100;
  const Real log = std::log(t);
  const std::span<const Real> powers = std::span(kIdeal).subspan(2);
  const Real series = Polynomial(t, powers) / (t * t * t);
  return {-(kIdeal[0] / t + kIdeal[1]) * log - series - 1,
          kIdeal[1] + kIdeal[0] * (1 - log) / t + LogSlope(t, powers) / (t * t * t) - 3 * series};
}

}  // namespace

SteamIsotherm::SteamIsotherm(Real t) : t_(t) {
  const Real tau = kReducingTemperature / t;
  excluded_volume_ = {Polynomial(tau, kExcludedVolume) + kExcludedVolumeLog * std::log(tau),
                      -LogSlope(tau, kExcludedVolume) - kExcludedVolumeLog};
  second_virial_ = {Polynomial(tau, kSecondVirial), -LogSlope(tau, kSecondVirial)};

  std::array<Real, 7> powers = {1};
  for (size_t l = 1; l < powers.size(); ++l) powers[l] = powers[l - 1] * tau;
  for (const ResidualTerm& term : kResidual) {
    const Real value = term.g * powers[term.l];
    residual_[term.k - 1].Value += value;
    residual_[term.k - 1].LogSlope -= term.l * value;
  }
}

SteamIsotherm::Compression SteamIsotherm::Compress(Real d) const {
  // The residual function's first two derivatives by density.
  const Real e = std::exp(-d);
  Real sum = 0;
  Real sum_slope = 0;
  for (size_t k = residual_.size(); k-- > 0;) {
    sum_slope = sum_slope * (1 - e) + sum;
    sum = sum * (1 - e) + residual_[k].Value;
  }
  Real first = e * sum;
  Real second = e * e * sum_slope - first;
  for (const PeakTerm& peak : kPeaks) {
    const Real delta = d / peak.D - 1;
    const Real bell = peak.Bell(t_, delta);
    if (bell == 0) continue;
    const Real curvature = -peak.Alpha * peak.k * IntegerPower(peak.k - 2, delta);
    const Real rate = curvature * delta;
    const Real power = IntegerPower(peak.l, delta);
    first += bell * (peak.l * delta + power * rate) / peak.D;
    second += bell * (peak.l * (1 + 2 * delta * rate) + power * ((peak.k - 1) * curvature + rate * rate)) /
              Squared(peak.D);
  }

  const Real y = excluded_volume_.Value * d / 4;
  const Real hard = HardBodyZ(y);
  const Real hard_slope = (11 + 88.666666666666L * y) / IntegerPower(3, 1 - y) + 3 * hard / (1 - y);
  const Real soft = d * (second_virial_.Value - kGamma * excluded_volume_.Value);
  const Real rt = kSteamGasConstant * t_;
  return {rt * d * (hard + soft) + d * d * first,
          rt * (hard + y * hard_slope + 2 * soft) + d * (2 * first + d * second)};
}

FluidState SteamIsotherm::StateAt(Real density) const {
  const Real d = density / 1000;
  const Real rt = kSteamGasConstant * t_;

  // The residual function, and T times its derivative by T.
  OfTemperature residual;
  const Real z = 1 - std::exp(-d);
  for (size_t k = residual_.size(); k > 0; --k) {
    residual.Value = (residual.Value + residual_[k - 1].Value / k) * z;
    residual.LogSlope = (residual.LogSlope + residual_[k - 1].LogSlope / k) * z;
  }
  for (const PeakTerm& peak : kPeaks) {
    const Real delta = d / peak.D - 1;
    const Real value = IntegerPower(peak.l, delta) * peak.Bell(t_, delta);
    residual.Value += value;
    residual.LogSlope -= value * 2 * peak.Beta * (t_ / peak.T - 1) * t_ / peak.T;
  }

  const OfTemperature& b = excluded_volume_;
  const Real y = b.Value * d / 4;
  const ReducedEnergies base = {
      -43.333333333333L / (1 - y) + 28.16666667L / Squared(1 - y) + 15.166666667L +
          d * (second_virial_.Value - kGamma * b.Value) + std::log(d * rt / 0.101325L / (1 - y)),
      (1 - HardBodyZ(y)) * b.LogSlope / b.Value - d * (second_virial_.LogSlope - kGamma * b.LogSlope) - 1};
  const ReducedEnergies ideal = IdealGasTerms(t_);

  const Real a =
      rt * (base.Helmholtz + ideal.Helmholtz + kEnergyConstant / t_ + kEntropyConstant) + residual.Value;
  const Real u =
      rt * (base.Internal + ideal.Internal + kEnergyConstant / t_) + residual.Value - residual.LogSlope;
  const Real p = PressureAt(density);
  return {.T = t_, .P = p, .h = u + p / density, .u = u, .s = (u - a) / t_, .v = 1 / density};
}

// Newton's method, held inside the interval that is left. It runs to the last digits, because heat capacities
// and the solver's derivatives are differences of the results.
std::optional<Real> SteamIsotherm::FindDensity(Real p, Real start, Real low, Real high) const {
  constexpr int kMaxPasses = 60;
  constexpr Real kLongestStep = 100;
  const bool from_below = low == 0;
  Real density = start;
  Real excess = 0;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    const Compression here = Compress(density / 1000);
    excess = 1000 * here.P - p;
    const Real step = std::clamp(-excess / here.Slope, -kLongestStep, kLongestStep);
    const bool stable = here.Slope > 0;
    if (stable && std::abs(step) < 1e-11L * density) return density + step;
    ((stable ? excess > 0 : from_below) ? high : low) = density;
    density = stable && density + step > low && density + step < high ? density + step : (low + high) / 2;
  }
  // At the critical point the isotherm is too flat for the steps to become small.
  return std::abs(excess) < 1e-10L * p ? std::optional(density) : std::nullopt;
}

}  // namespace zor
