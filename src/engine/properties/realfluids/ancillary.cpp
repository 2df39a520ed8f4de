#include "engine/properties/realfluids/ancillary.h"

#include <algorithm>
#include <cmath>

#include "engine/core/arithmetic.h"

namespace zor {
namespace {

// Searches try temperatures far below a fit's range, where its high powers run away. Nothing may overflow.
constexpr Real kLargestExponent = 200;

Real SeriesVariable(const Ancillary& ancillary, Real tr) {
  Real x = tr;
  if (ancillary.Variable == AncillaryVariable::Theta) x = 1 - tr;
  if (ancillary.Variable == AncillaryVariable::TauMinusOne) x = 1 / tr - 1;
  if (ancillary.Root == 1) return x;
  return ancillary.Root == 2 ? std::sqrt(x) : RaiseToPower(x, 1.0L / ancillary.Root);
}

bool IsFitOfLogarithm(const Ancillary& ancillary) {
  return ancillary.Form == AncillaryForm::Exponential || ancillary.Form == AncillaryForm::Wagner;
}

// The value in units of the scale, or its logarithm for a fit of that.
Real ReducedSum(const Ancillary& ancillary, const RealFluidConstants& fluid, Real t) {
  const Real tr = std::min(t / (ancillary.Tc > 0 ? ancillary.Tc : fluid.Tc), 1.0L);
  const Real x = SeriesVariable(ancillary, tr);
  // Negative powers of theta have their pole here, where such fits are meant to give the critical value.
  const auto is_pole = [](const Monomial& term) { return term.k < 0; };
  if (x == 0 && std::any_of(ancillary.Terms.begin(), ancillary.Terms.end(), is_pole))
    return IsFitOfLogarithm(ancillary) ? 0 : 1;

  Real sum = SumOfPowers(x, ancillary.Terms);
  if (ancillary.LogTr != 0) sum += ancillary.LogTr * std::log(tr);
  if (!IsFitOfLogarithm(ancillary)) return sum;
  if (ancillary.Form == AncillaryForm::Wagner) sum /= tr;
  return std::clamp(sum, -kLargestExponent, ancillary.AtMostCritical ? 0 : kLargestExponent);
}

// The value in units of the scale.
Real ReducedValue(const Ancillary& ancillary, const RealFluidConstants& fluid, Real t) {
  const Real sum = ReducedSum(ancillary, fluid, t);
  return IsFitOfLogarithm(ancillary) ? std::exp(sum) : sum;
}

Real PressureScale(const Ancillary& ancillary, const RealFluidConstants& fluid) {
  return ancillary.Scale > 0 ? ancillary.Scale : fluid.Pc;
}

}  // namespace

Real RackettDensity(const RealFluidConstants& fluid, Real t, Real) {
  const Real zc = fluid.Pc * fluid.Vc / (fluid.SpecificGasConstant() * fluid.Tc);
  return 1 / (fluid.Vc * RaiseToPower(zc, RaiseToPower(1 - t / fluid.Tc, 2.0L / 7)));
}

Real AncillaryPressure(const Ancillary& ancillary, const RealFluidConstants& fluid, Real t) {
  if (ancillary.Formula) return ancillary.Formula(fluid, t, 0);
  return PressureScale(ancillary, fluid) * ReducedValue(ancillary, fluid, t);
}

Real LogAncillaryPressure(const Ancillary& ancillary, const RealFluidConstants& fluid, Real t) {
  if (ancillary.Formula || !IsFitOfLogarithm(ancillary))
    return std::log(AncillaryPressure(ancillary, fluid, t));
  return std::log(PressureScale(ancillary, fluid)) + ReducedSum(ancillary, fluid, t);
}

Real AncillaryDensity(const Ancillary& ancillary, const RealFluidConstants& fluid, Real t, Real pressure) {
  if (ancillary.Formula) return ancillary.Formula(fluid, t, pressure);
  const Real value = ReducedValue(ancillary, fluid, t);
  if (ancillary.Form == AncillaryForm::Compressibility)
    return pressure / (value * fluid.SpecificGasConstant() * t);
  return ancillary.Scale > 0 ? ancillary.Scale * value : value / fluid.Vc;
}

Real RefineSatDensity(const std::function<Real(Real)>& pressure_at, Real sat_pressure, Real guess,
                      Real critical_density, SaturationSide side) {
  constexpr int kLeastPasses = 9;
  constexpr int kMostPasses = 15;
  constexpr Real kPressureTolerance = 0.001L;
  constexpr Real kRestartDensity = 0.5e-6L;

  const bool vapor = side == SaturationSide::Vapor;
  Real previous = guess;
  Real previous_error = pressure_at(previous) - sat_pressure;
  Real density = guess * (vapor ? 0.999L : 1.001L);
  for (int pass = 1; pass <= kMostPasses; ++pass) {
    const Real error = pressure_at(density) - sat_pressure;
    const bool close = std::abs(error) < kPressureTolerance * sat_pressure;
    if (error == previous_error) return close ? density : guess;

    const Real step = error * (density - previous) / (error - previous_error);
    Real next = density - step;
    if (next <= 0) next = kRestartDensity;
    next = vapor ? std::min(next, critical_density) : std::max(next, critical_density);

    // Once the steps reach the noise, more passes change nothing.
    const bool settled = std::abs(step) < 1e-12L * density && std::abs(density - previous) < 1e-5L * density;
    if (settled || (close && pass >= kLeastPasses)) return next;
    previous = density;
    previous_error = error;
    density = next;
  }
  return guess;
}

namespace {

constexpr Real kColdStartTau = 1 / 0.7L;

}  // namespace

SatPressureStart SatPressureStartOf(const std::function<Real(Real)>& log_pressure_at, Real tc) {
  return {log_pressure_at(tc / 1), log_pressure_at(tc / kColdStartTau)};
}

std::optional<Real> InvertSatPressure(const std::function<Real(Real)>& log_pressure_at, Real p, Real tc,
                                      const SatPressureStart& start) {
  constexpr int kMostSteps = 100;
  constexpr Real kTolerance = 1e-15L;

  // The logarithm of the pressure is nearly a straight line in tau.
  struct Point {
    Real tau, excess;
  };
  const Real log_p = std::log(p);
  const auto at = [&](Real tau) { return Point{tau, log_pressure_at(tc / tau) - log_p}; };

  Point previous{1, start.LogAtTc - log_p};
  Point current{kColdStartTau, start.LogAtCold - log_p};
  Real warm = 1;             // the pressure is too high here,
  std::optional<Real> cold;  // and too low here
  for (int step = 0; step < kMostSteps; ++step) {
    if (current.excess == 0) return tc / current.tau;
    if (current.excess > 0) {
      warm = current.tau;
    } else {
      cold = current.tau;
    }

    const Real slope = (current.excess - previous.excess) / (current.tau - previous.tau);
    Real next = slope < 0 ? current.tau - current.excess / slope : 0;
    if (std::abs(next - current.tau) < kTolerance) return tc / next;
    if (cold) {
      if (next <= warm || next >= *cold) next = (warm + *cold) / 2;
      if (*cold - warm < kTolerance) return tc / next;
    } else {
      // Below their range some fits turn upwards again: short strides do not step over the dip.
      if (slope >= 0)
        return std::abs(current.excess) < 1e-9L ? std::optional(tc / current.tau) : std::nullopt;
      next = std::min(next, 1.2L * current.tau);
    }
    previous = current;
    current = at(next);
  }
  return std::nullopt;
}

}  // namespace zor
