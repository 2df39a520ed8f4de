#pragma once

// Krypton's and xenon's equations share their shape: beside the double power series, further series hold in
// bands of reduced density, around the critical point and in the liquid, with offsets that keep the Helmholtz
// energy continuous across the edges. The edges and the coefficients are each fluid's own.

#include <array>
#include <span>

#include "engine/properties/realfluids/helmholtz_terms.h"

namespace zor {

// In delta and in tau.
struct RareGasEdges {
  Real D1;
  Real D2;
  Real D3;
  Real D4;
  Real D5;
  Real D6;
  Real TA;
  Real TB;
};

struct RareGasTerms {
  std::span<const PowerTerm> Light;  // D1 < delta <= D2
  std::span<const PowerTerm> Dense;  // D2 < delta < D3
  std::span<const PowerTerm> LightOffset;
  std::span<const PowerTerm> LiquidOffset;
  std::span<const PowerTerm> CompressedOffset;
  std::span<const PowerTerm> LightCritical;  // near the critical point, D5 < delta <= D4
  std::span<const PowerTerm> DenseCritical;  // and D4 < delta < D6
};

// n_i delta^i tau^t for i from 0: the form of every regional series, a polynomial in the density at one power
// of tau. A region's terms may join two of them.
template <size_t N>
constexpr std::array<PowerTerm, N> DeltaSeries(Real t, const Real (&n)[N]) {
  std::array<PowerTerm, N> terms{};
  for (size_t i = 0; i < N; ++i) terms[i] = {n[i], static_cast<Real>(i), t};
  return terms;
}

template <size_t N, size_t M>
constexpr std::array<PowerTerm, N + M> Joined(const std::array<PowerTerm, N>& first,
                                              const std::array<PowerTerm, M>& second) {
  std::array<PowerTerm, N + M> terms{};
  for (size_t i = 0; i < N; ++i) terms[i] = first[i];
  for (size_t i = 0; i < M; ++i) terms[N + i] = second[i];
  return terms;
}

template <const RareGasEdges& E>
constexpr std::array<RegionalTerms, 7> RareGasRegions(const RareGasTerms& terms) {
  return {{
      {[](Real, Real d) { return d > E.D1 && d <= E.D2; }, terms.Light},
      {[](Real, Real d) { return d > E.D2 && d < E.D3; }, terms.Dense},
      {[](Real tau, Real d) { return d > E.D1 && d < E.D3 && (d <= E.D4 || tau <= 1); }, terms.LightOffset},
      {[](Real tau, Real d) { return d > 1 && d < E.D3 && tau > 1; }, terms.LiquidOffset},
      {[](Real tau, Real d) { return d >= E.D3 && tau < 1; }, terms.CompressedOffset},
      {[](Real tau, Real d) { return d > E.D5 && d <= E.D4 && tau > E.TA && tau < E.TB; },
       terms.LightCritical},
      {[](Real tau, Real d) { return d > E.D4 && d < E.D6 && tau > E.TA && tau < E.TB; },
       terms.DenseCritical},
  }};
}

}  // namespace zor
