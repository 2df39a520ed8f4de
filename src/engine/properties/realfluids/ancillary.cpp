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

namespace {

// A search on a bracket [low, high] of densities at whose ends f lies on either side of p, by regula falsi
// with the Illinois change, which keeps the bracket shrinking from both ends.
Real DensityInBracket(const std::function<Real(Real)>& f, Real p, Real low, Real high, Real low_error,
                      Real high_error) {
  constexpr int kMostSteps = 200;
  for (int step = 0; step < kMostSteps; ++step) {
    Real middle = high - high_error * (high - low) / (high_error - low_error);
    if (!(middle > low && middle < high)) middle = (low + high) / 2;
    const Real error = f(middle) - p;
    if (error == 0 || high - low <= 1e-15L * high) return middle;
    if ((error < 0) == (low_error < 0)) {
      low = middle;
      low_error = error;
      high_error /= 2;
    } else {
      high = middle;
      high_error = error;
      low_error /= 2;
    }
  }
  return (low + high) / 2;
}

// Close to the critical point the isotherm is nearly flat inside a small loop, and the secant stalls or
// reaches a root on the loop's unstable part. The density wanted is then found by walking in from beyond
// the side's stable branch, from the vapour's side at low density or the liquid's at high density, towards
// the critical density: the first density where the pressure crosses the vapour pressure is the root of the
// stable branch. Where the ancillary's pressure lies outside the loop there is no such root, and the side
// takes the end of its stable branch, where the isotherm comes nearest to that pressure; the vapour and the
// liquid so stay on their sides of the critical density and change smoothly with temperature.
Real WalkedSatDensity(const std::function<Real(Real)>& pressure_at, const std::function<Real(Real)>& slope_at,
                      Real sat_pressure, Real guess, Real critical_density, bool vapor) {
  constexpr int kMostWidenings = 200;
  constexpr Real kLeastStep = 1 / 400.0L;  // of the critical density
  constexpr Real kRelativeStep = 0.02L;    // of the vapour's density, which spans decades
  constexpr Real kDenseStart = 2;          // critical densities; far beyond any liquid near Tc
  const auto error_at = [&](Real density) { return pressure_at(density) - sat_pressure; };
  // Outside the stable branch the pressure is too low on the vapour's side and too high on the liquid's.
  const auto is_outside = [&](Real error) { return vapor ? error < 0 : error > 0; };
  const auto inwards = [&](Real density) {
    const Real step = std::max(kLeastStep * critical_density, vapor ? kRelativeStep * density : 0);
    return vapor ? std::min(density + step, critical_density) : std::max(density - step, critical_density);
  };
  const auto root_between = [&](Real outer, Real inner, Real outer_error, Real inner_error) {
    return vapor ? DensityInBracket(pressure_at, sat_pressure, outer, inner, outer_error, inner_error)
                 : DensityInBracket(pressure_at, sat_pressure, inner, outer, inner_error, outer_error);
  };

  Real density =
      vapor ? std::min(guess, critical_density) / 2 : std::max(guess, kDenseStart * critical_density);
  Real error = error_at(density);
  for (int widening = 0; widening < kMostWidenings && !is_outside(error); ++widening) {
    density = vapor ? density / 2 : density * 1.05L;
    error = error_at(density);
  }
  if (!is_outside(error)) return guess;

  // Where the isotherm rises, the walk strides over the steps' own grid, doubling the steps it skips while
  // the pressure stays outside and the slope positive, and never more than half the way left to the critical
  // density, which the loop spans, so that a stride cannot hold both of the loop's ends. A stride that lands
  // beyond the vapour pressure or past the end of the branch is taken back, and the walk goes on a step at a
  // time: it visits only points of the grid and finds the crossing between the same two neighbours.
  int stride = 1;
  Real nearest = density, nearest_error = std::abs(error), before_nearest = density;
  while (density != critical_density) {
    const Real halfway = (density + critical_density) / 2;
    Real before_next = density, next = inwards(density);
    int steps = 1;
    for (Real further = inwards(next);
         steps < stride && next != critical_density && (vapor ? further <= halfway : further >= halfway);
         further = inwards(further)) {
      before_next = next;
      next = further;
      ++steps;
    }
    const bool striding = steps > 1;
    const Real next_error = error_at(next);
    const bool rising = is_outside(next_error) && slope_at(next) > 0;
    if (striding && !rising) {
      stride = 1;
      continue;
    }
    stride = rising ? 2 * steps : 1;
    if (next_error == 0) return next;
    if (!is_outside(next_error)) return root_between(density, next, error, next_error);
    if (std::abs(next_error) < nearest_error) {
      before_nearest = before_next;
      nearest = next;
      nearest_error = std::abs(next_error);
    }
    density = next;
    error = next_error;
  }
  // The end of the branch, where the isotherm's slope vanishes, lies beside the grid's nearest point; on the
  // critical density where the isotherm rises all the way. Where a grid step held both roots of the loop's
  // tip, the pressure there crosses after all, and the stable root lies outside it.
  const Real outer = before_nearest, inner = inwards(nearest);
  const Real outer_slope = slope_at(outer), inner_slope = slope_at(inner);
  const Real end =
      inner_slope > 0 ? inner
      : outer_slope <= 0
          ? outer
          : DensityInBracket(slope_at, 0, std::min(outer, inner), std::max(outer, inner),
                             vapor ? outer_slope : inner_slope, vapor ? inner_slope : outer_slope);
  const Real end_error = error_at(end);
  return is_outside(end_error) ? end : root_between(outer, end, error_at(outer), end_error);
}

}  // namespace

Real RefineSatDensity(const std::function<Real(Real)>& pressure_at, const std::function<Real(Real)>& slope_at,
                      Real sat_pressure, Real guess, Real critical_density, SaturationSide side) {
  constexpr int kLeastPasses = 9;
  constexpr int kMostPasses = 15;
  constexpr Real kConvergedPressure = 1e-10L;
  constexpr Real kRestartDensity = 0.5e-6L;

  const bool vapor = side == SaturationSide::Vapor;
  const auto walked = [&] {
    return WalkedSatDensity(pressure_at, slope_at, sat_pressure, guess, critical_density, vapor);
  };
  Real previous = guess;
  Real previous_error = pressure_at(previous) - sat_pressure;
  Real density = guess * (vapor ? 0.999L : 1.001L);
  for (int pass = 1; pass <= kMostPasses; ++pass) {
    // Near Tc a pressure within the tolerance is not yet the density: the isotherm is flat there, and a
    // secant that stalls near the end of a branch, or on the critical density, stays close to the vapour
    // pressure without reaching it. Only a root, on the branch where the pressure rises with the density,
    // is taken.
    const Real error = pressure_at(density) - sat_pressure;
    const bool converged = std::abs(error) < kConvergedPressure * sat_pressure;
    if (error == previous_error) return converged ? density : walked();

    const Real step = error * (density - previous) / (error - previous_error);
    Real next = density - step;
    if (next <= 0) next = kRestartDensity;
    next = vapor ? std::min(next, critical_density) : std::max(next, critical_density);

    // Once the steps reach the noise, more passes change nothing.
    const bool settled = std::abs(step) < 1e-12L * density && std::abs(density - previous) < 1e-5L * density;
    if (settled || (converged && pass >= kLeastPasses))
      return converged && slope_at(next) > 0 ? next : walked();
    previous = density;
    previous_error = error;
    density = next;
  }
  return walked();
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
