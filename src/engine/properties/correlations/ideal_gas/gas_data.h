#pragma once

// What is known of an ideal gas besides its heat capacity: transport correlations and critical data.

#include <array>
#include <optional>

#include "engine/platform/real.h"

namespace zor {

// The numbers are those of a user's file, which may hold any other as well.
enum class TransportForm : int {
  Polynomial = 0,        // c1 + c2 T + ...
  PowerLaw = 1,          // c1 T^c2 / (1 + c3/T + c4/T^2)
  RootOverInverses = 2,  // 1e-6 sqrt(T) / (c1 + c2/T + ... + c5/T^4); viscosity only
  ReducedRoots = 3,      // in half powers of T/Tc, from -3/2 for viscosity and from -1 for conductivity
  CarbonDioxide = 4,     // needs no coefficients; viscosity only
  PolynomialInRoot = 5,  // c1 + c2 sqrt(T) + c3 T + ...; viscosity only
};

struct GasTransportFit {
  TransportForm Form = TransportForm::Polynomial;
  Real TMin = 0;  // K
  Real TMax = 0;
  std::array<Real, 7> Coef = {};
};

// The defaults stand for data that the gas lacks.
struct GasDataRec {
  GasTransportFit Viscosity;
  GasTransportFit Conductivity;
  Real CritTemp = 0;  // K
  Real CritPres = 0;  // kPa
  Real CritVol = 0;   // m^3/kg
  Real Acentric = -1;
  Real TripleTemp = 0;  // K
};

// In Pa s and W/m-K at t in K. Nothing for a form that the property does not have, or that needs the critical
// temperature of a gas without one.
std::optional<Real> ViscosityCorrelation(const GasDataRec& gas, Real t);
std::optional<Real> ConductivityCorrelation(const GasDataRec& gas, Real t);

}  // namespace zor
