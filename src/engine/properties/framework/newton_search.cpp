#include "engine/properties/framework/newton_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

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

constexpr int kStepsBeyondBound = 3;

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

struct Step {
  Real T = 0;
  Real Density = 0;
};

// Where the last step started, whose slopes show how they bend along the next one.
struct LastPoint {
  StateSlopes At;
  Real T;
  Real Density;
};

// Along an isochore the slope in T is heeded where it bends, as NewtonDensity does along an isotherm: only
// where it bends the slope by less than half, as close to the root.
Real StepAlongIsochore(const Row& a, Real t, const Row* last, Real last_t) {
  const Real plain = -a.Miss / a.ByT;
  if (!last || t == last_t) return plain;
  const Real bent = a.ByT + (a.ByT - last->ByT) / (t - last_t) * plain / 2;
  return bent > a.ByT / 2 && bent < 2 * a.ByT ? -a.Miss / bent : plain;
}

Step StepOf(const Row& a, const Row& b) {
  const Real determinant = a.ByT * b.ByDensity - a.ByDensity * b.ByT;
  return {(a.ByDensity * b.Miss - b.ByDensity * a.Miss) / determinant,
          (b.ByT * a.Miss - a.ByT * b.Miss) / determinant};
}

// A liquid's pressure bends sharply with its density, and the step that heeds it saves a state. The slopes
// are taken halfway along the plain step, as they moved along the last one, which mostly points the same way;
// the bent step is kept where it is close to the plain one.
Step BentStep(const Row& a, const Row& b, const Row& last_a, const Row& last_b, Real moved_t,
              Real moved_density, Real t, Real density) {
  const Step plain = StepOf(a, b);
  if (moved_t == 0 || moved_density == 0) return plain;
  const Real along = std::abs(moved_density) / density > std::abs(moved_t) / t ? plain.Density / moved_density
                                                                               : plain.T / moved_t;
  const auto halfway = [&](const Row& at, const Row& last) {
    return Row{at.Miss, at.ByT + (at.ByT - last.ByT) * along / 2,
               at.ByDensity + (at.ByDensity - last.ByDensity) * along / 2};
  };
  const Step bent = StepOf(halfway(a, last_a), halfway(b, last_b));
  const auto close = [](Real x, Real y) { return std::abs(x - y) < std::abs(y) / 2; };
  return close(bent.T, plain.T) && close(bent.Density, plain.Density) ? bent : plain;
}

// The step from `at`, heeding how the slopes bent since `last` where that saves steps: along an isochore,
// and for a liquid whose pressure is given.
Step NewtonStep(const StateSlopes& at, Real t, Real density, StateInput first, StateInput second,
                const std::optional<LastPoint>& last, Real critical_density) {
  const Row a = RowOf(at, density, first);
  const bool fixed_t = second.Kind == PropertyKind::Temperature;
  if (fixed_t) return {0, -a.Miss / a.ByDensity};
  if (second.Kind == PropertyKind::Volume) {
    const Row last_a = last ? RowOf(last->At, density, first) : Row{};
    return {StepAlongIsochore(a, t, last ? &last_a : nullptr, last ? last->T : 0), 0};
  }
  const Row b = RowOf(at, density, second);
  if (!last || first.Kind != PropertyKind::Pressure || !(density > critical_density)) return StepOf(a, b);
  return BentStep(a, b, RowOf(last->At, last->Density, first), RowOf(last->At, last->Density, second),
                  t - last->T, density - last->Density, t, density);
}

