#pragma once

#include <array>
#include <optional>

#include "engine/properties/realfluids/transport/correlation.h"

// Transport of fluids without correlations of their own: fits to temperature for the dilute gas and for the
// liquid, and corresponding states for what density adds to the gas.
namespace zor {

enum class FitForm {
  Cubic,         // c0 + c1 T + c2 T^2 + c3 T^3
  InverseCubic,  // c0 + c1/T + c2/T^2 + c3/T^3
  Kinetic,       // sqrt(T) / (c0 + c1/T + c2/T^2)
  Power,         // c0 T^c1
  Exponential,   // exp(c0 + c1/T + c2 T + c3 T^2)
  PowerOfTen,    // 10^(c0 + c1/T + c2 T + c3 T^2)
  Critical,      // 10^(c0 + c1 (1 - T/c2)^(2/7))
};

struct TransportFit {
  Real TLow;
  Real THigh;
  FitForm Form;
  Real Unit;  // of the form's value, in Pa s or W/m-K
  std::array<Real, 4> Coef;

  Real At(Real t) const;
};

// A phase without a fit has no data.
struct TransportFits {
  std::optional<TransportFit> Gas;
  std::optional<TransportFit> Liquid;
};

// Outside its range a fit warns; that of the gas is extrapolated, that of the liquid held at the nearer
// limit.
TransportCorrelation GenericViscosity(const TransportFits& fits);
TransportCorrelation GenericConductivity(const TransportFits& fits);

// The gas side alone.
Real DenseGasViscosity(const TransportFit& dilute, const RealFluidConstants& fluid,
                       const TransportState& state);
std::optional<Real> DenseGasConductivity(const TransportFit& dilute, const RealFluidConstants& fluid,
                                         const TransportState& state);

inline constexpr Real kMicropoise = 1e-7L;       // Pa s
inline constexpr Real kLeastPolarDipole = 0.1L;  // debye

// All that the corrections for density know of a gas.
struct CorrespondingState {
  Real ReducedDensity;
  Real Tc;
  Real Pc;  // in bar or atmospheres
  Real MolWeight;
};

// What density adds to the viscosity, in micropoise. Jossi, Stiel and Thodos, AIChE J. 8 (1962) 59; for a
// polar gas, which gets a warning beyond the range, Stiel and Thodos, AIChE J. 10 (1964) 275.
Real NonpolarExcessViscosity(const CorrespondingState& gas);
Real PolarExcessViscosity(const CorrespondingState& gas, int help_topic);
// What it adds to the conductivity, in W/m-K, with the critical compressibility zc. Fails beyond the range.
// Stiel and Thodos, AIChE J. 10 (1964) 26.
std::optional<Real> ExcessConductivity(const CorrespondingState& gas, Real zc);

// A quadratic for the gas at any density and a fit for the liquid, neither with a stated range.
TransportCorrelation HandbookConductivity(const std::array<Real, 3>& gas, const std::array<Real, 3>& liquid);

}  // namespace zor
