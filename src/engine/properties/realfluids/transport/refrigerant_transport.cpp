/*
 * Chooses between two models by phase at each evaluation: hard-sphere curves for a liquid, and the
 * generic dense-gas functions otherwise. Both liquid properties go through CurveOverArea and
 * differ in the curve, the molecular factor in front and the roughness of the conductivity. The
 * returned closures own copies of the fit and the liquid coefficients.
 */
#include "engine/properties/realfluids/transport/refrigerant_transport.h"

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/properties/realfluids/series.h"

namespace zor {
namespace {

constexpr Real kViscosityCurve[] = {1.0945L, -9.26324L,  71.0385L,  -301.9012L,
                                    797.69L, -1221.977L, 987.5574L, -319.4636L};
constexpr Real kConductivityCurve[] = {1.0655L, -3.538L, 12.12L, -12.469L, 4.562L};

// A universal curve at the state, divided by the molar volume (m^3/mol) to the power 2/3.
Real CurveOverArea(std::span<const Real> curve, const HardSphereLiquid& liquid,
                   const RealFluidConstants& fluid, const TransportState& state) {
  // In m^3/mol: 100 kg/kmol at 1000 kg/m^3 gives 100 / (1000 * 1000) = 1e-4. A density of zero has
  // no volume here.
  const Real volume = fluid.MolWeight / (1000 * state.Density);
  const Real close_volume = 1e-6L * Polynomial(state.T / fluid.Tc, liquid.CloseVolumeCoef);
  // The curves give the decimal logarithm of the reduced property, hence the power of ten.
  return RaiseToPower(10, Polynomial(close_volume / volume, curve)) / RaiseToPower(volume, 2.0L / 3);
}

Real HardSphereLiquidViscosity(const HardSphereLiquid& liquid, const RealFluidConstants& fluid,
                               const TransportState& state) {
  // The division by 1000 puts the molar mass in kg/mol, to match a gas constant in J/mol-K.
  const Real momentum = std::sqrt(fluid.MolWeight / 1000 * fluid.GasConstant * state.T);
  return CurveOverArea(kViscosityCurve, liquid, fluid, state) * momentum / 6.035e8L;
}

Real HardSphereLiquidConductivity(const HardSphereLiquid& liquid, const RealFluidConstants& fluid,
                                  const TransportState& state) {
  const Real speed = std::sqrt(1000 * fluid.SpecificGasConstant() * state.T);
  // At the critical temperature this is the first coefficient alone.
  const Real roughness = Polynomial(state.T / fluid.Tc - 1, liquid.CondRoughnessCoef);
  return roughness * CurveOverArea(kConductivityCurve, liquid, fluid, state) * speed / 1.936e7L;
}

}  // namespace

TransportCorrelation RefrigerantViscosity(const TransportFit& dilute_gas, const HardSphereLiquid& liquid) {
  return [=](const RealFluidConstants& fluid, const TransportState& state) {
    return IsLiquid(state) ? HardSphereLiquidViscosity(liquid, fluid, state)
                           : DenseGasViscosity(dilute_gas, fluid, state);
  };
}

TransportCorrelation RefrigerantConductivity(const TransportFit& dilute_gas, const HardSphereLiquid& liquid) {
  // The return type is spelled out because the liquid branch yields a Real and the gas branch an
  // optional, which may be empty.
  return [=](const RealFluidConstants& fluid, const TransportState& state) -> std::optional<Real> {
    if (IsLiquid(state)) return HardSphereLiquidConductivity(liquid, fluid, state);
    return DenseGasConductivity(dilute_gas, fluid, state);
  };
}

}  // namespace zor
