// The regions of krypton's and xenon's equations, in which the further terms of their data files count. Both
// equations share their shape: beside the double power series, further series hold in bands of reduced
// density, around the critical point and in the liquid, with offsets that keep the Helmholtz energy
// continuous across the edges. The edges are each fluid's own.

#include <array>
#include <string_view>

#include "engine/properties/realfluids/fluids/fluids.h"

namespace zor {
namespace {

// D1 to D6 in delta, TA and TB in tau; and where the ideal-gas part has terms for the liquid alone,
// delta > Liquid and tau > 1.
struct RareGasEdges {
  Real D1;
  Real D2;
  Real D3;
  Real D4;
  Real D5;
  Real D6;
  Real TA;
  Real TB;
  Real Liquid;
};

constexpr RareGasEdges kKrypton = {0.3722733342L, 1.0220995683L, 2.1345139692L, 1.0110855644L, 0.5617142024L,
                                   1.3635336914L, 0.8771929825L, 1.0309278351L, 1.00227L};
constexpr RareGasEdges kXenon = {0.3690271065L, 1.0131868972L, 2.1159010009L, 1.0022688917L, 0.556816051L,
                                 1.3516436688L, 0.852514919L,  1.017293998L,  1.011086L};

// The names by which a data file gives the regions, after the fluid's name.
constexpr std::string_view kNames[] = {
    "Light",             // D1 < delta <= D2
    "Dense",             // D2 < delta < D3
    "LightOffset",       //
    "LiquidOffset",      //
    "CompressedOffset",  //
    "LightCritical",     // near the critical point, D5 < delta <= D4
    "DenseCritical",     // and D4 < delta < D6
    "Liquid",            // of the ideal-gas part
};

template <const RareGasEdges& E>
Region RareGasRegion(std::string_view name) {
  constexpr std::array<Region, std::size(kNames)> kRegions = {
      [](Real, Real d) { return d > E.D1 && d <= E.D2; },
      [](Real, Real d) { return d > E.D2 && d < E.D3; },
      [](Real tau, Real d) { return d > E.D1 && d < E.D3 && (d <= E.D4 || tau <= 1); },
      [](Real tau, Real d) { return d > 1 && d < E.D3 && tau > 1; },
      [](Real tau, Real d) { return d >= E.D3 && tau < 1; },
      [](Real tau, Real d) { return d > E.D5 && d <= E.D4 && tau > E.TA && tau < E.TB; },
      [](Real tau, Real d) { return d > E.D4 && d < E.D6 && tau > E.TA && tau < E.TB; },
      [](Real tau, Real d) { return d > E.Liquid && tau > 1; },
  };
  for (size_t i = 0; i < kRegions.size(); ++i) {
    if (name == kNames[i]) return kRegions[i];
  }
  return nullptr;
}

}  // namespace

Region KryptonRegion(std::string_view name) { return RareGasRegion<kKrypton>(name); }
Region XenonRegion(std::string_view name) { return RareGasRegion<kXenon>(name); }

}  // namespace zor
