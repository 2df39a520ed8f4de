// The flashes that are given the temperature, and so search for a density.

#include <algorithm>

#include "engine/core/number_format.h"
#include "engine/properties/framework/flash_routines.h"
#include "engine/properties/framework/newton_search.h"

namespace zor {
namespace {

// Relative. So close to the saturation pressure, T and P say nothing about the quality.
constexpr Real kOnSaturationLine = 1e-7L;

Real IdealDensity(const RealFluidConstants& fluid, Real t, Real p) {
  return p / (fluid.SpecificGasConstant() * t);
}

Real DenseGasEstimate(const RealFluidConstants& fluid, Real t, Real p) {
  const Real reduced_p = p / fluid.Pc;
  const Real z = reduced_p > 10 ? 1 + 0.1L * std::exp(-0.36L * t / fluid.Tc) * (reduced_p - 10) : 0.91L;
  return std::min(IdealDensity(fluid, t, p) / z, 3 / fluid.Vc);
}

// A density with the pressure, and where Newton's last step to it was too small for its second order to
// show, the density that the step came from, along which u and s are carried rather than worked out again.
struct DensityRoot {
  Real Density;
  Real StepFrom = 0;
};

std::optional<DensityRoot> NewtonDensityRoot(const RealFluidModel& model, Real t, Real p, Real start,
                                             const NewtonBounds& bounds) {
  Real from = 0;
  const std::optional<Real> density = NewtonDensity(model, t, p, start, bounds, &from);
  return density ? std::optional(DensityRoot{*density, from}) : std::nullopt;
}

std::optional<DensityRoot> DensitySearchTP(const RealFluidModel& model, Real t, Real p, Real start, Real low,
                                           Real high, Real grow) {
  const NewtonBounds bounds{.DensityLow = low, .DensityHigh = high, .Shrink = 0.5L, .Grow = grow};
  if (const std::optional<DensityRoot> density = NewtonDensityRoot(model, t, p, start, bounds))
    return density;
  const Root root =
      FindRoot([&](Real density) { return model.Pressure(t, density) - p; }, {.Start = start,
                                                                              .Direction = Slope::Rising,
                                                                              .Tolerance = kPressureTolerance,
                                                                              .Low = low,
                                                                              .High = high,
                                                                              .FirstStep = 0.01L,
                                                                              .Shrink = 0.5L,
                                                                              .Grow = grow});
  return root.Found ? std::optional(DensityRoot{root.X}) : std::nullopt;
}

// Of p = rho R T (1 + B rho + C rho^2), where the second virial coefficient alone gives a root: the thin gas,
// a few Newton steps closer.
std::optional<Real> VirialDensity(const RealFluidModel& model, Real t, Real p) {
  const Real ideal = IdealDensity(model.Constants(), t, p);
  const Real vc = model.Constants().Vc;
  const Real b = model.ReducedSecondVirial(t) * vc;
  const Real discriminant = 1 + 4 * b * ideal;
  if (!(discriminant > 0)) return {};
  const Real second = 2 * ideal / (1 + std::sqrt(discriminant));
  // One Newton step on the cubic from the quadratic's root, where rho (1 + B rho) is already the ideal
  // density. A step that is not small against the root means the series no longer holds there.
  constexpr Real kLargestCorrection = 0.1L;
  const Real c = model.ReducedThirdVirial(t) * vc * vc;
  const Real slope = 1 + 2 * b * second + 3 * c * second * second;
  const Real step = c * second * second * second / slope;
  return slope > 0 && std::abs(step) < kLargestCorrection * second ? second - step : second;
}

// Where the isotherm has no loop, or only the slight one next to the critical point.
std::optional<DensityRoot> SupercriticalDensity(const RealFluidModel& model, Real t, Real p) {
  const RealFluidConstants& fluid = model.Constants();
  if (const std::optional<Real> virial = VirialDensity(model, t, p); virial && *virial < 0.5L / fluid.Vc) {
    if (const std::optional<DensityRoot> density =
            NewtonDensityRoot(model, t, p, *virial, {.Shrink = 0.5L, .Grow = 1.3L}))
      return density;
  }
  const Real estimate = DenseGasEstimate(fluid, t, p);
  if (const auto density = DensitySearchTP(model, t, p, estimate, 0, kUnbounded, 1.3L)) return density;
  // The estimate may lie beyond the density at which an equation's pressure turns down again.
  return DensitySearchTP(model, t, p, estimate / 3, 0, kUnbounded, 1.05L);
}

std::optional<DensityRoot> LiquidDensity(const RealFluidModel& model, Real t, Real p) {
  const RealFluidConstants& fluid = model.Constants();
  // Refining the saturated density costs more than the search, and the ancillary's own is start enough.
  if (const Real estimate = model.SatDensityEstimate(t, false); estimate > 0) {
    const NewtonBounds bounds{
        .DensityLow = LowestLiquidDensity(fluid, estimate), .Shrink = 0.5L, .Grow = 1.1L};
    if (const std::optional<DensityRoot> density = NewtonDensityRoot(model, t, p, estimate / 0.99L, bounds))
      return density;
  }
  const Real saturated = model.SatLiquidDensityAncillary(t);
  if (!(saturated > 0)) return {};
  const Real low = LowestLiquidDensity(fluid, saturated);
  if (const auto density = DensitySearchTP(model, t, p, saturated / 0.99L, low, kUnbounded, 1.1L))
    return density;

  // Next to the critical point they can differ so much that the equation has only a vapour to offer.
  if (model.Pressure(t, saturated) < p) return {};
  return p < fluid.Pc ? std::optional(DensityRoot{saturated / 0.999L}) : SupercriticalDensity(model, t, p);
}

std::optional<DensityRoot> VaporDensity(const RealFluidModel& model, Real t, Real p) {
  const RealFluidConstants& fluid = model.Constants();
  const Real start = std::min(IdealDensity(fluid, t, p), 0.5L / fluid.Vc);
  if (const std::optional<Real> virial = VirialDensity(model, t, p); virial && *virial < 0.5L / fluid.Vc) {
    const NewtonBounds bounds{.DensityHigh = 1 / fluid.Vc, .Shrink = 0.5L, .Grow = 1.3L};
    if (const std::optional<DensityRoot> density = NewtonDensityRoot(model, t, p, *virial, bounds))
      return density;
  }
  if (const auto density = DensitySearchTP(model, t, p, start, 0, 1 / fluid.Vc, 1.3L)) return density;
  // Likewise, next to the critical point. A denser root is the liquid's: where the ancillary's dew pressure
  // lies above the top of the equation's vapour branch, there is no vapour at this pressure.
  if (!(t > 0.97L * fluid.Tc)) return std::nullopt;
  const std::optional<DensityRoot> density = SupercriticalDensity(model, t, p);
  return density && density->Density <= 1 / fluid.Vc ? density : std::nullopt;
}

// Newton's method in density within the bounds of `search`, on the falling branch that it walks along.
FlashResult NewtonOnIsotherm(const RealFluidModel& model, Real t, StateInput given,
                             const RootSearch& search) {
  const NewtonBounds bounds{.DensityLow = search.Low,
                            .DensityHigh = search.High,
                            .Shrink = search.Shrink,
                            .Grow = search.Grow,
                            .Slope = -1};
  const std::optional<NewtonRoot> found = NewtonState(model, given, AtT(t), {t, search.Start}, bounds);
  if (!found) return {};
  return found->State(model);
}

std::string WithUnits(PropertyKind kind, Real value) {
  return FormatNumber(ConvertSIToUser(kind, value)) + " " + GetPropertyUnits(kind);
}

}  // namespace

// The ancillary and the equation differ a little, so the root may lie just below the saturated density.
Real LowestLiquidDensity(const RealFluidConstants& fluid, Real saturated) {
  return std::max(0.8L * saturated, std::min(1 / fluid.Vc, saturated));
}

FlashResult StateOnSide(const RealFluidModel& model, Real t, Real p, PhaseSide side) {
  std::optional<DensityRoot> density;
  if (t >= model.Constants().Tc) {
    density = SupercriticalDensity(model, t, p);
  } else if (side == PhaseSide::Liquid ||
             (side == PhaseSide::ByPressure && p > model.DewPressureAncillary(t))) {
    density = LiquidDensity(model, t, p);
  } else {
    density = VaporDensity(model, t, p);
  }
  if (!density) return {};
  const Real v = 1 / density->Density;
  if (density->StepFrom == 0) return SinglePhaseState(model, t, v, p);
  return SinglePhaseState(model.Constants(), t, v, p,
                          model.CaloricAfterStep(t, density->StepFrom, density->Density));
}

FlashResult FlashTP(const RealFluidModel& model, Real t, Real p) {
  const Real tc = model.Constants().Tc;
  // The critical terms of some equations are singular at Tc itself.
  if (t >= tc) return StateOnSide(model, t == tc ? JustAboveTc(tc) : t, p, PhaseSide::Vapor);

  const Real saturation_p = model.DewPressureAncillary(t);
  if (std::abs(p - saturation_p) < kOnSaturationLine * saturation_p) {
    Fail(Msg::StateOnSaturationLine, WithUnits(PropertyKind::Pressure, p),
         WithUnits(PropertyKind::Temperature, t));
    return {};
  }
  // Above the dew pressure is the liquid's side, also for a pseudo-pure fluid below its bubble pressure.
  FlashResult state = StateOnSide(model, t, p, p > saturation_p ? PhaseSide::Liquid : PhaseSide::Vapor);
  // Only a pressure that differs from Pc marks a dense state as a liquid.
  if (state && p == model.Constants().Pc) state->x = kVaporQuality;
  return state;
}

FlashResult FlashTX(const RealFluidModel& model, Real t, Real x) {
  Saturation saturation = SaturationAt(model, t);
  if (std::abs(saturation.Vapor.h - saturation.Liquid.h) < 1e-6L) {
    // The two ancillaries have met short of the critical point; the vapour's is tried a little higher.
    const Real warmer = std::min(1.0001L * t, model.Constants().Tc);
    saturation.Vapor = StateAt(model, t, 1 / model.SatVaporDensityAncillary(warmer));
  }
  return saturation.Mixture(x, model.SatPressureAncillary(t, x), PropertyKind::Quality);
}

FlashResult FlashAtTemperature(const RealFluidModel& model, Real t, StateInput given) {
  const RealFluidConstants& fluid = model.Constants();
  const Real max_density = kMaxReducedDensity / fluid.Vc;
  StateSearch isotherm(given, [&](Real density) { return SinglePhaseState(model, t, 1 / density); });
  // As a rule h, u and s fall with the density. A gas thinner than this is ideal to the last digit.
  RootSearch search{
      .Direction = Slope::Falling, .Tolerance = kCaloricTolerance, .Low = 1e-18L, .High = max_density};
  search.Shrink = 0.01L;

  if (t > fluid.Tc) {
    search.Start = IdealDensity(fluid, t, fluid.Pc);
    // The entropy falls with the density on every isotherm. So do h and u from the start on, as far as the
    // turn of a dense fluid: a root that Newton's method reaches while they keep falling is the one that the
    // search from the start meets first. Where an equation takes some slopes by differences, Newton's method
    // converges only linearly and stops short of the search's root, by some 1e-10: h and u keep the search.
    const bool newton = given.Kind == PropertyKind::Entropy || model.HasExactSlopes();
    if (newton) {
      if (FlashResult state = NewtonOnIsotherm(model, t, given, search)) return state;
    }
    search.Direction = Slope::AsAtStart;
    if (FlashResult state = isotherm.Find(search)) return state;
    return isotherm.Scan(search.Low, max_density, kCaloricTolerance);
  }

  // Refining the saturated densities costs more than the search, and far from the dome they do not matter.
  if (t < kFarFromTc * fluid.Tc) {
    const Saturation estimate = EstimatedSaturation(model, t, t);
    if (const Real x = estimate.IsothermalQualityOf(given); IsFarFromDome(x)) {
      RootSearch near = search;
      near.Start = x > 1 ? (near.High = 1 / estimate.Vapor.v) : (near.Low = 1 / estimate.Liquid.v);
      if (x < 1) near.Grow = 1.05L;
      const FlashResult state = NewtonOnIsotherm(model, t, given, near);
      if (state && (x < 1 || state->P <= estimate.Vapor.P)) return state;
    }
  }

  const Saturation saturation = SaturationAt(model, t);
  const Real x = saturation.IsothermalQualityOf(given);
  if (x >= 0 && x <= 1) return saturation.IsothermalMixture(x);
  if (x > 1) {
    search.Start = search.High = 1 / saturation.Vapor.v;
    FlashResult vapor = NewtonOnIsotherm(model, t, given, search);
    if (!vapor) vapor = isotherm.Find(search);
    if (vapor && vapor->P > saturation.Vapor.P) {
      // The ancillary lets in some supersaturated vapour. A true one with the same value goes before it.
      const FlashResult thinner = isotherm.Scan(search.Low, 0.9L / vapor->v, kCaloricTolerance);
      return thinner ? thinner : vapor;
    }
    // A liquid compressed far enough has more h or u than the saturated vapour, and than any vapour at T;
    // its entropy is always below the saturated liquid's.
    if (vapor || given.Kind == PropertyKind::Entropy || Failed()) return vapor;
    search.High = max_density;
  }
  search.Start = search.Low = 1 / saturation.Liquid.v;
  search.FirstStep = 1e-5L;  // h may have its minimum close by
  search.Grow = 1.05L;
  if (FlashResult liquid = NewtonOnIsotherm(model, t, given, search)) return liquid;
  if (FlashResult liquid = isotherm.Find(search)) return liquid;
  // A cold liquid's h rises with its density, by v (1 - T beta) dP, and so does the u of one compressed until
  // P exceeds T (dP/dT)_v. Then the root lies above the saturated density: so also where the ancillary's
  // density lies below the equation's own, and a compressed liquid's h lies below the saturated liquid's.
  search.Direction = Slope::Rising;
  return isotherm.Find(search);
}

}  // namespace zor
