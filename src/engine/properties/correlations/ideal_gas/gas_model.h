#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/properties/correlations/ideal_gas/gas_data.h"

namespace zor {

inline constexpr Real kUniversalGasConstant = 8.31434L;  // kJ/kmol-K

// Energies are per kmol.
struct GasConstants {
  std::string Name;
  Real MolWeight = 0;
  Real RGas = kUniversalGasConstant;
  // The reference state.
  Real T0 = 298.15L;  // K
  Real P0 = 100;      // kPa
  Real H0 = 0;
  Real S0 = 0;
  Real Cp0 = 0;       // only for first guesses of a temperature
  Real PlotTMin = 0;  // K
  Real PlotTMax = 0;
  std::optional<Real> DipoleMoment;  // debye
  std::optional<Real> EpsK;          // K
  std::optional<Real> SigmaA;        // Angstrom
  std::optional<Real> HFusion;
  std::optional<GasDataRec> GasData;
};

enum class CaloricProperty { Enthalpy, Entropy, HeatCapacity };

// One species: its constants and its functions of temperature, per kmol and in kJ and K. Every call that
// names the gas shares it, whatever the unit system.
class GasModel {
 public:
  explicit GasModel(GasConstants constants) : constants_(std::move(constants)) {}
  virtual ~GasModel() = default;

  const GasConstants& Constants() const { return constants_; }

  virtual Real IdealEnthalpy(Real t) const;
  // At the pressure P0.
  Real IdealEntropy(Real t) const;
  virtual Real HeatCapacity(Real t) const;

  // The line for the warnings list, when t is outside the range of that property's correlation.
  virtual std::optional<std::string> RangeWarning(CaloricProperty property, Real t) const = 0;
  virtual std::string_view PhaseText() const { return "ideal gas"; }

 protected:
  // Makes the two functions pass through the reference state.
  void SetReferenceOffsets();

  // For a correlation with inverse powers of T. Towards 0 K, which is where the default guess puts a
  // temperature in K or R, those run wild and give an energy balance false roots. So below half of `t_low`,
  // the lower end of its range, the gas gets a constant heat capacity: the one at PlotTMin.
  void LimitExtrapolation(Real t_low);

 private:
  struct ColdGas {
    Real Below;  // K
    Real Cp;
  };

  bool IsCold(Real t) const { return cold_ && t < cold_->Below; }

  virtual Real CorrelatedEnthalpy(Real t) const = 0;
  virtual Real CorrelatedEntropy(Real t) const = 0;

  GasConstants constants_;
  Real h_offset_ = 0;
  Real s_offset_ = 0;
  std::optional<ColdGas> cold_;
};

}  // namespace zor
