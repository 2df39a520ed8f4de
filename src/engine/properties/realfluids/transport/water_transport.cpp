/*
 * Computes water's viscosity and conductivity as a dilute-gas factor times an exponential density
 * factor, both in reduced variables. DensityFactor serves the two properties with tables of
 * different size, whose dimensions it deduces. The surface tension stands apart and takes a
 * temperature in kelvin.
 */
#include "engine/properties/realfluids/transport/water_transport.h"

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/properties/realfluids/series.h"

namespace zor {
namespace {

// A row for each power of 1/T - 1, a column for each power of rho - 1.
// clang-format off
constexpr Real kViscosity[][7] = {
    { 0.5132047L, 0.2151778L, -0.2818107L,  0.1778064L, -0.0417661L,            0,             0},
    { 0.3205656L, 0.7317883L,  -1.070786L,   0.460504L,           0, -0.01578386L,             0},
    {          0,  1.241044L,  -1.263184L,  0.2340379L,           0,            0,             0},
    {          0,  1.476783L,           0, -0.4924179L,  0.1600435L,            0, -0.003629481L},
    {-0.7782567L,          0,           0,           0,           0,            0,             0},
    { 0.1885447L,          0,           0,           0,           0,            0,             0},
};

constexpr Real kConductivity[][6] = {
    { 1.3293046L, -0.40452437L, 0.2440949L, 0.018660751L, -0.12961068L, 0.044809953L},
    { 1.7018363L,  -2.2156845L, 1.6511057L, -0.76736002L,  0.37283344L,  -0.1120316L},
    { 5.2246158L,  -10.124111L, 4.9874687L, -0.27297694L, -0.43083393L,  0.13333849L},
    { 8.7127675L,  -9.5000611L, 4.3786606L, -0.91783782L,            0,            0},
    {-1.8525999L,   0.9340469L,          0,            0,            0,            0},
};
// clang-format on

template <size_t Rows, size_t Columns>
Real DensityFactor(const Real (&table)[Rows][Columns], Real t, Real density) {
  Real sum = 0;
  // Horner's scheme over the rows, from the highest power of 1/t - 1 down, with a polynomial in
  // density - 1 for each row. Testing before the decrement lets the unsigned index stop after row
  // 0.
  for (size_t i = Rows; i-- > 0;) sum = sum * (1 / t - 1) + Polynomial(density - 1, table[i]);
  // The density multiplies the whole sum, so at zero density the factor is exp(0) = 1 and the
  // dilute value stands.
  return std::exp(density * sum);
}

}  // namespace

Real ReducedWaterViscosity(Real reduced_t, Real reduced_density) {
  const Real dilute = std::sqrt(reduced_t) / Polynomial(1 / reduced_t, {1, 0.978197L, 0.579829L, -0.202354L});
  return dilute * DensityFactor(kViscosity, reduced_t, reduced_density);
}

Real ReducedWaterConductivity(Real reduced_t, Real reduced_density) {
  const Real dilute = std::sqrt(reduced_t) / Polynomial(1 / reduced_t, {1, 6.978267L, 2.599096L, -0.998254L});
  return dilute * DensityFactor(kConductivity, reduced_t, reduced_density);
}

Real WaterSurfaceTension(Real t) {
  // Zero at 0.999686 * 647.27, about 647.07 K, and negative above it.
  const Real distance = (0.999686L - t / 647.27L) / 0.999686L;
  // The test keeps a negative distance away from the fractional power, which has no real value
  // there.
  return distance > 0 ? 0.2358L * RaiseToPower(distance, 1.256L) * (1 - 0.625L * distance) : 0;
}

}  // namespace zor