// The u and s of a liquid hardly fix its volume: du - T ds = -P dv, and P is small beside the liquid's
// stiffness, so that a step on u and s themselves overshoots the volume until T is within a fraction of a
// degree. Along an isentrope, though, du = -P dv = P dP / K with K = rho^2 (dP/drho)_s nearly constant, so
// that u - u_root = (P^2 - P_root^2) / 2K. The step goes to the given s at the pressure that this gives, from
// the miss of u at this pressure and the given s: u - T s moves by -P dv - (s - s_given) dT on the way there
// along the isobar, to second order.
Step ToIsentropicPressure(const StateSlopes& at, Real t, Real density, StateInput first, StateInput second) {
  const bool entropy_first = first.Kind == PropertyKind::Entropy;
  const Real u = (entropy_first ? second : first).Value;
  const Real entropy_miss = at.s - (entropy_first ? first : second).Value;
  const Real v_by_t = at.PByT / (at.PByDensity * density * density);  // along the isobar
  const Real s_by_t = at.SByT - at.SByDensity * at.PByT / at.PByDensity;
  const Real energy_miss = at.u - u - t * entropy_miss + entropy_miss * entropy_miss / (2 * s_by_t) +
                           at.P * v_by_t * entropy_miss / s_by_t;
  const Real stiffness = density * density * at.PByDensity + t * at.PByT * at.PByT / at.UByT;
  // Where the root lies at less than half the pressure, halfway there.
  const Real square = at.P * at.P;
  const Real pressure = std::sqrt(std::max(square - 2 * stiffness * energy_miss, square / 4));
  const Real determinant = at.SByT * at.PByDensity - at.SByDensity * at.PByT;
  const Real pressure_miss = at.P - pressure;
  return {(at.SByDensity * pressure_miss - at.PByDensity * entropy_miss) / determinant,
          (at.PByT * entropy_miss - at.SByT * pressure_miss) / determinant};
}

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
  const Real critical_density = 1 / model.Constants().Vc;
  std::optional<LastPoint> last;
  Real previous = kUnbounded;
  int steps_beyond = 0;
  for (int step = 0; step < kMostSteps && !Failed(); ++step) {
    CheckUserInterrupt();
    const StateSlopes at = step == 0 && at_start ? *at_start : model.Slopes(t, density);
    if (!(at.PByDensity > 0)) return {};  // off the stable branch, or not a number
    if (fixed_t || fixed_density) {
      const Row a = RowOf(at, density, first);
      if (bounds.Slope * (fixed_t ? a.ByDensity : a.ByT) < 0) return {};
    }
    const auto [dt, dd] = bounds.ToIsentropicPressure
                              ? ToIsentropicPressure(at, t, density, first, second)
                              : NewtonStep(at, t, density, first, second, last, critical_density);
    if (bounds.HeedsBend) last = LastPoint{at, t, density};
    if (!std::isfinite(dt) || !std::isfinite(dd)) return {};
    const Real size = std::max(std::abs(dt) / t, std::abs(dd) / density);
    if (IsLastStep(size, step == 0 && !bounds.FirstStepMayBeLast ? 0 : previous, quadratic)) {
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
    const bool beyond = t + dt > bounds.THigh || t + dt < bounds.TLow;
    steps_beyond = beyond ? steps_beyond + 1 : 0;
    if (bounds.GiveUpBeyondBound && steps_beyond == kStepsBeyondBound) return {};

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
                                  const NewtonBounds& bounds, Real* step_from) {
  if (step_from) *step_from = 0;
  Real density = start;
  const bool quadratic = model.HasExactSlopes();
  Real previous = kUnbounded;
  // The slope at the last density, which gives the curvature of the isotherm from the second step on: a
  // liquid's is strong, and a step that heeds it saves a pressure.
  std::optional<PressureSlope> last;
  Real last_density = 0;
  for (int step = 0; step < kMostSteps && !Failed(); ++step) {
    CheckUserInterrupt();
    const PressureSlope at =
        step_from ? model.PressureWithCaloricSlope(t, density) : model.PressureWithSlope(t, density);
    if (!(at.ByDensity > 0)) return {};
    Real change = -(at.P - p) / at.ByDensity;
    // Heeded only where it bends the slope by less than half, as close to the root.
    if (last && density != last_density) {
      const Real curvature = (at.ByDensity - last->ByDensity) / (density - last_density);
      const Real bent = at.ByDensity + curvature * change / 2;
      if (bent > at.ByDensity / 2 && bent < 2 * at.ByDensity) change = -(at.P - p) / bent;
    }
    last = at;
    last_density = density;
    if (!std::isfinite(change)) return {};
    const Real size = std::abs(change) / density;
    if (IsLastStep(size, previous, quadratic)) {
      // Along a last step, which is never larger than kLargestLastStep, u and s are carried to second order.
      if (step_from) *step_from = density;
      return density + change;
    }
    previous = size;
    density += AllowedShare(density, change, bounds.DensityLow, bounds.DensityHigh, bounds) * change;
  }
  return {};
}

namespace {

// One end of the dome at a trial (T, rho), where the density follows T as a saturated one does.
struct SaturatedEnd {
  Real Density;
  Real Pressure;       // the ancillary's, as a saturated state has it
  Real PressureSlope;  // along the saturation line
  StateSlopes At;
  // The density's change with a step dT along the line is DensityMiss + DensityByT dT.
  Real DensityMiss = 0;
  Real DensityByT = 0;
};

// A refined density is held to the ancillary's pressure; the one that is not is the ancillary's own.
// `pressure_slope` is that of the ancillary's pressure at the end's quality, where the caller has it.
SaturatedEnd EndAt(const RealFluidModel& model, Real t, std::optional<Real> density, bool vapor,
                   std::optional<Real> pressure_slope) {
  constexpr Real kStep = 1e-6L;  // relative, for the slope of the ancillary's density, which only steers
  const Real quality = vapor ? 1 : 0;
  const bool refined = model.RefinesSatDensity(vapor);
  if (!refined || !density) density = model.SatDensityEstimate(t, vapor);
  SaturatedEnd end{*density, model.SatPressureAncillary(t, quality),
                   pressure_slope ? *pressure_slope : model.SatPressureSlope(t, quality),
                   model.Slopes(t, *density)};
  if (refined) {
    end.DensityMiss = -(end.At.P - end.Pressure) / end.At.PByDensity;
    end.DensityByT = -(end.At.PByT - end.PressureSlope) / end.At.PByDensity;
  } else {
    const Real below = t * (1 - kStep);
    end.DensityByT = (end.Density - model.SatDensityEstimate(below, vapor)) / (t - below);
  }
  return end;
}

// A property of one end as it changes once its density follows T: Value + Miss + ByT dT.
struct Linear {
  Real Value, Miss, ByT;
};

Linear EndProperty(const SaturatedEnd& end, PropertyKind kind) {
  const StateSlopes& at = end.At;
  const Real v = 1 / end.Density;
  Real by_t = 0, by_density = -v * v;  // of the volume
  Real value = v;
  switch (kind) {
    case PropertyKind::Enthalpy:  // u + P_sat v, with the ancillary's pressure as a saturated state has it
      value = at.u + end.Pressure * v;
      by_t = at.UByT + end.PressureSlope * v;
      by_density = at.UByDensity - end.Pressure * v * v;
      break;
    case PropertyKind::Entropy:
      value = at.s;
      by_t = at.SByT;
      by_density = at.SByDensity;
      break;
    default:
      break;
  }
  return {value, by_density * end.DensityMiss, by_t + by_density * end.DensityByT};
}

Linear Lever(const Linear& liquid, const Linear& vapor, Real x) {
  return {std::lerp(liquid.Value, vapor.Value, x), std::lerp(liquid.Miss, vapor.Miss, x),
          std::lerp(liquid.ByT, vapor.ByT, x)};
}

// The mixture's property, as IsothermalMixture has it: the lever rule on h, s and v, and u = h - P v with
// the lever rule on the pressure too.
Linear MixtureProperty(const SaturatedEnd& liquid, const SaturatedEnd& vapor, Real x, PropertyKind kind) {
  if (kind != PropertyKind::IntEnergy) {
    return Lever(EndProperty(liquid, kind), EndProperty(vapor, kind), x);
  }
  const Linear h = MixtureProperty(liquid, vapor, x, PropertyKind::Enthalpy);
  const Linear v = MixtureProperty(liquid, vapor, x, PropertyKind::Volume);
  const Real p = std::lerp(liquid.Pressure, vapor.Pressure, x);
  const Real p_by_t = std::lerp(liquid.PressureSlope, vapor.PressureSlope, x);
  return {h.Value - p * v.Value, h.Miss - p * v.Miss, h.ByT - p_by_t * v.Value - p * v.ByT};
}

// A trial on the line of quality x.
struct LinePoint {
  SaturatedEnd Liquid;
  SaturatedEnd Vapor;
  Linear Property;
  Real Miss;  // of the given value, as the refined states would have it to first order
  Real Slope;
};

// Without densities, at the ancillary's.
LinePoint LineAt(const RealFluidModel& model, Real x, StateInput given, Real t,
                 std::optional<Real> liquid_density = {}, std::optional<Real> vapor_density = {}) {
  LinePoint point{EndAt(model, t, liquid_density, false, {})};
  // The two ends of a pure fluid share their pressure.
  const std::optional<Real> shared_slope =
      model.Constants().PseudoPure ? std::nullopt : std::optional(point.Liquid.PressureSlope);
  point.Vapor = EndAt(model, t, vapor_density, true, shared_slope);
  point.Property = MixtureProperty(point.Liquid, point.Vapor, x, given.Kind);
  const Linear& at = point.Property;
  // A volume spans decades along the line, and its logarithm is nearly straight in T.
  if (given.Kind == PropertyKind::Volume) {
    point.Miss = std::log((at.Value + at.Miss) / given.Value);
    point.Slope = at.ByT / at.Value;
  } else {
    point.Miss = at.Value + at.Miss - given.Value;
    point.Slope = at.ByT;
  }
  return point;
}

// The densities after a step dt from `from`: along the line for a short step, or the ancillary's again for a
// long one, along which the line bends too much.
std::optional<Real> DensityAfter(const SaturatedEnd& from, Real t, Real dt) {
  constexpr Real kShortStep = 0.002L;  // relative
  if (std::abs(dt) > kShortStep * t) return std::nullopt;
  return from.Density + from.DensityMiss + from.DensityByT * dt;
}

}  // namespace

std::optional<LineRoot> NewtonOnQualityLine(const RealFluidModel& model, Real x, StateInput given,
                                            const RootSearch& search) {
  const Real critical_density = 1 / model.Constants().Vc;
  const NewtonBounds bounds{
      .TLow = search.Low, .THigh = search.High, .Shrink = search.Shrink, .Grow = search.Grow};
  const bool quadratic = model.HasExactSlopes();

  // The bounded search takes its direction from a first step, and walks from the start in the direction of
  // the root that this gives. A root that it could not reach that way, or one that its first step passes by
  // without a change of sign, is not the one that it finds.
  Real t = search.Start;
  LinePoint point = LineAt(model, x, given, t);
  const Real first_step_miss = LineAt(model, x, given, t * (1 + search.FirstStep)).Miss;
  const bool rising = first_step_miss > point.Miss;
  const bool below_at_start = point.Miss < 0;
  const bool root_above = below_at_start == rising;
  const Real passed_by = t * (root_above ? 1 + search.FirstStep : 1 - search.FirstStep);

  // A trial that leaves the branch, or the slope of the start, is taken back halfway, and so on: the bounded
  // search would not have gone beyond it either.
  constexpr int kMostHalvings = 8;
  constexpr Real kLongestLeap = 4;
  constexpr Real kRoundingOfFlatLine = 1e-12L;  // relative
  Real last_taken = kUnbounded;
  const auto is_sound = [&](const LinePoint& at) {
    return at.Liquid.At.PByDensity > 0 && at.Vapor.At.PByDensity > 0 &&
           at.Liquid.Density > critical_density && at.Vapor.Density > 0 &&
           at.Vapor.Density < critical_density && (rising ? at.Slope > 0 : at.Slope < 0) &&
           std::isfinite(at.Miss);
  };
  if (!is_sound(point)) return {};
  Real previous = kUnbounded;
  for (int step = 0; step < kMostSteps && !Failed(); ++step) {
    CheckUserInterrupt();
    const Real dt = -point.Miss / point.Slope;
    const Real d_liquid = point.Liquid.DensityMiss + point.Liquid.DensityByT * dt;
    const Real d_vapor = point.Vapor.DensityMiss + point.Vapor.DensityByT * dt;
    if (!std::isfinite(dt) || !std::isfinite(d_liquid) || !std::isfinite(d_vapor)) return {};
    const Real size = std::max({std::abs(dt) / t, std::abs(d_liquid) / point.Liquid.Density,
                                std::abs(d_vapor) / point.Vapor.Density});
    // Where the line is flat, the miss's rounding moves T by more than a search would heed.
    if (IsLastStep(size, previous, quadratic) || size <= kRoundingOfFlatLine) {
      const Real root = t + dt;
      if ((root > search.Start) != root_above) return {};
      if (root_above ? root < passed_by : root > passed_by) {
        const Real passed_miss = root_above ? first_step_miss : LineAt(model, x, given, passed_by).Miss;
        if ((passed_miss < 0) == below_at_start) return {};
      }
      return LineRoot{root, point.Property.ByT};
    }
    previous = size;

    // Where the line flattens, a step may leap over the nearest root to a farther one: each step goes at
    // most a few times as far as the one before.
    Real taken = AllowedShare(t, dt, bounds.TLow, bounds.THigh, bounds) * dt;
    if (std::abs(taken) > kLongestLeap * last_taken) taken = std::copysign(kLongestLeap * last_taken, taken);
    // At the bound already, with the root beyond it, as from a start at the triple point: no root in range.
    // (A step of nothing where T has settled still lets the densities settle.)
    if (taken == 0 && dt != 0) return {};
    LinePoint next = LineAt(model, x, given, t + taken, DensityAfter(point.Liquid, t, taken),
                            DensityAfter(point.Vapor, t, taken));
    for (int halving = 0; !is_sound(next); ++halving) {
      if (halving == kMostHalvings || Failed()) return {};
      taken /= 2;
      next = LineAt(model, x, given, t + taken, DensityAfter(point.Liquid, t, taken),
                    DensityAfter(point.Vapor, t, taken));
    }
    t += taken;
    last_taken = std::abs(taken);
    point = next;
  }
  return {};
}

int SureSignOnQualityLine(const RealFluidModel& model, Real x, StateInput given, Real t) {
  // Farther from the ancillary's density, the second order of the refinement may tell.
  constexpr Real kLargestCorrection = 0.01L;  // relative
  constexpr Real kRounding = 1e-9L;           // relative
  if (!(t < model.Constants().Tc)) return 0;
  const LinePoint point = LineAt(model, x, given, t);
  const auto is_close = [](const SaturatedEnd& end) {
    return end.At.PByDensity > 0 && std::abs(end.DensityMiss) <= kLargestCorrection * end.Density;
  };
  if (!is_close(point.Liquid) || !is_close(point.Vapor)) return 0;
  // A refused refinement leaves the ancillary's value; an accepted one moves it by about the correction.
  const Linear& at = point.Property;
  const Real unrefined = at.Value - given.Value;
  const Real margin = 2 * std::abs(at.Miss) + kRounding * (std::abs(at.Value) + std::abs(given.Value));
  if (!(std::abs(unrefined) > margin) || !(std::abs(unrefined + at.Miss) > margin)) return 0;
  return unrefined > 0 ? 1 : -1;
}

}  // namespace zor
