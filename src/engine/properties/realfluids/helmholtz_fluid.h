#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/properties/framework/real_fluid_model.h"
#include "engine/properties/realfluids/ancillary.h"
#include "engine/properties/realfluids/helmholtz_terms.h"
#include "engine/properties/realfluids/residual_equation.h"
#include "engine/properties/realfluids/transport/correlation.h"

namespace zor {

// sigma = sum of n (1 - T/Tc)^k
struct SurfaceTensionFit {
  Real TLow;
  Real THigh;
  std::vector<Monomial> Terms;
};

// All that distinguishes one real fluid from another. Each fluid's data file describes one (fluid_file.h).
struct FluidDefinition {
  RealFluidConstants Constants;
  IdealGasPart Ideal;
  ResidualPart Residual;
  Ancillary SatPressure;                 // of a pseudo-pure fluid, the bubble line
  std::optional<Ancillary> DewPressure;  // of a pseudo-pure fluid only
  Ancillary SatLiquidDensity;
  Ancillary SatVaporDensity;
  std::optional<SurfaceTensionFit> SurfaceTension;
  TransportCorrelation Viscosity;
  TransportCorrelation Conductivity;  // empty where there is none
  // What the spans of Residual point into, where they are not static: the model keeps it alive.
  std::shared_ptr<const void> Storage;
};

// The model that a definition describes.
class HelmholtzFluid : public RealFluidModel {
 public:
  explicit HelmholtzFluid(FluidDefinition definition);

  const RealFluidConstants& Constants() const override { return fluid_.Constants; }

  Real Pressure(Real t, Real density) const override;
  CaloricValues Caloric(Real t, Real density) const override;
  PressureSlope PressureWithSlope(Real t, Real density) const override;
  StateSlopes Slopes(Real t, Real density) const override;
  PressureSlope PressureWithCaloricSlope(Real t, Real density) const override;
  CaloricValues CaloricAfterStep(Real t, Real from, Real density) const override;
  // With T, which the state that a virial start leads to asks for next.
  Real ReducedSecondVirial(Real t) const override { return residual_.SecondVirial(IsothermAt(t, 1)); }
  Real ReducedThirdVirial(Real t) const override { return residual_.ThirdVirial(IsothermAt(t, 1)); }
  bool HasExactSlopes() const override {
    return fluid_.Residual.Slopes == Derivatives::Exact && fluid_.Ideal.Slopes == Derivatives::Exact;
  }
  std::optional<HeatCapacities> ExactHeatCapacities(Real, Real) const override { return std::nullopt; }

  Real SatPressureAncillary(Real t, Real quality) const override;
  Real SatPressureSlope(Real t, Real quality) const override;
  Real SatLiquidDensityAncillary(Real t) const override;
  Real SatVaporDensityAncillary(Real t) const override;
  Real SatDensityEstimate(Real t, bool vapor) const override;
  Real SatDensitySlope(Real t, bool vapor) const override;
  bool RefinesSatDensity(bool vapor) const override {
    return (vapor ? fluid_.SatVaporDensity : fluid_.SatLiquidDensity).Refine != Refinement::None;
  }
  std::optional<Real> SatTemperatureAncillary(Real p, Real quality) const override;

  std::optional<Real> Viscosity(const TransportState& state) const override;
  std::optional<Real> Conductivity(const TransportState& state) const override;
  bool HasConductivity() const override { return static_cast<bool>(fluid_.Conductivity); }
  bool HasSurfaceTension() const override { return fluid_.SurfaceTension.has_value(); }
  Real SurfaceTension(Real t, int help_topic) const override;

 protected:
  // Of the whole reduced Helmholtz energy, ideal and residual.
  ReducedDerivatives AllDerivatives(Real t, Real density) const;

 private:
  // What has been worked out at one temperature.
  struct Memo {
    Real T = 0;
    bool HasIsotherm = false;
    ResidualEquation::Isotherm Isotherm;
    bool HasIdeal = false;
    std::vector<ReducedDerivatives> Ideal;  // of each set of terms of the ideal-gas part
    std::optional<Real> BubblePressure, DewPressure, LiquidDensity, VaporDensity;
  };

  Memo& MemoAt(Real t) const;
  // SatPressureAncillary at the memo's temperature, which is at most Tc.
  Real SatPressureIn(Memo& memo, Real quality) const;
  // With as many of T and TT as are asked for: none for the pressure alone, T for the caloric properties.
  const ResidualEquation::Isotherm& IsothermAt(Real t, int slopes) const;
  // The ideal-gas part, with what it has at t remembered.
  ReducedDerivatives IdealAt(Real t, Real delta) const;
  Real SatDensity(Real t, SaturationSide side) const;
  // SatDensityEstimate at the vapour pressure given.
  Real SatDensityEstimateAt(Real t, bool vapor, Real pressure) const;
  // SatPressureAncillary past the memos, which trial temperatures would only flush.
  Real UnrememberedSatPressure(Real t, Real quality) const;
  // The logarithm of that, as the fit of the logarithm gives it: the curve that SatTemperatureAncillary
  // inverts.
  Real LogSatPressure(Real t, Real quality) const;
  // Where the ancillary's density is taken as the critical one, unrefined.
  bool IsCriticalByRule(const Ancillary& ancillary, Real t, bool vapor, Real guess) const;

  FluidDefinition fluid_;
  ResidualEquation residual_;

  // Of the bubble and the dew line, the pressure at Tc and where each inversion of the curve starts.
  struct SatLine {
    Real AtTc;
    SatPressureStart Start;
  };
  std::array<SatLine, 2> sat_lines_;

  // The residual part where PressureWithCaloricSlope was last asked, for CaloricAfterStep.
  struct ResidualAt {
    Real T = 0;
    Real Density = 0;
    ReducedDerivatives Residual;
  };
  mutable ResidualAt last_caloric_slope_;

  // A cycle has a few states, and a derivative by differences alternates between neighbours.
  static constexpr size_t kMemos = 8;
  mutable std::array<Memo, kMemos> memos_;
  mutable size_t newest_ = 0;
  // SatDensityEstimate's of each memo's temperature, liquid and vapour, which the flashes ask for before and
  // after the refined density; 0 until then. Apart from the memos, whose every look-up would grow dearer.
  mutable std::array<std::array<Real, 2>, kMemos> estimates_{};
};

inline std::unique_ptr<RealFluidModel> MakeFluid(FluidDefinition definition) {
  return std::make_unique<HelmholtzFluid>(std::move(definition));
}

}  // namespace zor
