/*
 * Estimates viscosity and conductivity from temperature fits. In the generic correlations a liquid
 * takes its fit directly, while a gas adds to its dilute fit an excess that depends on reduced
 * density and on a scale built from Tc, Pc and molar mass. The handbook form has a fit for either
 * phase and no density term. The returned callables hold their own copies of the fits and choose
 * the branch from the state at each call.
 */
#include "engine/properties/realfluids/transport/generic_transport.h"

#include <algorithm>
#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/properties/realfluids/series.h"

namespace zor {
namespace {

constexpr Real kBar = 100;  // kPa

void WarnOutsideRange(const TransportFit& fit, const TransportState& state) {
  if (state.T >= fit.TLow && state.T <= fit.THigh) return;
  WarnOfTemperature(state.T, FormatLimit(fit.TLow) + " < T [K] < " + FormatLimit(fit.THigh), "",
                    state.HelpTopic);
}

Real DiluteGasValue(const TransportFit& fit, const TransportState& state) {
  WarnOutsideRange(fit, state);
  return fit.At(state.T);
}

std::optional<Real> LiquidValue(std::string_view property, const std::optional<TransportFit>& fit,
                                const TransportState& state) {
  if (!fit) return NoDataForSubstance(property);
  WarnOutsideRange(*fit, state);
  // Liquid fits are held at the ends of their range: with TLow = 300, a state at 280 warns and
  // gets the value at 300. DiluteGasValue warns too but extrapolates.
  return fit->At(std::clamp(state.T, fit->TLow, fit->THigh));
}

// The group that reduces a viscosity in micropoise.
Real InverseViscosityScale(const CorrespondingState& gas) {
  return RaiseToPower(gas.Tc, 1.0L / 6) / (std::sqrt(gas.MolWeight) * RaiseToPower(gas.Pc, 2.0L / 3));
}

CorrespondingState Reduced(const RealFluidConstants& fluid, const TransportState& state) {
  // The excess formulas take the critical pressure in bar, so a Pc of 5000 kPa goes in as 50.
  return {state.Density * fluid.Vc, fluid.Tc, fluid.Pc / kBar, fluid.MolWeight};
}

}  // namespace

Real TransportFit::At(Real t) const {
  const auto& [c0, c1, c2, c3] = Coef;
  switch (Form) {
    case FitForm::Cubic:
      return Unit * Polynomial(t, Coef);
    case FitForm::InverseCubic:
      return Unit * Polynomial(1 / t, Coef);
    case FitForm::Kinetic:
      return Unit * std::sqrt(t) / Polynomial(1 / t, {c0, c1, c2});
    case FitForm::Power:
      return Unit * c0 * RaiseToPower(t, c1);
    case FitForm::Exponential:
      return Unit * std::exp(c0 + c1 / t + c2 * t + c3 * t * t);
    case FitForm::PowerOfTen:
      return Unit * RaiseToPower(10, c0 + c1 / t + c2 * t + c3 * t * t);
    case FitForm::Critical:
      break;
  }
  // Critical is evaluated after the switch, so that each path returns. At t = c2 the inner power
  // vanishes and Unit * 10^c0 is left.
  return Unit * RaiseToPower(10, c0 + c1 * RaiseToPower(1 - t / c2, 2.0L / 7));
}

Real NonpolarExcessViscosity(const CorrespondingState& gas) {
  const Real q = Polynomial(gas.ReducedDensity, {1.023L, 0.23364L, 0.58533L, -0.40758L, 0.093324L});
  // At zero density q is 1.023 and q^4 - 1 about 0.095, not zero, so DenseGasViscosity leaves this
  // excess out below a reduced density of 0.1.
  return (Squared(q * q) - 1) / InverseViscosityScale(gas);
}

Real PolarExcessViscosity(const CorrespondingState& gas, int help_topic) {
  constexpr Real kHighestDensity = 2.6L;
  if (gas.ReducedDensity > kHighestDensity) WarnOfPressure("reduced density < 2.6", help_topic);
  const Real rho = std::min(gas.ReducedDensity, kHighestDensity);

  const Real xi = InverseViscosityScale(gas);
  if (rho <= 0.1L) return 1.656L * RaiseToPower(rho, 1.111L) / xi;
  if (rho <= 0.9L) return 0.0607L * RaiseToPower(9.045L * rho + 0.63L, 1.739L) / xi;
  // 2.2^3 is 10.648, so the correction starts near zero at 2.2 and the curve has no visible step
  // there.
  const Real correction = rho <= 2.2L ? 0 : 4.75e-4L * Squared(rho * rho * rho - 10.65L);
  return RaiseToPower(10, 4 - RaiseToPower(10, 0.6439L - 0.1005L * rho - correction)) / xi;
}

std::optional<Real> ExcessConductivity(const CorrespondingState& gas, Real zc) {
  const Real rho = gas.ReducedDensity;
  const Real scale = IntegerPower(5, zc) * gas.MolWeight * InverseViscosityScale(gas);
  // The pieces nearly meet: before the scale, at 0.5 the first gives 1.796e-5 and the second
  // 1.803e-5. The first is zero at zero density, which leaves the dilute value alone.
  if (rho <= 0.5L) return 5.8576e-5L * (std::exp(0.535L * rho) - 1) / scale;
  if (rho <= 2) return 5.48104e-5L * (std::exp(0.67L * rho) - 1.069L) / scale;
  if (rho <= 2.8L) return 1.2451584e-5L * (std::exp(1.155L * rho) + 2.016L) / scale;
  Fail(Msg::ConductivityPressureOutOfRange);
  return std::nullopt;
}

Real DenseGasViscosity(const TransportFit& dilute, const RealFluidConstants& fluid,
                       const TransportState& state) {
  const Real viscosity = DiluteGasValue(dilute, state);
  const CorrespondingState gas = Reduced(fluid, state);
  if (fluid.DipoleMoment >= kLeastPolarDipole) {
    return viscosity + kMicropoise * PolarExcessViscosity(gas, state.HelpTopic);
  }
  return gas.ReducedDensity < 0.1L ? viscosity : viscosity + kMicropoise * NonpolarExcessViscosity(gas);
}

std::optional<Real> DenseGasConductivity(const TransportFit& dilute, const RealFluidConstants& fluid,
                                         const TransportState& state) {
  const Real conductivity = DiluteGasValue(dilute, state);
  const Real zc = fluid.Pc * fluid.Vc / (fluid.SpecificGasConstant() * fluid.Tc);
  const std::optional<Real> excess = ExcessConductivity(Reduced(fluid, state), zc);
  // ExcessConductivity has already set the error when it gives nothing, so the empty result is
  // just passed on.
  return excess ? std::optional(conductivity + *excess) : std::nullopt;
}

TransportCorrelation GenericViscosity(const TransportFits& fits) {
  return [fits](const RealFluidConstants& fluid, const TransportState& state) -> std::optional<Real> {
    // Above Tc a state goes to the gas branch even when its quality is below 0.5;
    // GenericConductivity chooses by quality alone.
    if (IsLiquid(state) && state.T <= fluid.Tc) return LiquidValue("Viscosity", fits.Liquid, state);
    if (!fits.Gas) return NoDataForSubstance("Viscosity");
    return DenseGasViscosity(*fits.Gas, fluid, state);
  };
}

TransportCorrelation GenericConductivity(const TransportFits& fits) {
  return [fits](const RealFluidConstants& fluid, const TransportState& state) -> std::optional<Real> {
    if (IsLiquid(state)) return LiquidValue("Conductivity", fits.Liquid, state);
    if (!fits.Gas) return NoDataForConditions("Conductivity");
    return DenseGasConductivity(*fits.Gas, fluid, state);
  };
}

TransportCorrelation HandbookConductivity(const std::array<Real, 3>& gas, const std::array<Real, 3>& liquid) {
  const TransportFit liquid_fit{
      .Form = FitForm::Critical, .Unit = 1, .Coef = {liquid[0], liquid[1], liquid[2]}};
  return [gas, liquid_fit](const RealFluidConstants&, const TransportState& state) {
    // Two-phase states count as liquid here up to a quality of 0.999, not below 0.5 as in
    // IsLiquid.
    return state.Quality <= 0.999L ? liquid_fit.At(state.T) : Polynomial(state.T, gas);
  };
}

}  // namespace zor
