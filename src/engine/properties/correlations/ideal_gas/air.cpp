// Air as an ideal gas. The heat capacity of Lemmon, Jacobsen, Penoncello and Friend, J. Phys. Chem. Ref. Data
// 29 (2000) 331, gives the enthalpy up to 2000 K and the entropy up to 300 K; closed forms carry on from
// there.

#include "engine/properties/correlations/ideal_gas/air.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/settings.h"
#include "engine/properties/framework/fluid_state.h"
#include "engine/properties/realfluids/series.h"

namespace zor {
namespace {

constexpr Real kEnthalpyJoint = 2000;
constexpr Real kEntropyJoint = 300;
// Below this the functions go on along their tangents, so that an iteration finds its way back from any
// temperature, even a negative one. It lies below the default guess of 1 K or 1 R. (Placeholders that barely
// change with T, 0.001 x |T|, would leave an energy balance started from that guess stranded there.)
constexpr Real kLowestTemperature = 0.5L;
// From here up the enthalpy is the correlation's, unless an error is pending: then the calculation is about
// to report it, and the enthalpy is this.
constexpr Real kCorrelatedFrom = 10;
constexpr Real kEnthalpyAfterError = -99;

struct Mode {
  Real N;
  Real Theta;  // K
};

constexpr Real kN1 = 3.490888032L;
constexpr Real kN2 = 2.395525583e-6L;
constexpr Real kN3 = 7.172111248e-9L;
constexpr Real kN4 = -3.115413101e-13L;
constexpr Real kN5 = 0.223806688L;
constexpr Mode kVibrations[] = {{0.791309509L, 3364.011L}, {0.212236768L, 2242.45L}};
constexpr Mode kElectronic = {0.197938904L, 11580.4L};

// The electronic level's population over that of the ground state.
Real Excitation(Real t) { return 2 * std::exp(-kElectronic.Theta / t) / 3; }

Real CpOverR(Real t) {
  Real sum = Polynomial(t, {kN1, kN2, kN3, kN4}) + kN5 / (t * std::sqrt(t));
  for (const Mode& mode : kVibrations) {
    const Real q = std::exp(-mode.Theta / t);
    sum += mode.N * q * Squared(mode.Theta / t / (1 - q));
  }
  const Real q = Excitation(t);
  return sum + kElectronic.N * q * Squared(kElectronic.Theta / t / (1 + q));
}

// In kJ/kmol, and negative.
Real HeatBelowLowest(Real t) {
  return kUniversalGasConstant * CpOverR(kLowestTemperature) * (t - kLowestTemperature);
}

Real EnthalpyOverR(Real t) {
  Real sum = t * Polynomial(t, {kN1, kN2 / 2, kN3 / 3, kN4 / 4}) - 2 * kN5 / std::sqrt(t);
  for (const Mode& mode : kVibrations) sum += mode.N * mode.Theta / (std::exp(mode.Theta / t) - 1);
  return sum - kElectronic.N * kElectronic.Theta / (1 + Excitation(t));
}

Real EntropyOverR(Real t) {
  Real sum = kN1 * std::log(t) + t * Polynomial(t, {kN2, kN3 / 2, kN4 / 3}) - kN5 / (1.5L * t * std::sqrt(t));
  for (const Mode& mode : kVibrations) {
    const Real q = std::exp(-mode.Theta / t);
    sum += mode.N * (mode.Theta / t * q / (1 - q) - std::log(1 - q));
  }
  const Real q = Excitation(t);
  return sum + kElectronic.N * (std::log(1 + q) + kElectronic.Theta / t * q / (1 + q));
}

// In kJ/kg-K; it goes with DryAirEnthalpyRaw.
Real DryAirEntropyRaw(Real t) {
  const Real root = std::sqrt(t);
  return -18101000 / (3 * t * t * t) + 853030 / (2 * t * t) - 118180 / (1.5L * t * root) + 6447.8L / t -
         300.72L / root - 0.13861L * std::log(t) + 6.9614e-5L * t;
}

GasConstants AirConstants() {
  return {
      .Name = "Air",
      .MolWeight = kAirMolarMass,
      .T0 = 300,
      .P0 = 101.325L,
      .H0 = 8702.525767L,
      .S0 = 165.157677L,
      .Cp0 = 29,
      .PlotTMin = 273.15L,
      .PlotTMax = 3000,
      .DipoleMoment = 0,
      .EpsK = 103.3L,
      .SigmaA = 3.6L,
      .GasData = GasDataRec{.Viscosity = {TransportForm::PolynomialInRoot,
                                          80,
                                          2000,
                                          {-8.075522e-6L, 1.423553e-6L, 8.800868e-9L, -1.246198e-10L}},
                            .Conductivity = {TransportForm::Polynomial,
                                             80,
                                             1500,
                                             {0.001002328L, 9.043956e-5L, -2.902134e-8L, 4.639952e-12L}}},
  };
}

class AirGas : public GasModel {
 public:
  AirGas() : GasModel(AirConstants()) { SetReferenceOffsets(); }

  Real IdealEnthalpy(Real t) const override {
    return t >= kCorrelatedFrom && Failed() ? kEnthalpyAfterError : GasModel::IdealEnthalpy(t);
  }

  Real HeatCapacity(Real t) const override {
    if (t < kEnthalpyJoint + 2) return kUniversalGasConstant * CpOverR(std::max(t, kLowestTemperature));
    return (IdealEnthalpy(t + 0.1L) - IdealEnthalpy(t - 0.1L)) / 0.2L;
  }

  std::optional<std::string> RangeWarning(CaloricProperty property, Real t) const override {
    if (IsWithinRange(t, property == CaloricProperty::HeatCapacity ? 0 : 100, 3500)) return {};
    const bool entropy = property == CaloricProperty::Entropy;
    if (!entropy && !g_settings.Options.ShowWarnings) return {};
    return "Air" + MessageText(Msg::CorrelationRange) + (entropy ? "100<T<3500" : "100<T<3500 K");
  }

 private:
  Real CorrelatedEnthalpy(Real t) const override {
    if (t < kLowestTemperature) return CorrelatedEnthalpy(kLowestTemperature) + HeatBelowLowest(t);
    if (t > kEnthalpyJoint) return kAirMolarMass * DryAirEnthalpyRaw(t);
    return kUniversalGasConstant * EnthalpyOverR(t) + enthalpy_shift_;
  }

  Real CorrelatedEntropy(Real t) const override {
    if (t < kLowestTemperature)
      return CorrelatedEntropy(kLowestTemperature) + HeatBelowLowest(t) / kLowestTemperature;
    if (t > kEntropyJoint) return kAirMolarMass * DryAirEntropyRaw(t);
    return kUniversalGasConstant * EntropyOverR(t) + entropy_shift_;
  }

  // These make the branches meet.
  const Real enthalpy_shift_ = kAirMolarMass * DryAirEnthalpyRaw(kEnthalpyJoint) -
                               kUniversalGasConstant * EnthalpyOverR(kEnthalpyJoint);
  const Real entropy_shift_ =
      kAirMolarMass * DryAirEntropyRaw(kEntropyJoint) - kUniversalGasConstant * EntropyOverR(kEntropyJoint);
};

}  // namespace

Real DryAirEnthalpyRaw(Real t) {
  const Real root = std::sqrt(t);
  return -18101000 / (2 * t * t) + 853030 / t - 236360 / root - 6447.8L * std::log(t) + 300.72L * root -
         0.13861L * t + 3.4807e-5L * t * t;
}

std::shared_ptr<const GasModel> NewAirGas() { return std::make_shared<AirGas>(); }

}  // namespace zor
