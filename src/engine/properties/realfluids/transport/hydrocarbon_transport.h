#pragma once

#include <array>

#include "engine/properties/realfluids/transport/correlation.h"

// Transport of methane, ethane, propane and the butanes.
namespace zor {

// Younglove and Ely, J. Phys. Chem. Ref. Data 16 (1987) 577; micropascal-seconds, with densities in mol/L.
struct HydrocarbonViscosityCoef {
  Real Sigma;  // nm
  Real EpsK;   // K
  Real DiluteFactor;
  std::array<Real, 4> InitialDensity;  // A, B, C and F of A + B (C - ln(T/F))^2
  std::array<Real, 7> Dense;           // j1 to j7
};

// From the same paper, without its critical enhancement.
struct HydrocarbonConductivityCoef {
  std::array<Real, 8> Dense;         // c1 to c8
  std::array<Real, 2> Internal;      // the share of the internal degrees of freedom, a line in epsilon/kT
  std::array<Real, 7> HeatCapacity;  // cp/R of the ideal gas: T^-3 to T^3,
  std::array<Real, 2> Vibration;     // and the weight and temperature of one mode
};

// Marsh, Perkins and Ramires, J. Chem. Eng. Data 47 (2002) 932, and its companions on the butanes.
struct AlkaneConductivityCoef {
  std::array<Real, 3> Dilute;  // a polynomial in T/Tc
  std::array<Real, 5> B1;      // the powers 1 to 5 of the reduced density have the factors B1 + B2 T/Tc
  std::array<Real, 5> B2;
  std::array<Real, 3> Critical;  // C1 to C3
};

TransportCorrelation HydrocarbonViscosity(const HydrocarbonViscosityCoef& coef);
TransportCorrelation HydrocarbonConductivity(const HydrocarbonViscosityCoef& viscosity,
                                             const HydrocarbonConductivityCoef& coef);
TransportCorrelation AlkaneConductivity(const AlkaneConductivityCoef& coef);

}  // namespace zor
