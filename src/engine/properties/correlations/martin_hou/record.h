#pragma once

// What is known of one Martin-Hou refrigerant. Unless a field says otherwise the units are those of the
// published coefficients: R, psia, ft^3/lb, Btu/lb and Btu/lb-R.

#include <array>
#include <optional>

#include "engine/platform/real.h"

namespace zor {

// A + B T + C exp(-K T/Tc)
struct MHTerm {
  Real A;
  Real B;
  Real C;
};

// The coefficients A to F of a saturation pressure. Of types 1 to 8:
//   log10 P = A + B/T + C log10 T + D T + E (F - T)/T log10(F - T)
// Of the other types, and of every dew line:
//   ln P = A/T + B + C T + D (1 - T/Tc)^1.5 + E T^2
using PressureCurve = std::array<Real, 6>;

// A polynomial in (1 - T/Tc)^(1/3) - Shift.
struct LatentHeatFit {
  Real Shift;
  std::array<Real, 5> C;
};

// In K, for Pa s or W/m-K. A negative Tmin says that there are no data.
struct MHTransportFit {
  Real Tmin = -1;
  Real Tmax = -1;
  std::array<Real, 4> C = {};
};

struct MHTransportFits {
  Real Form = 0;  // the units choose the formula of the gas; for viscosity the tenths choose the liquid's
  MHTransportFit Gas = {};
  MHTransportFit Liquid = {};
};

// All that a user's file can say.
struct MartinHouRecord {
  int MHType;                   // 1 to 27 for a built-in record, else the fluid's row of the substance table
  Real MolarWeight;             // kg/kmol
  std::array<Real, 7> LiqDens;  // lb/ft^3; of t^0, t^1/3, t^2/3, t, t^4/3, t^1/2 and t^2, with t = 1 - T/Tc
  PressureCurve Psat;           // of a blend, at the bubble point
  std::optional<PressureCurve> Dew = {};     // only of a blend with a glide
  std::optional<LatentHeatFit> Latent = {};  // without it, Clapeyron's equation serves
  Real GasConst;
  Real CoVolume;
  std::array<MHTerm, 5> Terms;  // over (v - b)^2 to (v - b)^5, and over exp(a v) (1 + C' exp(a v))
  Real ExpK;
  Real ExpAlpha;
  Real ExpCPrime;
  std::array<Real, 5> Cv;  // of the ideal gas: of 1, T, T^2, T^3 and 1/T^2
  Real HConst;
  Real SConst;
  Real CritPressure;
  Real CritTemperature;
  Real CritVolume;
  std::optional<Real> TripleTemperature = {};
  MHTransportFits Viscosity = {};
  MHTransportFits Conductivity = {};

  bool Glide() const { return Dew.has_value(); }
  Real CriticalCompressibility() const { return CritPressure * CritVolume / (GasConst * CritTemperature); }
};

// Sigma0 (1 - T/Tc)^Exponent, in N/m, from Tmin to Tmax in K.
struct SurfaceTensionFit {
  Real Tmin;
  Real Tmax;
  Real Sigma0;
  Real Exponent;
};

// A polynomial in T (K) for the dilute gas, and one without a constant for what density adds, in either
// phase.
struct BlendTransport {
  Real RhoCrit;                    // kg/m^3
  std::array<Real, 3> ViscDilute;  // micropascal seconds
  std::array<Real, 6> ViscDense;   // in the density
  std::array<Real, 2> CondDilute;  // mW/m-K
  std::array<Real, 4> CondDense;   // in the density over RhoCrit
};

struct Refrigerant {
  MartinHouRecord Coefficients;
  // These bound the property plots, and a state above RangePmax gets a warning.
  std::optional<Real> RangeTmin = {};
  std::optional<Real> RangeTmax = {};
  std::optional<Real> RangePmin = {};
  std::optional<Real> RangePmax = {};
  std::optional<SurfaceTensionFit> Sigma = {};
  std::optional<Real> DipoleMoment = {};     // debye
  std::optional<Real> LJEnergy = {};         // K
  std::optional<Real> LJLength = {};         // Angstrom
  std::optional<Real> HFusion = {};          // kJ/kmol
  std::optional<BlendTransport> Blend = {};  // takes the place of the record's transport fits
};

}  // namespace zor
