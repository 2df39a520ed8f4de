/*
 * Works out a real fluid's properties from its reduced Helmholtz energy, an ideal and a residual
 * part in tau = Tc / T and delta = density * Vc, and its saturation lines from ancillary fits.
 * What depends on temperature alone is kept in a ring of eight memos, so further calls at the same
 * temperature pay only for the density. Saturation densities start from a fit and, where the fluid
 * asks for it, are refined until the equation of state gives the fitted vapour pressure. Const
 * methods write to the memos, so one model serves one thread at a time.
 */
#include "engine/properties/realfluids/helmholtz_fluid.h"

#include <algorithm>
#include <cmath>

#include "engine/properties/framework/newton_search.h"
#include "engine/properties/realfluids/ideal_gas_part.h"

namespace zor {
namespace {

// Of Tc.
constexpr Real kNewtonRefinementBelow = 0.98L;

}  // namespace

// residual_ is built from fluid_, not from the definition, which has been moved from by then. This
// relies on fluid_ being declared before residual_ in the class.
HelmholtzFluid::HelmholtzFluid(FluidDefinition definition)
    : fluid_(std::move(definition)), residual_(fluid_.Residual) {
  // The index is the quality, 0 for the bubble line and 1 for the dew line.
  // SatTemperatureAncillary looks both up by it, so that an inversion need not work out its end
  // and start again.
  for (const int quality : {0, 1}) {
    const auto log_pressure_at = [&](Real t) { return LogSatPressure(t, quality); };
    sat_lines_[quality] = {UnrememberedSatPressure(fluid_.Constants.Tc, quality),
                           SatPressureStartOf(log_pressure_at, fluid_.Constants.Tc)};
  }
}

// Temperatures must match exactly. The reference holds only until its slot is taken again, so a
// caller that keeps one must not go through eight new temperatures meanwhile.
HelmholtzFluid::Memo& HelmholtzFluid::MemoAt(Real t) const {
  if (memos_[newest_].T == t) return memos_[newest_];
  for (Memo& memo : memos_) {
    if (memo.T == t) return memo;
  }
  // Slots are taken in turn, and a hit on an older one does not renew it. The first temperature
  // goes into slot 1, the eighth into slot 0, and the ninth overwrites slot 1.
  newest_ = (newest_ + 1) % memos_.size();
  Memo& memo = memos_[newest_];
  memo.T = t;
  // Isotherm and Ideal keep their old contents behind these flags, so the flags must be tested
  // before either is read.
  memo.HasIsotherm = memo.HasIdeal = false;
  memo.BubblePressure = memo.DewPressure = memo.LiquidDensity = memo.VaporDensity = std::nullopt;
  // Must be cleared with the memo, or SatDensityEstimate would hand out the density of the slot's
  // former temperature.
  estimates_[newest_] = {};
  return memo;
}

const ResidualEquation::Isotherm& HelmholtzFluid::IsothermAt(Real t, int slopes) const {
  Memo& memo = MemoAt(t);
  if (!memo.HasIsotherm) residual_.Prepare(fluid_.Constants.Tc / t, memo.Isotherm, slopes);
  memo.HasIsotherm = true;
  // Slopes are only ever added. After a pressure has prepared none, a call for 2 completes the
  // same isotherm, and a later call for 1 finds enough.
  if (slopes > memo.Isotherm.Slopes) residual_.PrepareSlopes(memo.Isotherm, slopes);
  return memo.Isotherm;
}

ReducedDerivatives HelmholtzFluid::IdealAt(Real t, Real delta) const {
  Memo& memo = MemoAt(t);
  const Real tau = fluid_.Constants.Tc / t;
  if (!memo.HasIdeal) IdealTermsAt(fluid_.Ideal, tau, memo.Ideal);
  memo.HasIdeal = true;
  return IdealHelmholtz(fluid_.Ideal, memo.Ideal, tau, delta);
}

// ResidualDDelta already carries the factor delta, so 1 plus it is the compressibility factor P /
// (rho R T).
Real HelmholtzFluid::Pressure(Real t, Real density) const {
  const Real compressibility = 1 + residual_.ResidualDDelta(IsothermAt(t, 0), density * fluid_.Constants.Vc);
  return compressibility * density * fluid_.Constants.SpecificGasConstant() * t;
}

// The T members carry the factor tau, which gives u = R T (tau dphi/dtau) and s = R (tau dphi/dtau
// - phi) with no further reduction.
CaloricValues HelmholtzFluid::Caloric(Real t, Real density) const {
  const ResidualEquation::Isotherm& isotherm = IsothermAt(t, 1);
  const Real delta = density * fluid_.Constants.Vc;
  const ReducedDerivatives ideal = IdealAt(t, delta);
  const ReducedDerivatives residual = residual_.ResidualCaloric(isotherm, delta);
  const Real r = fluid_.Constants.SpecificGasConstant();
  const Real energy = ideal.T + residual.T;
  return {.u = r * t * energy, .s = r * (energy - ideal.Value - residual.Value)};
}

PressureSlope HelmholtzFluid::PressureWithSlope(Real t, Real density) const {
  const ResidualEquation::DensitySlopes slopes =
      residual_.ResidualDDeltaWithSlope(IsothermAt(t, 0), density * fluid_.Constants.Vc);
  const Real r = fluid_.Constants.SpecificGasConstant();
  // In the order of Pressure's own product, so that the two agree to the last bit.
  return {.P = (1 + slopes.D) * density * r * t, .ByDensity = r * t * (1 + 2 * slopes.D + slopes.DD)};
}

// With exact slopes a single pass yields the pressure, its slope and what the caloric properties
// need. The result is kept, so that CaloricAfterStep can follow a last density step without
// summing the equation again.
PressureSlope HelmholtzFluid::PressureWithCaloricSlope(Real t, Real density) const {
  if (fluid_.Residual.Slopes != Derivatives::Exact) return PressureWithSlope(t, density);
  // Value, D and DD are those of PressureWithSlope's own sums, operation for operation.
  const ReducedDerivatives residual =
      residual_.ResidualHelmholtz(IsothermAt(t, 1), density * fluid_.Constants.Vc);
  last_caloric_slope_ = {t, density, residual};
  const Real r = fluid_.Constants.SpecificGasConstant();
  return {.P = (1 + residual.D) * density * r * t, .ByDensity = r * t * (1 + 2 * residual.D + residual.DD)};
}

CaloricValues HelmholtzFluid::CaloricAfterStep(Real t, Real from, Real density) const {
  if (fluid_.Residual.Slopes != Derivatives::Exact) return Caloric(t, density);
  const ResidualEquation::Isotherm& isotherm = IsothermAt(t, 1);
  const Real vc = fluid_.Constants.Vc;
  // Both must match exactly. Otherwise the expansion point is evaluated afresh, so the order of
  // calls affects the cost and not the result.
  const bool remembered = last_caloric_slope_.T == t && last_caloric_slope_.Density == from;
  const ReducedDerivatives at =
      remembered ? last_caloric_slope_.Residual : residual_.ResidualHelmholtz(isotherm, from * vc);
  // D and DT are delta d/ddelta of the value and of T, DD and DDT delta^2 d2/ddelta2.
  const Real step = (density - from) / from;
  // A second-order expansion in the relative step: from 100 to 101 kg/m3 the step is 0.01, and the
  // value gains 0.01 D + 0.00005 DD. What is left out grows with the cube of the step, so it suits
  // small steps only, and from must not be zero.
  const Real value = at.Value + (at.D + at.DD * step / 2) * step;
  const Real by_tau = at.T + (at.DT + at.DDT * step / 2) * step;
  const ReducedDerivatives ideal = IdealAt(t, density * vc);
  const Real r = fluid_.Constants.SpecificGasConstant();
  const Real energy = ideal.T + by_tau;
  return {.u = r * t * energy, .s = r * (energy - ideal.Value - value)};
}

StateSlopes HelmholtzFluid::Slopes(Real t, Real density) const {
  const ResidualEquation::Isotherm& isotherm = IsothermAt(t, 2);
  const Real delta = density * fluid_.Constants.Vc;
  const ReducedDerivatives ideal = IdealAt(t, delta);
  const ReducedDerivatives residual = residual_.AllDerivatives(isotherm, delta);
  // The pressure's own sum, which differs from residual.D where the equation takes it by differences.
  const Real d =
      fluid_.Residual.Slopes == Derivatives::Exact ? residual.D : residual_.ResidualDDelta(isotherm, delta);
  const Real r = fluid_.Constants.SpecificGasConstant();
  const Real energy = ideal.T + residual.T;
  const Real cv = -r * (ideal.TT + residual.TT);
  // Only the residual part has a mixed derivative, as the ideal part is ln delta plus a function
  // of tau.
  const Real p_by_t = density * r * (1 + d - residual.DT);
  // The slopes of u and s share cv and p_by_t, which keeps them consistent: ds/dT = cv / T, and
  // ds/drho = -(dP/dT) / rho^2 by Maxwell's relation. Both density slopes divide by the density,
  // so it must not be zero.
  return {.P = (1 + d) * density * r * t,
          .PByT = p_by_t,
          .PByDensity = r * t * (1 + 2 * d + residual.DD),
          .u = r * t * energy,
          .UByT = cv,
          .UByDensity = r * t * residual.DT / density,
          .s = r * (energy - ideal.Value - residual.Value),
          .SByT = cv / t,
          .SByDensity = -p_by_t / (density * density)};
}

// The ideal part adds 1 to D and -1 to DD, from ln delta. Over the whole energy 2 D + DD is
// therefore the 1 + 2 D + DD that PressureWithSlope forms from the residual alone.
ReducedDerivatives HelmholtzFluid::AllDerivatives(Real t, Real density) const {
  const ResidualEquation::Isotherm& isotherm = IsothermAt(t, 2);
  const Real delta = density * fluid_.Constants.Vc;
  const ReducedDerivatives a = IdealAt(t, delta);
  const ReducedDerivatives b = residual_.AllDerivatives(isotherm, delta);
  return {a.Value + b.Value, a.D + b.D, a.DD + b.DD, a.T + b.T, a.TT + b.TT, a.DT + b.DT};
}

Real HelmholtzFluid::SatPressureAncillary(Real t, Real quality) const {
  return SatPressureIn(MemoAt(std::min(t, fluid_.Constants.Tc)), quality);
}

// Without a dew line the quality does not matter. With one the pressure is linear in it: 1000 kPa
// at the bubble and 900 at the dew line give 975 at a quality of 0.25.
Real HelmholtzFluid::SatPressureIn(Memo& memo, Real quality) const {
  const Real t = memo.T;
  if (!memo.BubblePressure) memo.BubblePressure = AncillaryPressure(fluid_.SatPressure, fluid_.Constants, t);
  if (!fluid_.DewPressure) return *memo.BubblePressure;
  if (!memo.DewPressure) memo.DewPressure = AncillaryPressure(*fluid_.DewPressure, fluid_.Constants, t);
  return (1 - quality) * *memo.BubblePressure + quality * *memo.DewPressure;
}

// Must keep to the formula of SatPressureIn, since SatPressureSlope subtracts one from the other.
// It does not cap t at Tc, which is left to the callers.
Real HelmholtzFluid::UnrememberedSatPressure(Real t, Real quality) const {
  const Real bubble = AncillaryPressure(fluid_.SatPressure, fluid_.Constants, t);
  if (!fluid_.DewPressure) return bubble;
  return (1 - quality) * bubble + quality * AncillaryPressure(*fluid_.DewPressure, fluid_.Constants, t);
}

Real HelmholtzFluid::SatPressureSlope(Real t, Real quality) const {
  constexpr Real kStep = 1e-6L;  // relative; the slope only steers, and the pressure at t is remembered
  t = std::min(t, fluid_.Constants.Tc);
  // The step goes downwards, so it never passes Tc. At 300 K it is 0.0003 K.
  const Real below = t * (1 - kStep);
  return (SatPressureAncillary(t, quality) - UnrememberedSatPressure(below, quality)) / (t - below);
}

Real HelmholtzFluid::SatLiquidDensityAncillary(Real t) const {
  t = std::min(t, fluid_.Constants.Tc);
  Memo& memo = MemoAt(t);
  // The reference outlasts SatDensity because everything called there stays at this same t, and so
  // takes no new slot.
  if (!memo.LiquidDensity) memo.LiquidDensity = SatDensity(t, SaturationSide::Liquid);
  return *memo.LiquidDensity;
}

Real HelmholtzFluid::SatVaporDensityAncillary(Real t) const {
  t = std::min(t, fluid_.Constants.Tc);
  Memo& memo = MemoAt(t);
  if (!memo.VaporDensity) memo.VaporDensity = SatDensity(t, SaturationSide::Vapor);
  return *memo.VaporDensity;
}

// Applies to BelowCriticalPoint alone: within 0.00001 K of Tc on either side of the dome, or as
// soon as a liquid's fit has come down to the critical density.
bool HelmholtzFluid::IsCriticalByRule(const Ancillary& ancillary, Real t, bool vapor, Real guess) const {
  constexpr Real kNearCriticalTemperature = 0.00001L;
  return ancillary.Refine == Refinement::BelowCriticalPoint &&
         (fluid_.Constants.Tc - t <= kNearCriticalTemperature ||
          (!vapor && guess <= 1 / fluid_.Constants.Vc));
}

Real HelmholtzFluid::SatDensityEstimate(Real t, bool vapor) const {
  t = std::min(t, fluid_.Constants.Tc);
  Memo& memo = MemoAt(t);
  // The slot number is recovered from the memo's address, so the memo has to be an element of
  // memos_.
  Real& estimate = estimates_[static_cast<size_t>(&memo - memos_.data())][vapor ? 1 : 0];
  // An estimate is positive; one that is not a number is only worked out again.
  if (!(estimate > 0)) estimate = SatDensityEstimateAt(t, vapor, SatPressureIn(memo, vapor ? 1 : 0));
  return estimate;
}

Real HelmholtzFluid::SatDensitySlope(Real t, bool vapor) const {
  constexpr Real kStep = 1e-6L;  // relative, as for the pressure's slope
  t = std::min(t, fluid_.Constants.Tc);
  const Real below = t * (1 - kStep);
  const Real at_below = SatDensityEstimateAt(below, vapor, UnrememberedSatPressure(below, vapor ? 1 : 0));
  return (SatDensityEstimate(t, vapor) - at_below) / (t - below);
}

Real HelmholtzFluid::SatDensityEstimateAt(Real t, bool vapor, Real pressure) const {
  const RealFluidConstants& constants = fluid_.Constants;
  const Ancillary& ancillary = vapor ? fluid_.SatVaporDensity : fluid_.SatLiquidDensity;
  const Real critical_density = 1 / constants.Vc;
  const Real guess = AncillaryDensity(ancillary, constants, t, pressure);
  if (IsCriticalByRule(ancillary, t, vapor, guess)) return critical_density;
  // Polynomials pass through zero at the cold end of their range or below it.
  if (guess <= 0) return vapor ? pressure / (constants.SpecificGasConstant() * t) : critical_density;
  // Some fits, meant for lower temperatures, cross the critical density just below Tc. A vapour is never
  // denser than the critical point, nor a liquid thinner.
  return vapor ? std::min(guess, critical_density) : std::max(guess, critical_density);
}

Real HelmholtzFluid::SatDensity(Real t, SaturationSide side) const {
  constexpr Real kSmallCorrection = 0.05L;

  const RealFluidConstants& constants = fluid_.Constants;
  const bool vapor = side == SaturationSide::Vapor;
  const Ancillary& ancillary = vapor ? fluid_.SatVaporDensity : fluid_.SatLiquidDensity;
  const Real critical_density = 1 / constants.Vc;
  const Real pressure = SatPressureAncillary(t, vapor ? 1 : 0);

  const Real guess = SatDensityEstimate(t, vapor);
  if (ancillary.Refine == Refinement::None || IsCriticalByRule(ancillary, t, vapor, guess)) return guess;
  // At the critical point the two phases are one, whatever loop the equation of state still has there.
  if (t >= constants.Tc) return critical_density;

  // Away from the critical point, Newton's steps on the pressure's own slope reach the root that the
  // secant reaches, in a third of the passes. Where they do not, or closer to it, the secant has its say.
  std::optional<Real> refined;
  if (t < kNewtonRefinementBelow * constants.Tc) {
    // Each phase is held to its own side of the critical density, so Newton's steps cannot settle
    // on the other phase's root.
    const NewtonBounds bounds{.DensityLow = vapor ? 0 : critical_density,
                              .DensityHigh = vapor ? critical_density : NewtonBounds{}.DensityHigh};
    refined = NewtonDensity(*this, t, pressure, guess, bounds);
  }
  if (!refined) {
    const auto pressure_at = [&](Real density) { return Pressure(t, density); };
    const auto slope_at = [&](Real density) { return PressureWithSlope(t, density).ByDensity; };
    refined = RefineSatDensity(pressure_at, slope_at, pressure, guess, critical_density, side);
  }
  // IfSmall trusts the fit over a distant root: from a guess of 800 kg/m3, a correction of 40 or
  // more is dropped and the guess returned.
  const bool refused =
      ancillary.Refine == Refinement::IfSmall && std::abs(*refined - guess) >= kSmallCorrection * guess;
  return refused ? guess : *refined;
}

Real HelmholtzFluid::LogSatPressure(Real t, Real quality) const {
  // A line between the two of a pseudo-pure fluid is not a fit of the logarithm.
  if (fluid_.DewPressure && quality != 0) {
    return quality == 1 ? LogAncillaryPressure(*fluid_.DewPressure, fluid_.Constants, t)
                        : std::log(UnrememberedSatPressure(t, quality));
  }
  return LogAncillaryPressure(fluid_.SatPressure, fluid_.Constants, t);
}

std::optional<Real> HelmholtzFluid::SatTemperatureAncillary(Real p, Real quality) const {
  const RealFluidConstants& constants = fluid_.Constants;
  // Written this way round so that a pressure that is not a number is turned away too.
  if (!(p > 0)) return std::nullopt;
  const auto log_pressure_at = [&](Real t) { return LogSatPressure(t, quality); };
  const bool on_line = quality == 0 || quality == 1;
  const SatLine line = on_line ? sat_lines_[quality == 1]
                               : SatLine{UnrememberedSatPressure(constants.Tc, quality),
                                         SatPressureStartOf(log_pressure_at, constants.Tc)};
  if (p < line.AtTc) return InvertSatPressure(log_pressure_at, p, constants.Tc, line.Start);
  // Covers the gap where a fit ends below Pc. With 3740 kPa at Tc and a Pc of 3755, 3750 gives Tc
  // and 3760 gives nothing.
  if (p <= std::max(line.AtTc, constants.Pc)) return constants.Tc;
  return std::nullopt;
}

// Unlike Conductivity, this does not test for an empty correlation, so each definition has to
// supply one.
std::optional<Real> HelmholtzFluid::Viscosity(const TransportState& state) const {
  return CheckedTransportValue("Viscosity", fluid_.Viscosity(fluid_.Constants, state));
}

std::optional<Real> HelmholtzFluid::Conductivity(const TransportState& state) const {
  if (!fluid_.Conductivity) return NoDataForSubstance("Conductivity");
  return CheckedTransportValue("Conductivity", fluid_.Conductivity(fluid_.Constants, state));
}

// Needs a fluid for which HasSurfaceTension is true. Outside the fit's range it warns but still
// returns a value, and from Tc on that is 0, where 1 - T/Tc would turn negative under a fractional
// power. For SulfurHexafluoride at 0.9 Tc, 0.05488 * 0.1^1.289 is 0.00282.
Real HelmholtzFluid::SurfaceTension(Real t, int help_topic) const {
  const SurfaceTensionFit& fit = *fluid_.SurfaceTension;
  if (t < fit.TLow || t > fit.THigh) {
    WarnOfTemperature(t, FormatLimit(fit.TLow) + " K < T < " + FormatLimit(fit.THigh) + " K", "", help_topic);
  }
  return t < fluid_.Constants.Tc ? SumOfPowers(1 - t / fluid_.Constants.Tc, fit.Terms) : 0;
}

}  // namespace zor
