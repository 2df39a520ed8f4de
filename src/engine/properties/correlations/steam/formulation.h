#pragma once

// The Helmholtz function of the NBS/NRC steam tables: Haar, Gallagher and Kell, Hemisphere (1984). Inside it
// densities are in g/cm^3 and pressures in MPa; this interface has kg/m^3 and kPa.

#include <array>
#include <optional>

#include "engine/properties/framework/fluid_state.h"

namespace zor {

inline constexpr Real kSteamGasConstant = 0.461522L;  // kJ/kg-K
inline constexpr Real kDensestSteam = 1900;

// The formulation at one temperature. What depends on that alone is worked out once, which leaves little more
// than one exponential for each step of a search on density.
class SteamIsotherm {
 public:
  explicit SteamIsotherm(Real t);

  // Wherever the dome is. The quality is left to the caller.
  FluidState StateAt(Real density) const;
  Real PressureAt(Real density) const { return 1000 * Compress(density / 1000).P; }

  // The density between `low` and `high` that has the pressure p, on the rising branch where `start` lies.
  std::optional<Real> FindDensity(Real p, Real start, Real low, Real high) const;

 private:
  // A function of temperature, and T times its derivative.
  struct OfTemperature {
    Real Value = 0;
    Real LogSlope = 0;
  };
  struct Compression {
    Real P;
    Real Slope;  // dP/dD
  };

  Compression Compress(Real d) const;

  Real t_;
  OfTemperature excluded_volume_;  // b
  OfTemperature second_virial_;    // B
  // The residual function's factors of (1 - e^-D)^k / k, from k = 1.
  std::array<OfTemperature, 9> residual_;
};

}  // namespace zor
