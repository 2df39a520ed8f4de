#pragma once

// Krypton's and xenon's equations share their shape: beside the double power series, further series hold in
// bands of reduced density, around the critical point and in the liquid, with offsets that keep the Helmholtz
// energy continuous across the edges. The terms are each fluid's data; the regions, which are code, are
// here, with each fluid's edges in its own file.

#include <array>
#include <string_view>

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

// The names by which a data file gives the regions, after the fluid's name.
inline constexpr std::string_view kRareGasRegionNames[] = {
    "Light",             // D1 < delta <= D2
    "Dense",             // D2 < delta < D3
    "LightOffset",       //
    "LiquidOffset",      //
    "CompressedOffset",  //
    "LightCritical",     // near the critical point, D5 < delta <= D4
    "DenseCritical",     // and D4 < delta < D6
};

// The region of that name for a fluid with the edges E, or null.
template <const RareGasEdges& E>
Region RareGasRegion(std::string_view name) {
  constexpr std::array<Region, std::size(kRareGasRegionNames)> kRegions = {
      [](Real, Real d) { return d > E.D1 && d <= E.D2; },
      [](Real, Real d) { return d > E.D2 && d < E.D3; },
      [](Real tau, Real d) { return d > E.D1 && d < E.D3 && (d <= E.D4 || tau <= 1); },
      [](Real tau, Real d) { return d > 1 && d < E.D3 && tau > 1; },
      [](Real tau, Real d) { return d >= E.D3 && tau < 1; },
      [](Real tau, Real d) { return d > E.D5 && d <= E.D4 && tau > E.TA && tau < E.TB; },
      [](Real tau, Real d) { return d > E.D4 && d < E.D6 && tau > E.TA && tau < E.TB; },
  };
  for (size_t i = 0; i < kRegions.size(); ++i) {
    if (name == kRareGasRegionNames[i]) return kRegions[i];
  }
  return nullptr;
}

}  // namespace zor
