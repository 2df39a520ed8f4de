/*
 * Finds a state of an ideal gas in two steps: first the temperature from the inputs, then the
 * wanted property from that temperature. A given T is used as it is, P with v gives it by formula,
 * and h, u or s takes a root search that starts from a constant-heat-capacity guess. The work is
 * per kmol in SI units, so callers pass values through GasFromUser before and GasToUser after.
 * Failures travel in the shared error state, which is why steps test Failed() before they go on.
 */
#include "engine/properties/correlations/ideal_gas/gas_state.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/core/run_state.h"
#include "engine/core/warnings.h"
#include "engine/properties/framework/call_checks.h"
#include "engine/properties/framework/root_search.h"
#include "engine/properties/realfluids/transport/correlation.h"

namespace zor {
namespace {

// In K. The pieces of a correlation may fail to meet by this much; elsewhere a root has twelve digits.
constexpr Real kLargestGap = 1e-3L;

// The factor multiplies on the way in and divides on the way out. On a mass basis with a molar
// mass of 28.97, 1.005 kJ/kg-K becomes 29.1 kJ/kmol-K; a temperature or pressure has the factor 1.
Real PerKmolFactor(const GasModel& gas, PropertyKind kind) {
  return IsSpecific(kind) && !g_settings.Units.MolarBasis ? gas.Constants().MolWeight : 1;
}

// Refers to the gas and the inputs without copying them, so it must not outlive the call that
// supplied them.
class GasState {
 public:
  GasState(const GasModel& gas, std::span<const StateInput> given)
      : gas_(gas), constants_(gas.Constants()), r_(constants_.RGas), given_(given) {}

  Real Temperature() const {
    if (const auto t = Given(PropertyKind::Temperature)) return *t;
    if (const auto h = Given(PropertyKind::Enthalpy)) return TemperatureAtEnergy(*h, 0);
    if (const auto u = Given(PropertyKind::IntEnergy)) return TemperatureAtEnergy(*u, r_);
    if (const auto s = Given(PropertyKind::Entropy)) return TemperatureAtEntropy(*s);
    // Only P with v is left here, and both are dereferenced untested, so the inputs must already
    // have been checked. 100 kPa and 24.9 m3/kmol give 2490 / 8.31434 = 299.5 K.
    return *Given(PropertyKind::Pressure) * *Given(PropertyKind::Volume) / r_;
  }

  Real Pressure(Real t) const {
    if (const auto p = Given(PropertyKind::Pressure)) return *p;
    if (const auto v = Given(PropertyKind::Volume)) return r_ * t / *v;
    // Solves s = IdealEntropy(T) - R ln(P/P0) for P. This path uses the entropy correlation
    // whatever property is wanted, so it checks that range itself.
    const Real p = constants_.P0 * std::exp((gas_.IdealEntropy(t) - *Given(PropertyKind::Entropy)) / r_);
    CheckGasRange(gas_, CaloricProperty::Entropy, t);
    return p;
  }

  Real Entropy(Real t) const { return gas_.IdealEntropy(t) - r_ * CheckedLn(Pressure(t) / constants_.P0); }

 private:
  std::optional<Real> Given(PropertyKind kind) const {
    for (const StateInput& input : given_) {
      if (input.Kind == kind) return input.Value;
    }
    return {};
  }

  // Of the energy h - r T.
  Real TemperatureAtEnergy(Real energy, Real r) const {
    // Solves energy - (H0 - r T0) = (Cp0 - r)(T - T0) for T, where r is 0 for h and R for u. With
    // H0 = 0, Cp0 = 29.1 and h = 2910 the guess is 298.15 + 100 = 398.15 K.
    const Real guess = constants_.T0 + (energy - constants_.H0 + r * constants_.T0) / (constants_.Cp0 - r);
    const auto residual = [&](Real t) { return gas_.IdealEnthalpy(t) - r * t - energy; };
    // The tolerance is on the residual, so the gap in K is multiplied by a heat capacity to give
    // kJ/kmol. For the entropy it is multiplied by c/T0, the slope of s at T0.
    return Search(residual, guess, kLargestGap * constants_.Cp0, CaloricProperty::Enthalpy);
  }

