#pragma once

#include <span>
#include <vector>

#include "engine/properties/framework/real_fluid_model.h"
#include "engine/properties/realfluids/helmholtz_terms.h"

namespace zor {

// The ideal-gas part with its derivatives by tau.
ReducedDerivatives IdealHelmholtz(const IdealGasPart& part, Real tau, Real delta);

// The same in two halves, the same to the last bit, for a caller that meets one temperature at many
// densities: what each set of terms gives at tau, and the part at a density from those.
void IdealTermsAt(const IdealGasPart& part, Real tau, std::vector<ReducedDerivatives>& terms);
ReducedDerivatives IdealHelmholtz(const IdealGasPart& part, std::span<const ReducedDerivatives> terms_at_tau,
                                  Real tau, Real delta);

// Older equations state the heat capacity of the ideal gas instead. What follows turns it into terms.

// The ideal gas at T and P has the enthalpy h (kJ/kmol) and the entropy s (kJ/kmol-K).
struct IdealGasReference {
  Real T;
  Real P;
  Real h = 0;
  Real s = 0;
};

enum class HeatCapacityUnit { GasConstant, PerKilogram, PerKilomole };

// A sum of whole powers of T, or of tau.
struct IdealHeatCapacity {
  HeatCapacityUnit Unit = HeatCapacityUnit::GasConstant;
  bool InTau = false;
  std::vector<Monomial> Powers;
};

// cp/R = Constant + Sinh1 + Cosh + Sinh2, where a term (n, u) is n ((u/T)/sinh(u/T))^2, or likewise with
// cosh. Aly and Lee, Fluid Phase Equilib. 6 (1981) 169.
struct HyperbolicHeatCapacity {
  struct Term {
    Real n;
    Real u;
  };
  Real Constant;
  Term Sinh1;
  Term Cosh;
  Term Sinh2;
};

// Integrates the heat capacity from the reference temperature.
IdealGasTerms FromHeatCapacity(const RealFluidConstants& fluid, const IdealHeatCapacity& cp,
                               const IdealGasReference& reference);

// These integrate with no lower limit: the reference's h and s include the constants of integration.
IdealGasTerms FromIndefiniteIntegral(const RealFluidConstants& fluid, const IdealHeatCapacity& cp,
                                     const IdealGasReference& reference);
IdealGasTerms FromIndefiniteIntegral(const RealFluidConstants& fluid, const HyperbolicHeatCapacity& cp,
                                     const IdealGasReference& reference);

// Shifts the enthalpy and entropy of `terms` so that they meet those of `other` at tau.
void JoinAt(Real tau, const IdealGasTerms& other, IdealGasTerms& terms);

// Planck-Einstein terms whose theta is given as a temperature.
std::vector<PlanckEinsteinTerm> InKelvin(const RealFluidConstants& fluid,
                                         std::vector<PlanckEinsteinTerm> terms);

}  // namespace zor
