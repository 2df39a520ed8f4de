#include "engine/properties/framework/newton_search.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/properties/framework/root_search.h"

namespace zor {
namespace {

constexpr int kMostSteps = 40;
// Relative. A long double carries some 19 digits, and more steps than this would only stir rounding.
constexpr Real kConverged = 1e-14L;
// Once the steps shrink, each by the ratio r to the one before, step k leaves an error of no more than about
// r step_k where some slopes are taken by differences and the method converges linearly, and of about
// r^2 step_k where they are exact and it converges quadratically. Where that is this small the step is taken,
// and the state is not worked out once more only to confirm it.
constexpr Real kErrorLeft = 1e-15L;
constexpr Real kLargestLastStep = 1e-5L;

// Relative. The second order of a last step this small is below the rounding of what it carries.
constexpr Real kCarriedStep = 1e-8L;

// Whether a step of `size` after one of `previous`, both relative, ends the search.
bool IsLastStep(Real size, Real previous, bool quadratic) {
  if (size <= kConverged) return true;
  if (size > kLargestLastStep || !(previous > size)) return false;
  const Real ratio = size / previous;
  return (quadratic ? ratio * ratio : ratio) * size <= kErrorLeft;
}

struct Row {
  Real Miss;
  Real ByT;
  Real ByDensity;
};

Row RowOf(const StateSlopes& at, Real density, StateInput given) {
  switch (given.Kind) {
    case PropertyKind::Pressure:
      return {at.P - given.Value, at.PByT, at.PByDensity};
    case PropertyKind::Enthalpy: {
      // h = u + P / rho
      const Real v = 1 / density;
      return {at.u + at.P * v - given.Value, at.UByT + at.PByT * v,
              at.UByDensity + (at.PByDensity - at.P * v) * v};
    }
    case PropertyKind::IntEnergy:
      return {at.u - given.Value, at.UByT, at.UByDensity};
    default:
      return {at.s - given.Value, at.SByT, at.SByDensity};
  }
}

bool IsFixed(PropertyKind kind) { return kind == PropertyKind::Temperature || kind == PropertyKind::Volume; }

// The largest share of a step that stays within the bounds and the factors.
Real AllowedShare(Real x, Real step, Real low, Real high, const NewtonBounds& bounds) {
  if (step == 0) return 1;
  const Real target = x + step;
  const Real limit = step > 0 ? std::min(x * bounds.Grow, high) : std::max(x * bounds.Shrink, low);
  // Never onto a bound itself: half the way there, so that a root next to one is still reached.
  const bool beyond = step > 0 ? target > limit : target < limit;
  if (!beyond) return 1;
  const bool is_bound = limit == (step > 0 ? high : low);
  return (limit - x) / step * (is_bound ? 0.5L : 1);
}

}  // namespace

std::optional<NewtonRoot> NewtonState(const RealFluidModel& model, StateInput first, StateInput second,
                                      TemperatureDensity start, const NewtonBounds& bounds,
                                      const StateSlopes* at_start) {
  if (IsFixed(first.Kind)) std::swap(first, second);
  const bool fixed_t = second.Kind == PropertyKind::Temperature;
  const bool fixed_density = second.Kind == PropertyKind::Volume;
  Real t = fixed_t ? second.Value : start.T;
  Real density = fixed_density ? 1 / second.Value : start.Density;

  const bool quadratic = model.HasExactSlopes();
  Real previous = kUnbounded;
  for (int step = 0; step < kMostSteps && !Failed(); ++step) {
    CheckUserInterrupt();
    const StateSlopes at = step == 0 && at_start ? *at_start : model.Slopes(t, density);
    if (!(at.PByDensity > 0)) return {};  // off the stable branch, or not a number
    const Row a = RowOf(at, density, first);
    Real dt = 0, dd = 0;
    if (fixed_t || fixed_density) {
      const Real slope = fixed_t ? a.ByDensity : a.ByT;
      if (bounds.Slope * slope < 0) return {};
      (fixed_t ? dd : dt) = -a.Miss / slope;
    } else {
      const Row b = RowOf(at, density, second);
      const Real determinant = a.ByT * b.ByDensity - a.ByDensity * b.ByT;
      dt = (a.ByDensity * b.Miss - b.ByDensity * a.Miss) / determinant;
      dd = (b.ByT * a.Miss - a.ByT * b.Miss) / determinant;
    }
    if (!std::isfinite(dt) || !std::isfinite(dd)) return {};
    const Real size = std::max(std::abs(dt) / t, std::abs(dd) / density);
    if (IsLastStep(size, previous, quadratic)) {
      NewtonRoot root{t + dt, density + dd};
      if (size <= kCarriedStep) {
        root.Carried = at;
        root.Carried->P += at.PByT * dt + at.PByDensity * dd;
        root.Carried->u += at.UByT * dt + at.UByDensity * dd;
        root.Carried->s += at.SByT * dt + at.SByDensity * dd;
      }
      return root;
    }
    previous = size;

    const Real share = std::min(AllowedShare(t, dt, bounds.TLow, bounds.THigh, bounds),
                                AllowedShare(density, dd, bounds.DensityLow, bounds.DensityHigh, bounds));
    t += share * dt;
    density = bounds.LogDensity ? density * std::exp(share * dd / density) : density + share * dd;
  }
  return {};
}

FluidState NewtonRoot::State(const RealFluidModel& model, std::optional<Real> p) const {
  if (!Carried)
    return p ? SinglePhaseState(model, T, 1 / Density, *p) : SinglePhaseState(model, T, 1 / Density);
  return SinglePhaseState(model.Constants(), T, 1 / Density, p.value_or(Carried->P),
                          {Carried->u, Carried->s});
}

std::optional<Real> NewtonDensity(const RealFluidModel& model, Real t, Real p, Real start,
                                  const NewtonBounds& bounds) {
  Real density = start;
  const bool quadratic = model.HasExactSlopes();
  Real previous = kUnbounded;
  for (int step = 0; step < kMostSteps && !Failed(); ++step) {
    CheckUserInterrupt();
    const PressureSlope at = model.PressureWithSlope(t, density);
    if (!(at.ByDensity > 0)) return {};
    const Real change = -(at.P - p) / at.ByDensity;
    if (!std::isfinite(change)) return {};
    const Real size = std::abs(change) / density;
    if (IsLastStep(size, previous, quadratic)) return density + change;
    previous = size;
    density += AllowedShare(density, change, bounds.DensityLow, bounds.DensityHigh, bounds) * change;
  }
  return {};
}

}  // namespace zor
