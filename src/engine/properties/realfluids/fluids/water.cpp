// Water, whose model is more than its data file: the heat capacities from the second derivatives of its
// equation, and the IAPS 1985 transport formulations with their critical enhancements.

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/arithmetic.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/water_transport.h"

namespace zor {
namespace {

// kJ/kg-K, as published. The states use the rounded GasConstant, which differs in the sixth digit.
constexpr Real kPublishedGasConstant = 0.46151805L;

// The reducing point of the transport formulations.
constexpr Real kTransportT = 647.226L;
constexpr Real kTransportP = 22115;
constexpr Real kTransportDensity = 317.763L;

// Water's heat capacities and critical enhancements come from the second derivatives of its equation.
class Water final : public HelmholtzFluid {
 public:
  using HelmholtzFluid::HelmholtzFluid;

  std::optional<HeatCapacities> ExactHeatCapacities(Real t, Real density) const override {
    const ReducedDerivatives phi = AllDerivatives(t, density);
    const Real cv = -kPublishedGasConstant * phi.TT;
    return HeatCapacities{cv + kPublishedGasConstant * Squared(phi.D - phi.DT) / (2 * phi.D + phi.DD), cv};
  }

  std::optional<Real> Viscosity(const TransportState& state) const override {
    const ReducedState s = Reduce(state);
    const bool near_critical = s.T >= 0.997L && s.T <= 1.0082L && s.Density >= 0.755L && s.Density <= 1.29L &&
                               s.Compressibility >= 21.93L;
    const Real enhancement = near_critical ? 0.922L * RaiseToPower(s.Compressibility, 0.0263L) : 1;
    return CheckedTransportValue("Viscosity",
                                 5.5071e-5L * ReducedWaterViscosity(s.T, s.Density) * enhancement);
  }

  std::optional<Real> Conductivity(const TransportState& state) const override {
    const ReducedState s = Reduce(state);
    return CheckedTransportValue(
        "Conductivity", 0.4945L * (ReducedWaterConductivity(s.T, s.Density) + ConductivityEnhancement(s)));
  }

  bool HasConductivity() const override { return true; }
  bool HasSurfaceTension() const override { return true; }

  Real SurfaceTension(Real t, int help_topic) const override {
    if (t < Constants().TLower || t > Constants().Tc) {
      WarnOfTemperature(t, "273.15 K < T < 647.09 K", " for the surface tension of Steam_IAPWS", help_topic);
    }
    return WaterSurfaceTension(t);
  }

 private:
  struct ReducedState {
    Real T;
    Real Density;
    Real Compressibility;  // rho drho/dP at constant T
    Real PressureSlope;    // dP/dT at constant rho
  };

  ReducedState Reduce(const TransportState& state) const {
    if (state.P > 1e7L) WarnOfPressure("P <= 10000 MPa", state.HelpTopic);
    const ReducedDerivatives phi = AllDerivatives(state.T, state.Density);
    const Real rho_r = state.Density * kPublishedGasConstant;
    const Real density = state.Density / kTransportDensity;
    return {.T = state.T / kTransportT,
            .Density = density,
            .Compressibility = density * density * kTransportP / (rho_r * state.T * (2 * phi.D + phi.DD)),
            .PressureSlope = rho_r * (phi.D - phi.DT) * kTransportT / kTransportP};
  }

  static Real ConductivityEnhancement(const ReducedState& s) {
    const Real exponent = -18.66L * Squared(s.T - 1) - IntegerPower(4, s.Density - 1);
    if (s.Density >= 3 || exponent < -600) return 0;
    return 0.0013848L / ReducedWaterViscosity(s.T, s.Density) *
           Squared(s.T / s.Density * std::max(s.PressureSlope, 0.0L)) *
           RaiseToPower(std::abs(s.Compressibility), 0.4678L) * std::sqrt(s.Density) * std::exp(exponent);
  }
};

}  // namespace

std::unique_ptr<RealFluidModel> MakeWaterFluid(FluidDefinition definition) {
  return std::make_unique<Water>(std::move(definition));
}

}  // namespace zor
