#pragma once

#include <memory>
#include <optional>

#include "engine/properties/correlations/steam/steam_phases.h"
#include "engine/properties/framework/fluid.h"

namespace zor {

// Water in all three phases, by the 1984 steam tables. The fluid Ice differs only in taking the solid where a
// state could be either, as at 0 C.
class TSteam : public TFluid {
 public:
  explicit TSteam(bool ice) : ice_(ice) {}

  ZOR_CONSTANT_OVERRIDES(IsIdealGas, MolarMass, TCrit, PCrit, VCrit, AcentricFactor, EnthalpyFusion)
  ZOR_STATE_OVERRIDES(SpecHeat, Cv, Viscosity, Conductivity, Prandtl, SoundSpeed, SurfaceTension, VolExpCoef,
                      Fugacity, TSat, PSat, Phase)

  void PlotData(PlotRequest& request) override;

  // A state on the dome's edge, or all but on it, is that of its phase alone.
  struct SinglePhase {
    WaterPhase Phase;
    FluidState State;
  };

 private:
  // These give nothing in the trial call.
  std::optional<FluidState> SolveState(const PropertyInputs& inputs,
                                       PropertyKind wanted = PropertyKind::None) const;
  std::optional<SinglePhase> SolveSinglePhase(const PropertyInputs& inputs, std::string_view property,
                                              int help_topic = 0) const;

  std::optional<KnownConstants> Known() const override;
  Real StateProperty(PropertyKind wanted, const PropertyInputs& inputs) override;
  bool NamesPrandtlIn(Msg failure) const override;
  Real SaturationProperty(PropertyKind wanted, PropertyKind given, Real input) const;

  bool ice_;
};

// Null for a row that is not one of this fluid's names.
std::shared_ptr<TFluid> NewSteamFluid(Substance id);

}  // namespace zor