  // With the pressure or the volume.
  Real TemperatureAtEntropy(Real s) const {
    // At constant volume the pressure rises with T inside Entropy, so s climbs with cp - R instead
    // of cp.
    const Real heat_capacity = constants_.Cp0 - (Given(PropertyKind::Volume) ? r_ : 0);
    const Real guess = constants_.T0 * std::exp((s - Entropy(constants_.T0)) / heat_capacity);
    // Entropy takes the logarithm of a pressure that comes from the inputs; if that failed, the
    // guess is of no use.
    if (Failed()) return kNoProperty;
    const auto residual = [&](Real t) { return Entropy(t) - s; };
    return Search(residual, guess, kLargestGap * heat_capacity / constants_.T0, CaloricProperty::Entropy);
  }

  // A constant heat capacity can guess far outside the range, where a correlation has false roots.
  Real Search(const Residual& residual, Real guess, Real tolerance, CaloricProperty property) const {
    // The inner max keeps the upper bound above the lower one, as std::clamp requires, even when
    // PlotTMax is zero. With T0 = 298.15 a guess of 20 K starts at 149.075 K.
    const Real start = std::clamp(guess, constants_.T0 / 2, std::max(constants_.T0, constants_.PlotTMax));
    const Root root =
        FindRoot(residual, {.Start = start, .Direction = Slope::Rising, .Tolerance = tolerance});
    if (!root.Found) {
      // A cancelled search keeps its own message instead of being reported as one that did not
      // converge.
      return FailedWith(Msg::Cancelled) ? kNoProperty : Reject(Msg::FunctionNotConverged, "The Temperature");
    }
    // The range is checked at the root alone, so trial temperatures of the search leave no
    // warnings.
    CheckGasRange(gas_, property, root.X);
    return root.X;
  }

  const GasModel& gas_;
  const GasConstants& constants_;
  const Real r_;
  const std::span<const StateInput> given_;
};

}  // namespace

Real GasFromUser(const GasModel& gas, PropertyKind kind, Real value) {
  return ConvertUserToSI(kind, value) * PerKmolFactor(gas, kind);
}

Real GasToUser(const GasModel& gas, PropertyKind kind, Real value) {
  return ConvertSIToUser(kind, value / PerKmolFactor(gas, kind));
}

Real GasProperty(const GasModel& gas, PropertyKind wanted, std::span<const StateInput> given) {
  const GasState state(gas, given);
  const Real t = state.Temperature();
  if (Failed()) return kNoProperty;
  const Real r = gas.Constants().RGas;
  switch (wanted) {
    case PropertyKind::Pressure:
      return state.Pressure(t);
    case PropertyKind::Volume:
      return r * t / state.Pressure(t);
    case PropertyKind::Entropy: {
      const Real s = state.Entropy(t);
      // Comes after the entropy is calculated, because CheckGasRange adds nothing once that has
      // failed.
      CheckGasRange(gas, CaloricProperty::Entropy, t);
      return s;
    }
    case PropertyKind::Enthalpy:
    case PropertyKind::IntEnergy:
      if (t < 0) return Reject(Msg::NegativeAbsoluteTemperature);
      CheckGasRange(gas, CaloricProperty::Enthalpy, t);
      return gas.IdealEnthalpy(t) - (wanted == PropertyKind::IntEnergy ? r * t : 0);
    default:
      return t;
  }
}

void CheckGasRange(const GasModel& gas, CaloricProperty property, Real t) {
  if (Failed() || g_run.JacobianPass) return;
  if (const std::optional<std::string> warning = gas.RangeWarning(property, t)) AddWarning(*warning);
}

Real GasTransportProperty(const GasModel& gas, PropertyKind kind, Real t, int help_topic) {
  // The gas must have GasData, as it is dereferenced untested; TIdealGas::Viscosity and
  // Conductivity reject a gas without it first.
  const GasDataRec& data = *gas.Constants().GasData;
  const bool viscosity = kind == PropertyKind::Viscosity;
  const std::optional<Real> value =
      viscosity ? ViscosityCorrelation(data, t) : ConductivityCorrelation(data, t);
  if (!value) return Reject(Msg::PropertyDataUnavailable, viscosity ? "Viscosity" : "Thermal conductivity");

  const GasTransportFit& fit = viscosity ? data.Viscosity : data.Conductivity;
  if (!Failed() && !IsWithinRange(t, fit.TMin, fit.TMax)) {
    WarnOfTemperature(
        t, FormatLimit(fit.TMin) + " < T [K] < " + FormatLimit(fit.TMax),
        fmt::format(" for {} of {}", viscosity ? "Viscosity" : "Conductivity", gas.Constants().Name),
        help_topic);
  }
  return *value;
}

}  // namespace zor
